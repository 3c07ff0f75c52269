// Registers WebView2Loader.dll with the host as a file every published publication carries.
// It only looks for the file: the loader state is not touched and nothing is loaded.
#include <windows.h>
#include "publishing/loader_registration.h"
#include "host/host_callbacks.h"
#include "support/ansi_path.h"
#include "support/diagnostic_log.h"
#include "support/file_system.h"
#include "support/module.h"

void RegisterWebView2LoaderDependency() {
  // Beside the plug-in, then its "Dependencies" folder (kept for publishing only; the
  // run-time search never looks there), then beside the host executable. A folder Windows
  // cannot tell is skipped: the bare file name would be looked up in the current directory.
  const std::wstring pluginDirectory = PluginDirectory(), hostDirectory = HostExecutableDirectory();
  const std::wstring candidates[] = {
      pluginDirectory.empty() ? std::wstring() : pluginDirectory + L"WebView2Loader.dll",
      pluginDirectory.empty() ? std::wstring() : pluginDirectory + L"Dependencies\\WebView2Loader.dll",
      hostDirectory.empty() ? std::wstring() : hostDirectory + L"WebView2Loader.dll"};
  std::wstring path = L"WebView2Loader.dll";  // named when no folder is known
  bool found = false;
  for (const std::wstring& candidate : candidates) {
    if (candidate.empty()) continue;
    path = candidate;
    if ((found = FileExistsAt(path))) break;
  }
  if (!found) {
    WriteDependencyLog(L"Cannot register WebView2Loader dependency; file not found: " + path);
    return;
  }
  if (!RepresentableInAnsi(path)) {
    WriteDependencyLog(L"Cannot register WebView2Loader dependency; path is outside the ANSI code page: " + path);
    return;
  }
  if (AddPublicationFile(path))
    WriteDependencyLog(L"Registered NeoBook publication dependency: " + path);
  else
    WriteDependencyLog(L"nbAddFile callback is not assigned; dependency was not registered.");
}
