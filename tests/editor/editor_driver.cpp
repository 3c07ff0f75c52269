/*
 * Drives a modal dialog from inside its own message loop. EditWithDialog publishes a TDriveState
 * through the file-level Drive pointer, starts a 20 ms thread timer and calls host.Edit; DriveTick
 * then runs on each tick of the dialog's loop, finds the dialog and hands it once to the script.
 * Read helpers list children, tab stops and combo contents and pair labels with inputs; input
 * helpers send or post the messages a keyboard or mouse would. A CBT hook counts windows created
 * on the thread, and TParamArray owns the host buffers passed as parameters.
 */
#include "editor_driver.h"
#include <gtest/gtest.h>

namespace editortest {
namespace {

// Shown and Scripted are set together when the dialog is found; IdleTicks counts only the ticks
// after the script has run.
struct TDriveState {
  std::function<void(HWND)> Script;
  bool Shown = false;
  bool Scripted = false;
  HWND Dialog = nullptr;
  int IdleTicks = 0;
};
// Non-null only during EditWithDialog; DriveTick dereferences it without a check.
TDriveState* Drive = nullptr;

BOOL CALLBACK FindEditorWindow(HWND window, LPARAM found) {
  // rfind(prefix, 0) == 0 is a prefix test on the caption; returning FALSE stops EnumThreadWindows
  // at the first visible match.
  if (ClassOf(window) == L"#32770" && TextOf(window).rfind(L"tamrelDesk - ", 0) == 0 && IsWindowVisible(window)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

// Fires inside the dialog's modal loop on the test thread.
void CALLBACK DriveTick(HWND, UINT, UINT_PTR, DWORD) {
  TDriveState& s = *Drive;
  // Until the dialog appears, each tick returns early; Scripted makes the script run at most once.
  if (!s.Scripted) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindEditorWindow, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) return;
    s.Shown = s.Scripted = true;
    s.Dialog = dialog;
    s.Script(dialog);
    return;
  }
  // The script must have closed the dialog; a safety net keeps a broken run from hanging.
  if (IsWindow(s.Dialog) && ++s.IdleTicks > 250) {
    ADD_FAILURE() << "the dialog stayed open after the test's script";
    EndDialog(s.Dialog, IDCANCEL);
  }
}

int Created = 0;
HHOOK Hook = nullptr;
LRESULT CALLBACK CountCreation(int code, WPARAM wParam, LPARAM lParam) {
  // HCBT_CREATEWND arrives once for every window created on the hooked thread, before creation
  // completes.
  if (code == HCBT_CREATEWND) ++Created;
  return CallNextHookEx(Hook, code, wParam, lParam);
}

}  // namespace

std::wstring ClassOf(HWND window) {
  wchar_t name[128] = {};
  // The 128-character buffer truncates longer class names.
  GetClassNameW(window, name, 128);
  return name;
}

std::wstring TextOf(HWND window) {
  // The extra character makes room for the terminator; the resize keeps only the characters
  // actually copied, which may be fewer than the reported length.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, &text[0], static_cast<int>(text.size()))));
  return text;
}

TControl Describe(HWND dialog, HWND control) {
  TControl c;
  c.Hwnd = control;
  c.Cls = ClassOf(control);
  c.Text = TextOf(control);
  GetWindowRect(control, &c.Box);
  // Maps both corners of the rectangle from screen coordinates to the dialog's client coordinates.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&c.Box), 2);
  c.Style = GetWindowLongW(control, GWL_STYLE);
  return c;
}

std::vector<TControl> Children(HWND dialog) {
  std::vector<TControl> out;
  // Walks the direct children in z-order; grandchildren are not listed.
  for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) out.push_back(Describe(dialog, w));
  return out;
}

std::vector<HWND> TabOrder(HWND dialog) {
  std::vector<HWND> order;
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  // Stops on wrapping back to the first stop, or after 100 stops in case the walk cycles without
  // returning to the first.
  for (HWND w = first; w && order.size() < 100; w = GetNextDlgTabItem(dialog, w, FALSE)) {
    if (!order.empty() && w == first) break;
    order.push_back(w);
  }
  return order;
}

