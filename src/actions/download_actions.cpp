// Action 35: where the pages' downloads go. The folder is checked before the Rectangle is looked
// up; the choice waits in the browser host until its browser is ready.
#include "actions/action_handlers.h"
#include "actions/browser_lookup.h"
#include "browser/tamrel_edge_browser.h"
#include "support/diagnostic_log.h"
#include "support/file_system.h"
#include "support/text.h"

TActionResult ConfigureDownloads(const std::wstring& name, const std::wstring& folder, const std::wstring& variable,
                                 const std::wstring& script) {
  TTamrelEdgeBrowser::TDownloadChoice choice;
  const std::wstring given = Trim(folder);
  // "block" is matched in any ASCII case. An empty folder leaves Block false and Folder empty,
  // which is later reported as the default folder.
  if (SameTextAscii(given, L"block")) {
    choice.Block = true;
  } else if (!given.empty()) {
    choice.Folder = FullPath(given);
    // An empty FullPath result and a missing folder both fail here, before the Rectangle lookup,
    // so a bad folder never reaches the host.
    if (choice.Folder.empty() || !DirectoryExistsAt(choice.Folder))
      return Failed(L"The download folder \"" + given + L"\" does not exist.");
  }
  choice.Variable = Trim(variable);
  choice.Script = script;
  return WithBrowserHost(name, [&](TTamrelEdgeBrowser& host) {
    // Readiness is read before SetDownloads so the log can say whether the choice took effect now
    // or waits. A refusal from SetDownloads logs nothing.
    const bool ready = host.IsReady();
    const std::wstring refused = host.SetDownloads(choice);
    if (!refused.empty()) return Failed(refused);
    // Block is tested first, so it wins even when a folder was also set.
    const std::wstring where = choice.Block            ? std::wstring(L"refused")
                               : choice.Folder.empty() ? std::wstring(L"to the default folder")
                                                       : L"to " + choice.Folder;
    WriteLog(L"Downloads of Rectangle \"" + host.RectangleName() + (ready ? L"\" set: " : L"\" kept until ready: ") +
             where);
    return Done();
  });
}
