// The browser host's focus and key handling: the focus leaves the page along the publication
// window's Tab order, GotFocus and LostFocus reach the host as browser events, the listed
// shortcuts are taken from the page, and Alt+F4 and the menu keys reach the host's window.
#include <windows.h>
#include "browser/browser_event_names.h"
#include "browser/tamrel_edge_browser.h"
#include "support/diagnostic_log.h"

namespace {
bool IsInside(HWND window, HWND ancestor) { return window == ancestor || IsChild(ancestor, window); }
}  // namespace

void TTamrelEdgeBrowser::HandleMoveFocusRequested(ICoreWebView2MoveFocusRequestedEventArgs* args) {
  COREWEBVIEW2_MOVE_FOCUS_REASON reason = COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC;
  if (!args || FAILED(args->get_Reason(&reason))) return;
  if (reason != COREWEBVIEW2_MOVE_FOCUS_REASON_NEXT && reason != COREWEBVIEW2_MOVE_FOCUS_REASON_PREVIOUS) return;
  HWND rectangle = Handle() ? GetParent(Handle()) : nullptr;
  HWND root = rectangle ? GetAncestor(rectangle, GA_ROOT) : nullptr;
  if (!root) return;
  // The host's next (or previous) control after the Rectangle, as the dialog manager finds it
  // among the window's WS_TABSTOP controls; when there is none but the Rectangle itself, the
  // request stays unhandled and the page keeps the focus.
  HWND next = GetNextDlgTabItem(root, rectangle, reason == COREWEBVIEW2_MOVE_FOCUS_REASON_PREVIOUS);
  if (!next || IsInside(next, rectangle)) return;
  SetFocus(next);
  args->put_Handled(TRUE);
}

void TTamrelEdgeBrowser::HandleGotFocus() { ForwardBrowserEvent(kGotFocusEvent, std::wstring()); }

void TTamrelEdgeBrowser::HandleLostFocus() { ForwardBrowserEvent(kLostFocusEvent, std::wstring()); }

void TTamrelEdgeBrowser::HandleAcceleratorKeyPressed(ICoreWebView2AcceleratorKeyPressedEventArgs* args) {
  if (!args) return;
  COREWEBVIEW2_KEY_EVENT_KIND kind = COREWEBVIEW2_KEY_EVENT_KIND_KEY_UP;
  UINT virtualKey = 0;
  if (FAILED(args->get_KeyEventKind(&kind)) || FAILED(args->get_VirtualKey(&virtualKey))) return;
  if (kind != COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN && kind != COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN) return;
  COREWEBVIEW2_PHYSICAL_KEY_STATUS status = {};
  const bool haveStatus = SUCCEEDED(args->get_PhysicalKeyStatus(&status));
  UINT modifiers = HeldModifiers();
  // Alt as the key's own status saw it (F10 is a system key without Alt).
  if (haveStatus && status.IsMenuKeyDown) modifiers |= smAlt;
  const bool repeated = haveStatus && status.WasKeyDown;
  if (TakeShortcut(modifiers, virtualKey, repeated) || PassKeyToHostWindow(modifiers, virtualKey, repeated))
    args->put_Handled(TRUE);
}

bool TTamrelEdgeBrowser::TakeShortcut(UINT modifiers, UINT virtualKey, bool repeated) {
  for (const TShortcut& shortcut : FShortcuts) {
    if (shortcut.Modifiers != modifiers || shortcut.VirtualKey != virtualKey) continue;
    // A held key repeats: taken from the page each time, handed on once.
    if (repeated) return true;
    const std::wstring text = ShortcutText(shortcut);
    if (FPageLog.Admit(FRectangleName))
      WriteLog(L"Shortcut " + text + L" taken from Rectangle \"" + FRectangleName + L"\"");
    THostDelivery delivery;
    if (!FShortcutVariable.empty()) delivery.SetVariable(FShortcutVariable, text);
    if (!FShortcutActionScript.empty()) delivery.RunScript(FShortcutActionScript);
    QueueDelivery(std::move(delivery));
    return true;
  }
  return false;
}

bool TTamrelEdgeBrowser::PassKeyToHostWindow(UINT modifiers, UINT virtualKey, bool repeated) {
  HWND root = Handle() ? GetAncestor(Handle(), GA_ROOT) : nullptr;
  if (!root || root == Handle()) return false;
  // Posted, as Windows itself posts them: the host's window answers from its own message loop.
  // A held key is kept from the page each time it repeats, and posted once.
  if (modifiers == smAlt && virtualKey == VK_F4)
    return repeated || PostMessageW(root, WM_SYSCOMMAND, SC_CLOSE, 0) != FALSE;
  if (!GetMenu(root)) return false;
  // Alt with a letter or digit opens the menu that letter marks; F10 alone opens the menu bar.
  const bool mnemonic =
      modifiers == smAlt && ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'));
  if (mnemonic) {
    const LPARAM character = virtualKey <= '9' ? virtualKey : virtualKey - 'A' + 'a';
    return repeated || PostMessageW(root, WM_SYSCOMMAND, SC_KEYMENU, character) != FALSE;
  }
  if (modifiers == 0 && virtualKey == VK_F10)
    return repeated || PostMessageW(root, WM_SYSCOMMAND, SC_KEYMENU, 0) != FALSE;
  return false;
}
