/*
 * Shows a modal dialog that edits one action's parameters as a column of labelled fields, built in
 * code without a resource. ShowModal builds an empty dialog template and passes this object to
 * DialogProc, which stores it on the window and sends every message to Handle. On WM_INITDIALOG,
 * Handle creates one label and one input per field (plus a picker button where the layout has
 * one), then sizes and centres the window. OK copies the inputs into FValues before the dialog
 * ends, and Values is read afterwards; Cancel, closing or a failed set-up leave FValues as given.
 */
#include "editor/action_editor_dialog.h"
#include <commctrl.h>
#include <cstring>
#include "host/host_services.h"
#include "host/host_string.h"
#include "support/buffer_text.h"
#include "support/errors.h"
#include "support/guard.h"
#include "support/module.h"
#include "support/text.h"

namespace {
// Field i's input, picker and label have ids 1000+i, 2000+i and 3000+i; Handle recognises a picker
// by the 2000 range.
constexpr int kInputId = 1000;   // + field index
constexpr int kPickerId = 2000;  // + field index
constexpr int kLabelId = 3000;   // + field index
// A drop-down list is created with room for its list; the closed box keeps its natural height.
constexpr int kComboListHeight = 220;
const wchar_t kPickerHint[] = L"Select an object from the publication";

// PlaceWindow passes these same styles to AdjustWindowRectEx, so they must match the template.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kDialogExStyle = WS_EX_DLGMODALFRAME;

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  // An empty control, or one whose length cannot be read, gives empty text.
  if (length <= 0) return std::wstring();
  // A text that fills the buffer may have been cut: ask again with more room.
  return BufferText(
      [window](wchar_t* buffer, DWORD size) {
        const int copied = GetWindowTextW(window, buffer, static_cast<int>(size));
        // Returning size signals a possibly cut text: with a length of 10 the buffer is 12, 10
        // characters are copied, 11 is below 12, and 10 is returned.
        return copied <= 0 ? 0u : static_cast<DWORD>(copied) + 1 >= size ? size : static_cast<DWORD>(copied);
      },
      static_cast<DWORD>(length) + 2);
}

std::wstring ComboSelection(HWND combo) {
  const LRESULT index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  // No selection, as in a combo whose options are empty, gives empty text.
  if (index == CB_ERR) return std::wstring();
  const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
  if (length == CB_ERR || length <= 0) return std::wstring();
  // One more character for the terminator CB_GETLBTEXT writes.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT copied = SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(&text[0]));
  // A CB_ERR result leaves an empty string.
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return text;
}

// An empty dialog template built in memory: the controls are created in pixels afterwards.
std::vector<WORD> DialogTemplate(const std::wstring& caption) {
  // The header's position, size and control count stay zero: PlaceWindow sizes the window and
  // CreateControls adds every control.
  std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
  DLGTEMPLATE header = {};
  header.style = kDialogStyle;
  header.dwExtendedStyle = kDialogExStyle;
  std::memcpy(words.data(), &header, sizeof(header));
  words.push_back(0);  // no menu
  words.push_back(0);  // the standard dialog class
  for (wchar_t c : caption) words.push_back(static_cast<WORD>(c));
  // No DS_SETFONT style, so the template ends after the caption's terminator.
  words.push_back(0);
  return words;
}
}  // namespace

TTamrelActionEditor::TTamrelActionEditor(std::wstring caption, std::vector<TEditorField> fields,
                                         std::vector<std::wstring> values)
    : FCaption(std::move(caption)), FFields(std::move(fields)), FValues(std::move(values)) {
  // Makes one value per field, so fields the caller had no value for start empty.
  FValues.resize(FFields.size());
  FLayout = ComputeEditorLayout(FFields);
}

bool TTamrelActionEditor::ShowModal() {
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
  // Registers the common control classes, which include the tooltip class used for the picker
  // hint.
  InitCommonControlsEx(&controls);
  // The dialog belongs to the window the author is working in; the modal loop disables it.
  FOwner = GetActiveWindow();
  std::vector<WORD> dialogTemplate = DialogTemplate(FCaption);
  // Blocks until EndDialog; only IDOK counts, and IDCANCEL, IDABORT or a failed dialog all return
  // false.
  const INT_PTR result =
      DialogBoxIndirectParamW(PluginInstance, reinterpret_cast<DLGTEMPLATE*>(dialogTemplate.data()), FOwner,
                              &TTamrelActionEditor::DialogProc, reinterpret_cast<LPARAM>(this));
  // The window is gone once the call returns.
  FDialog = nullptr;
  return result == IDOK;
}

