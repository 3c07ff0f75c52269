/*
 * Builds a shown top-level test window that holds a Before button, a Rectangle static and an After
 * button. It records each WM_SYSCOMMAND it receives instead of acting on it. The window procedure
 * reaches the object through the window's user data, which the constructor sets and the destructor
 * clears before destroying the window.
 */
#include "publication_window.h"

namespace browsertest {

namespace {
const wchar_t kClass[] = L"TamrelTestPublication";
}

TPublicationWindow::TPublicationWindow() {
  // The class is registered once per process, however many windows are made.
  static bool registered = false;
  if (!registered) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &TPublicationWindow::WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    RegisterClassW(&wc);
    registered = true;
  }
  FWindow = CreateWindowExW(WS_EX_CONTROLPARENT, kClass, L"Publication", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 10, 10,
                            700, 500, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  // Messages sent before this line find no object and go to DefWindowProcW.
  SetWindowLongPtrW(FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  FBefore = CreateWindowExW(0, L"BUTTON", L"Before", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 80, 24, FWindow, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  FRectangle = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 30, 400, 300, FWindow, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  FAfter = CreateWindowExW(0, L"BUTTON", L"After", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 340, 80, 24, FWindow, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  ShowWindow(FWindow, SW_SHOWNORMAL);
}

TPublicationWindow::~TPublicationWindow() {
  if (FWindow && IsWindow(FWindow)) {
    // Cleared first, so messages arriving during destruction no longer touch this object.
    SetWindowLongPtrW(FWindow, GWLP_USERDATA, 0);
    DestroyWindow(FWindow);
  }
}

void TPublicationWindow::AddMenu() {
  HMENU bar = CreateMenu();
  AppendMenuW(bar, MF_STRING, 1, L"&File");
  SetMenu(FWindow, bar);
}

LRESULT CALLBACK TPublicationWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<TPublicationWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_SYSCOMMAND && self) {
    // The low four bits of wParam are used by the system, so they are masked off. Returning 0
    // keeps DefWindowProcW from acting, so SC_CLOSE does not close the window.
    self->FSysCommands.push_back(wParam & 0xFFF0);
    self->FSysCommandParams.push_back(lParam);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void HoldKeys(std::initializer_list<int> keys) {
  BYTE state[256] = {};
  // The high bit 0x80 marks a key as down in the thread's key state.
  for (int key : keys) state[key] = 0x80;
  SetKeyboardState(state);
}

}  // namespace browsertest
