// Actions 17 and 18: show a local HTML file, or a local web application folder through its
// start page, as a file: URL so that the page's relative references resolve against its own
// folder. Neither needs a ready browser: before creation completes the URL waits as the
// pending navigation.
#include <windows.h>
#include <string>
#include "actions/action_handlers.h"
#include "actions/browser_lookup.h"
#include "actions/file_url.h"
#include "actions/start_page.h"
#include "browser/tamrel_edge_browser.h"
#include "support/diagnostic_log.h"
#include "support/errors.h"
#include "support/file_system.h"
#include "support/text.h"

TActionResult LoadLocalHTMLFile(const std::wstring& name, const std::wstring& path) {
  return WithBrowserHost(name, [&](TTamrelEdgeBrowser& host) {
    const std::wstring full = FullPath(Trim(path));
    if (!FileExistsAt(full)) return Failed(L"Local HTML file was not found: " + full);
    host.QueueNavigate(PathToFileURL(full));
    WriteLog(L"Local HTML file queued: " + full);
    return Done();
  });
}

TActionResult LoadLocalWebApp(const std::wstring& name, const std::wstring& folder, const std::wstring& startPage) {
  // The folder and its page are checked before the Rectangle.
  const std::wstring fullFolder = FullPath(Trim(folder));
  if (!DirectoryExistsAt(fullFolder)) return Failed(L"Local web application folder was not found: " + fullFolder);
  std::wstring page = Trim(startPage);
  if (page.empty()) page = L"index.html";
  if (HasInvalidPathCharacters(page)) return Failed(L"Invalid characters in path");
  page = FullPath(StartPagePath(fullFolder, page));
  if (!FileExistsAt(page)) return Failed(L"Web application entry page was not found: " + page);
  TActionResult loaded = LoadLocalHTMLFile(name, page);
  if (loaded.Succeeded()) WriteLog(L"Local web application loaded from folder: " + fullFolder);
  return loaded;
}