std::vector<std::wstring> ComboItems(HWND combo) {
  std::vector<std::wstring> items;
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring item(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
    item.resize(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&item[0]))));
    items.push_back(item);
  }
  return items;
}

std::wstring ComboSelection(HWND combo) {
  const LRESULT index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return L"<none>";
  return ComboItems(combo).at(static_cast<size_t>(index));
}

SIZE ClientSize(HWND window) {
  RECT r = {};
  GetClientRect(window, &r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// Each Static starts a field; the first later non-button becomes its Input and a "..." button its
// Picker. Controls before the first Static, and other buttons such as OK, are ignored. For
// example, Static, Edit, "...", Static, Combo gives two fields, the second with no Picker.
std::vector<TField> Fields(HWND dialog) {
  std::vector<TField> fields;
  for (const TControl& c : Children(dialog)) {
    if (c.Cls == L"Static") {
      fields.emplace_back();
      fields.back().Label = c;
    } else if (!fields.empty() && c.Cls == L"Button" && c.Text == L"...") {
      fields.back().Picker = c;
    } else if (!fields.empty() && !fields.back().Input.Hwnd && c.Cls != L"Button") {
      fields.back().Input = c;
    }
  }
  return fields;
}

HWND Button(HWND dialog, const std::wstring& caption) {
  for (const TControl& c : Children(dialog))
    if (c.Cls == L"Button" && c.Text == caption) return c.Hwnd;
  return nullptr;
}

void Type(HWND control, const std::wstring& text) {
  SetFocus(control);
  // Selecting all with (0, -1) makes the typed characters replace the existing text; lParam 1 is a
  // repeat count of one.
  SendMessageW(control, EM_SETSEL, 0, -1);
  for (wchar_t ch : text) SendMessageW(control, WM_CHAR, ch, 1);
}

void PressKey(HWND dialog, UINT key) {
  HWND target = GetFocus();
  if (!target) target = dialog;
  // Repeat count 1 in bits 0-15 and the scan code in bits 16-23; the key-up adds bit 30
  // (previously down) and bit 31 (being released).
  const LPARAM down = 1 | (static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16);
  // Posted rather than sent, so the keys pass through the dialog's modal loop as real keystrokes
  // do, and Escape cancels the dialog.
  PostMessageW(target, WM_KEYDOWN, key, down);
  PostMessageW(target, WM_KEYUP, key, down | 0xC0000000);
}

void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

void CloseBox(HWND dialog) { PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }

bool EditWithDialog(testhost::TTestHost& host, int32_t id, char** params, int32_t highIndex,
                    const std::function<void(HWND)>& script, bool* shown) {
  TDriveState state;
  state.Script = script;
  Drive = &state;
  // A thread timer without a window fires in any message loop on this thread, including the modal
  // one inside host.Edit.
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, DriveTick);
  const bool result = host.Edit(id, params, highIndex);
  // The timer is killed before Drive is cleared, so no tick reaches DriveTick with a null pointer.
  KillTimer(nullptr, timer);
  Drive = nullptr;
  MSG msg;  // drop a tick that was already queued
  // A WM_TIMER already queued would otherwise reach DriveTick in a later loop with Drive null.
  while (PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
  }
  if (shown) *shown = state.Shown;
  return result;
}

TWindowCreationCounter::TWindowCreationCounter() {
  Created = 0;
  // Hooks only the current thread; Created and Hook are shared, so counters alive at the same time
  // share one count.
  FHook = Hook = SetWindowsHookExW(WH_CBT, CountCreation, nullptr, GetCurrentThreadId());
}
TWindowCreationCounter::~TWindowCreationCounter() {
  if (FHook) UnhookWindowsHookEx(FHook);
  Hook = nullptr;
}
int TWindowCreationCounter::Count() const { return Created; }

TParamArray::TParamArray(testhost::TTestHost& host, const std::vector<const char*>& values) : FHost(host) {
  // Null values stay null entries; every other value is copied into a host buffer.
  for (const char* v : values) FEntries.push_back(v ? testhost::TTestHost::HostBuffer(v) : nullptr);
}
TParamArray::~TParamArray() {
  // Frees whatever each entry holds at destruction, null entries included.
  for (char*& e : FEntries) FHost.FreeHostBuffer(e);
}

}  // namespace editortest
