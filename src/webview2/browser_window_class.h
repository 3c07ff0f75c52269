#pragma once
// The window class of every browser control, registered once per loaded module and removed
// again with the engine's piece of the process state when the module is unloaded (a reloaded
// module must not find a class whose window procedure lies in the code of the unloaded one).
#include <windows.h>

extern const wchar_t kBrowserWindowClassName[];

class TBrowserWindowClass {
 public:
  TBrowserWindowClass() = default;
  ~TBrowserWindowClass();
  TBrowserWindowClass(const TBrowserWindowClass&) = delete;
  TBrowserWindowClass& operator=(const TBrowserWindowClass&) = delete;

  bool Ensure(WNDPROC procedure);
  HINSTANCE Instance() const { return FInstance; }

 private:
  static BOOL CALLBACK Neutralize(HWND window, LPARAM);
  static BOOL CALLBACK NeutralizeTree(HWND topLevel, LPARAM);

  ATOM FAtom = 0;
  HINSTANCE FInstance = nullptr;
};