INT_PTR CALLBACK TTamrelActionEditor::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  TTamrelActionEditor* self = nullptr;
  // lParam carries the this pointer passed to DialogBoxIndirectParamW; it is kept in DWLP_USER for
  // later messages.
  if (message == WM_INITDIALOG) {
    self = reinterpret_cast<TTamrelActionEditor*>(lParam);
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    self->FDialog = dialog;
  } else {
    self = reinterpret_cast<TTamrelActionEditor*>(GetWindowLongPtrW(dialog, DWLP_USER));
  }
  // Messages that arrive before WM_INITDIALOG find no object and get default handling.
  if (!self) return FALSE;
  // Nothing may unwind through the window manager's frames into the host.
  return GuardedAt(L"the action editor's dialog procedure", INT_PTR{FALSE},
                   [&] { return self->Handle(message, wParam); });
}

INT_PTR TTamrelActionEditor::Handle(UINT message, WPARAM wParam) {
  switch (message) {
    case WM_INITDIALOG:
      // Controls and placement are set up inside a guard; if it yields false the dialog ends with
      // IDABORT and ShowModal returns false.
      if (!GuardedAt(L"the action editor's set-up", false, [&] {
            SendMessageW(FDialog, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.Handle()), FALSE);
            CreateControls();
            PlaceWindow();
            return true;
          })) {
        EndDialog(FDialog, IDABORT);
        return FALSE;
      }
      if (!FInputs.empty()) SetFocus(FInputs.front());
      // FALSE stops the dialog manager from moving focus away from the first input.
      return FALSE;  // focus is set here
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      if (id == IDOK && code == BN_CLICKED) {
        // Values are read before EndDialog, while the controls still exist.
        CollectValues();
        EndDialog(FDialog, IDOK);
        return TRUE;
      }
      if (id == IDCANCEL && code == BN_CLICKED) {
        EndDialog(FDialog, IDCANCEL);
        return TRUE;
      }
      // Any field's picker button runs the same pick, which fills FObjectEdit.
      if (id >= kPickerId && id < kPickerId + static_cast<int>(FFields.size()) && code == BN_CLICKED) {
        PickPublicationObject();
        return TRUE;
      }
      return FALSE;
    }
    case WM_CLOSE: EndDialog(FDialog, IDCANCEL); return TRUE;
  }
  return FALSE;
}

HWND TTamrelActionEditor::AddControl(const wchar_t* className, const std::wstring& text, DWORD style, DWORD exStyle,
                                     const TControlBox& box, int id) {
  HWND control =
      CreateWindowExW(exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, box.Left, box.Top, box.Width,
                      box.Height, FDialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), PluginInstance, nullptr);
  // CreateControls runs only inside the guarded set-up in Handle.
  if (!control) Fail(L"A control of the action editor could not be created.");
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.Handle()), FALSE);
  // Keep the sibling order equal to the creation order: it is the Tab order.
  SetWindowPos(control, FLastControl ? FLastControl : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  FLastControl = control;
  return control;
}

void TTamrelActionEditor::CreateControls() {
  // Labels take the height of one line of the dialog font.
  int labelHeight = 15;
  if (const TWindowDC dc(FDialog); dc) {
    HGDIOBJ old = SelectObject(dc.Get(), FFont.Handle());
    TEXTMETRICW metrics;
    if (GetTextMetricsW(dc.Get(), &metrics)) labelHeight = metrics.tmHeight;
    SelectObject(dc.Get(), old);
  }
  for (size_t i = 0; i < FFields.size(); ++i) {
    const TEditorField& field = FFields[i];
    const TFieldBoxes& boxes = FLayout.Fields[i];
    TControlBox label = boxes.Label;
    // The layout's label height is replaced by the font's line height.
    label.Height = labelHeight;
    AddControl(L"STATIC", field.Caption, SS_LEFT | SS_NOPREFIX, 0, label, kLabelId + static_cast<int>(i));
    const int inputId = kInputId + static_cast<int>(i);
    HWND input = nullptr;
    switch (field.Kind) {
      case fkMemo:
        input = AddControl(
            L"EDIT", L"",
            WS_TABSTOP | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN,
            WS_EX_CLIENTEDGE, boxes.Input, inputId);
        break;
      case fkCombo: {
        TControlBox box = boxes.Input;
        // The combo's height includes its drop-down list; the closed box keeps its own height.
        box.Height = kComboListHeight;
        input = AddControl(L"COMBOBOX", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, box, inputId);
        for (const std::wstring& item : SplitOptions(field.Options))
          SendMessageW(input, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        break;
      }
      case fkObject:
      case fkText:
      default:
        input = AddControl(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, boxes.Input, inputId);
        break;
    }
    // Parameters are not cut short at the edit control's default typing limit.
    if (field.Kind != fkCombo) SendMessageW(input, EM_SETLIMITTEXT, 0, 0);
    FInputs.push_back(input);
    // Values are set only after the control exists, and a combo only after its items are added.
    SetInitialValue(i, input);
    if (boxes.HasPicker) {
      // The last field with a picker decides which input a pick fills.
      FObjectEdit = input;
      HWND picker =
          AddControl(L"BUTTON", L"...", WS_TABSTOP | BS_PUSHBUTTON, 0, boxes.Picker, kPickerId + static_cast<int>(i));
      // Without a tooltip window the button simply has no hint.
      HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, FDialog, nullptr, PluginInstance, nullptr);
      if (tip) {
        TOOLINFOW tool = {};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        // TTF_IDISHWND makes uId the button's handle; TTF_SUBCLASS lets the tooltip watch that
        // button's mouse messages itself.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = FDialog;
        tool.uId = reinterpret_cast<UINT_PTR>(picker);
        tool.lpszText = const_cast<wchar_t*>(kPickerHint);
        SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
      }
    }
  }
  AddControl(L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, FLayout.Ok, IDOK);
  AddControl(L"BUTTON", L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, 0, FLayout.Cancel, IDCANCEL);
  // Enter in a single-line field presses OK.
  SendMessageW(FDialog, DM_SETDEFID, IDOK, 0);
}

