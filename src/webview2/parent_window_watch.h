#pragma once
// TParentWindowWatch: hears the messages Windows sends to the windows above a child window.
// A child window is told nothing when its parent or the top-level window is hidden, shown,
// minimised or moved, nor when its parent receives the keyboard focus: those messages go to
// the ancestor itself. The watch subclasses the child's parent and every ancestor up to the
// top-level window (SetWindowSubclass, one subclass per watch, so several browsers in one
// window each keep their own) and hands the listener, after the window's own procedure has
// answered, each WM_WINDOWPOSCHANGED (show, hide, move, size, minimise) and WM_SETFOCUS.
// Subclasses go when the watch stops or is destroyed, or with their window (WM_NCDESTROY).
#include <windows.h>
#include <functional>
#include <vector>

class TParentWindowWatch {
 public:
  // window: one of the watched windows; parent: true for the child's own parent.
  using TListener = std::function<void(HWND window, bool parent, UINT message, WPARAM wParam, LPARAM lParam)>;

  TParentWindowWatch() = default;
  ~TParentWindowWatch() { Stop(); }
  TParentWindowWatch(const TParentWindowWatch&) = delete;
  TParentWindowWatch& operator=(const TParentWindowWatch&) = delete;

  // Watches the ancestors of child (replacing an earlier watch); nothing when it has none.
  void Watch(HWND child, TListener listener);
  void Stop() noexcept;
  // The windows watched now, the child's parent first.
  const std::vector<HWND>& Windows() const { return FWindows; }

 private:
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR data);
  void Forget(HWND window) noexcept;

  std::vector<HWND> FWindows;
  TListener FListener;
};
