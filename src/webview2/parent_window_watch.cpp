#include "webview2/parent_window_watch.h"
#include <commctrl.h>
#include <algorithm>
#include "support/guard.h"

void TParentWindowWatch::Watch(HWND child, TListener listener) {
  Stop();
  FListener = std::move(listener);
  const UINT_PTR id = reinterpret_cast<UINT_PTR>(this);
  for (HWND window = child ? GetAncestor(child, GA_PARENT) : nullptr; window && window != GetDesktopWindow();
       window = GetAncestor(window, GA_PARENT)) {
    if (!SetWindowSubclass(window, &TParentWindowWatch::SubclassProc, id, reinterpret_cast<DWORD_PTR>(this))) break;
    FWindows.push_back(window);
  }
}

void TParentWindowWatch::Stop() noexcept {
  const UINT_PTR id = reinterpret_cast<UINT_PTR>(this);
  for (HWND window : FWindows) RemoveWindowSubclass(window, &TParentWindowWatch::SubclassProc, id);
  FWindows.clear();
}

void TParentWindowWatch::Forget(HWND window) noexcept {
  RemoveWindowSubclass(window, &TParentWindowWatch::SubclassProc, reinterpret_cast<UINT_PTR>(this));
  FWindows.erase(std::remove(FWindows.begin(), FWindows.end(), window), FWindows.end());
}

LRESULT CALLBACK TParentWindowWatch::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                                  DWORD_PTR data) {
  if (message == WM_NCDESTROY) {
    reinterpret_cast<TParentWindowWatch*>(data)->Forget(window);
    return DefSubclassProc(window, message, wParam, lParam);
  }
  if (message != WM_WINDOWPOSCHANGED && message != WM_SETFOCUS) return DefSubclassProc(window, message, wParam, lParam);
  // The window's own answer first: the listener sees the window as that message left it. The
  // host may run a script from its window procedure that destroys the browser and its watch,
  // so the watch is touched afterwards only while its subclass is still in place.
  WINDOWPOS position = {};
  if (message == WM_WINDOWPOSCHANGED && lParam) position = *reinterpret_cast<const WINDOWPOS*>(lParam);
  const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
  DWORD_PTR current = 0;
  if (!GetWindowSubclass(window, &TParentWindowWatch::SubclassProc, id, &current) || current != data) return result;
  auto* watch = reinterpret_cast<TParentWindowWatch*>(data);
  const bool parent = !watch->FWindows.empty() && watch->FWindows.front() == window;
  const LPARAM passed = message == WM_WINDOWPOSCHANGED ? reinterpret_cast<LPARAM>(&position) : lParam;
  if (watch->FListener)
    GuardedCall(L"the watch of the browser's parent windows",
                [&] { watch->FListener(window, parent, message, wParam, passed); });
  return result;
}
