/*
 * Records a module's default-browser requests by pointing its ShellExecuteW import at a recorder
 * that only appends "verb file" to a list.
 */
#include "default_browser_hook.h"
#include "import_patch.h"

namespace testhost {
namespace {
std::vector<std::wstring> RecordedCalls;

HINSTANCE WINAPI RecordingShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR, LPCWSTR, INT) {
  // A null verb or file is kept as "(null)", so a test can tell it from an empty text.
  RecordedCalls.push_back(std::wstring(verb ? verb : L"(null)") + L" " + (file ? file : L"(null)"));
  return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));  // above 32: started
}
}  // namespace

void HookDefaultBrowser(HMODULE module) {
  RecordedCalls.clear();
  PatchImport(module, "ShellExecuteW", reinterpret_cast<void*>(&RecordingShellExecuteW));
}

std::vector<std::wstring> DefaultBrowserCalls() { return RecordedCalls; }
}  // namespace testhost
