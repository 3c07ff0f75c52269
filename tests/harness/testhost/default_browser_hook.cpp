#include "default_browser_hook.h"
#include "import_patch.h"

namespace testhost {
namespace {
std::vector<std::wstring> g_calls;

HINSTANCE WINAPI RecordingShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR, LPCWSTR, INT) {
  g_calls.push_back(std::wstring(verb ? verb : L"(null)") + L" " + (file ? file : L"(null)"));
  return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));  // above 32: started
}
}  // namespace

void HookDefaultBrowser(HMODULE module) {
  g_calls.clear();
  PatchImport(module, "ShellExecuteW", reinterpret_cast<void*>(&RecordingShellExecuteW));
}

std::vector<std::wstring> DefaultBrowserCalls() { return g_calls; }
}  // namespace testhost
