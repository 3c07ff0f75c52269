#include "webview2/browser_window_class.h"
#include "support/module.h"

const wchar_t kBrowserWindowClassName[] = L"TamrelDeskBrowserHost";

TBrowserWindowClass::~TBrowserWindowClass() {
  if (!FAtom) return;
  // Windows of hosts that were never destroyed (unloaded without the run-mode cleanup) keep
  // receiving messages: hand them to DefWindowProc before this module's code goes away.
  EnumThreadWindows(GetCurrentThreadId(), &TBrowserWindowClass::NeutralizeTree, 0);
  UnregisterClassW(kBrowserWindowClassName, FInstance);
}

bool TBrowserWindowClass::Ensure(WNDPROC procedure) {
  if (FAtom) return true;
  FInstance = PluginInstance ? PluginInstance : GetModuleHandleW(nullptr);
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = procedure;
  wc.hInstance = FInstance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kBrowserWindowClassName;
  FAtom = RegisterClassExW(&wc);
  if (!FAtom && GetLastError() == ERROR_CLASS_ALREADY_EXISTS) {
    // Left behind by an earlier instance of this module: take it over.
    UnregisterClassW(kBrowserWindowClassName, FInstance);
    FAtom = RegisterClassExW(&wc);
  }
  return FAtom != 0;
}

BOOL CALLBACK TBrowserWindowClass::Neutralize(HWND window, LPARAM) {
  wchar_t name[64] = {};
  if (GetClassNameW(window, name, 64) && lstrcmpW(name, kBrowserWindowClassName) == 0) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcW));
  }
  return TRUE;
}

BOOL CALLBACK TBrowserWindowClass::NeutralizeTree(HWND topLevel, LPARAM) {
  Neutralize(topLevel, 0);
  EnumChildWindows(topLevel, &TBrowserWindowClass::Neutralize, 0);
  return TRUE;
}
