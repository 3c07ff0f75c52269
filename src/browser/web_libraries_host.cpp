/*
 * Maps a fixed https host name onto the plug-in's WebLibraries folder in a browser's WebView so
 * pages can load the libraries from it. Each way this can fail, including a missing folder, is
 * written to the log and the browser goes on without the mapping, and any exception stays inside.
 */
#include "browser/web_libraries_host.h"
#include "support/diagnostic_log.h"
#include "support/file_system.h"
#include "support/module.h"
#include "support/text.h"

void ServeWebLibraries(TEdgeBrowser& browser) noexcept {
  try {
    const std::wstring directory = PluginDirectory();
    const std::wstring folder = directory + L"WebLibraries";
    // An empty plug-in directory also ends here, logging the folder name built from it.
    if (directory.empty() || !DirectoryExistsAt(folder)) {
      WriteLog(L"Web libraries not served: no folder " + folder);
      return;
    }
    const HRESULT hr = browser.SetVirtualHostNameToFolderMapping(kWebLibrariesHostName, folder,
                                                                 COREWEBVIEW2_HOST_RESOURCE_ACCESS_KIND_ALLOW);
    // The HRESULT goes into every log line as eight upper-case hex digits.
    const std::wstring code = L"HRESULT 0x" + HexUpper8(static_cast<uint32_t>(hr));
    // E_NOINTERFACE is told apart from other failures: only the runtime's lack of ICoreWebView2_3
    // gives it.
    if (hr == E_NOINTERFACE)
      WriteLog(L"Web libraries not served: this WebView2 runtime has no ICoreWebView2_3 (" + code + L").");
    else if (FAILED(hr))
      WriteLog(L"Web libraries not served: SetVirtualHostNameToFolderMapping failed for " +
               std::wstring(kWebLibrariesHostName) + L" (" + code + L").");
    else
      WriteLog(L"Web libraries served at https://" + std::wstring(kWebLibrariesHostName) + L"/ from " + folder);
  } catch (...) {
    // Only memory can run out here; the browser works without the libraries' address.
  }
}