void TTamrelActionEditor::SetInitialValue(size_t index, HWND input) {
  const std::wstring& value = FValues[index];
  if (FFields[index].Kind != fkCombo) {
    SetWindowTextW(input, value.c_str());
    return;
  }
  const std::vector<std::wstring> items = SplitOptions(FFields[index].Options);
  if (items.empty()) return;
  // The match ignores letter case: a stored "YES" selects the option "Yes".
  size_t selected = 0;  // an unknown value opens on the first choice
  for (size_t k = 0; k < items.size(); ++k) {
    if (SameTextAscii(items[k], value)) {
      selected = k;
      break;
    }
  }
  // Combos without options get no selection, so CollectValues reads an empty value for them.
  SendMessageW(input, CB_SETCURSEL, selected, 0);
}

void TTamrelActionEditor::PlaceWindow() {
  RECT frame = {0, 0, FLayout.ClientWidth, FLayout.ClientHeight};
  // Estimates the whole window size from the wanted client size.
  AdjustWindowRectEx(&frame, kDialogStyle, FALSE, kDialogExStyle);
  int width = frame.right - frame.left, height = frame.bottom - frame.top;
  SetWindowPos(FDialog, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Correct for any frame the estimate missed, so that the client area is exact.
  RECT client;
  if (GetClientRect(FDialog, &client)) {
    // If the client area came out 4 pixels narrower than wanted, the width grows by 4.
    width += FLayout.ClientWidth - (client.right - client.left);
    height += FLayout.ClientHeight - (client.bottom - client.top);
    SetWindowPos(FDialog, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RECT placed;
  if (!GetWindowRect(FDialog, &placed)) return;
  width = placed.right - placed.left;
  height = placed.bottom - placed.top;
  int left, top;
  if (FOwner) {
    RECT area;
    if (!GetWindowRect(FOwner, &area)) return;  // keeps its designed position
    // Centres over the owner, or over the primary screen when there is none.
    left = area.left + ((area.right - area.left) - width) / 2;
    top = area.top + ((area.bottom - area.top) - height) / 2;
  } else {
    left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  }
  SetWindowPos(FDialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TTamrelActionEditor::CollectValues() {
  for (size_t i = 0; i < FFields.size(); ++i)
    FValues[i] = FFields[i].Kind == fkCombo ? ComboSelection(FInputs[i]) : WindowText(FInputs[i]);
}

void TTamrelActionEditor::PickPublicationObject() {
  THostServices& host = HostServices();
  // Without host interface access, or without an object field, the button does nothing.
  if (!host.HasInterfaceAccess() || !FObjectEdit) return;
  // The buffer is the plug-in's own; whatever it holds after the call is released here.
  THostStringHolder buffer;
  // The buffer starts with the field's current text.
  SetHostString(buffer.Variable(), WindowText(FObjectEdit));
  // The field is changed only when the call succeeds and the buffer still holds text.
  if (host.InterfaceAccess(8, buffer.Variable()) && buffer.Variable())
    SetWindowTextW(FObjectEdit, AnsiToWide(buffer.Variable()).c_str());
}
