#pragma once
// A publication window as VisualNEO makes one: a shown top-level window whose client area holds
// a control before the Rectangle, the Rectangle (a plain child window, the browser's parent)
// and a control after it, both controls Tab stops. It keeps the WM_SYSCOMMAND messages it
// receives, so that a test sees what reached the host's window.
#include <windows.h>
#include <vector>

namespace browsertest {

class TPublicationWindow {
 public:
  TPublicationWindow();
  ~TPublicationWindow();
  TPublicationWindow(const TPublicationWindow&) = delete;
  TPublicationWindow& operator=(const TPublicationWindow&) = delete;

  HWND Window() const { return FWindow; }
  HWND Before() const { return FBefore; }
  HWND Rectangle() const { return FRectangle; }
  HWND After() const { return FAfter; }
  // The wParam of every WM_SYSCOMMAND the window received (answered without closing it).
  const std::vector<WPARAM>& SysCommands() const { return FSysCommands; }
  std::vector<LPARAM> SysCommandParams() const { return FSysCommandParams; }
  // Gives the window a menu bar (the host's menus).
  void AddMenu();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND FWindow = nullptr;
  HWND FBefore = nullptr;
  HWND FRectangle = nullptr;
  HWND FAfter = nullptr;
  std::vector<WPARAM> FSysCommands;
  std::vector<LPARAM> FSysCommandParams;
};

// Sets the thread's key state as if these virtual keys were held (all others up).
void HoldKeys(std::initializer_list<int> keys);

}  // namespace browsertest
