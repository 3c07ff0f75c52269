// The dialog each action shows: title, fields, control kinds, a combo's words and the pixel
// layout, read from the real dialog while nbEditAction runs and held to the catalogue file
// docs/actions.txt.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "actions_catalogue.h"
#include "editor_driver.h"
#include "toolhost/test_env.h"

using namespace editortest;

namespace {

// The actions and their editors as the catalogue file docs/actions.txt records them.
std::vector<catalogue::TEntry> CatalogueActions() {
  // A read failure is reported but does not stop the caller, which then gets whatever was read.
  std::vector<catalogue::TEntry> entries;
  std::string error;
  EXPECT_TRUE(catalogue::ReadCheckedIn(entries, error)) << error;
  // Id 0 entries are dropped: the other test treats 0 as a group header's id, which has no dialog.
  entries.erase(std::remove_if(entries.begin(), entries.end(), [](const catalogue::TEntry& e) { return e.Id == 0; }),
                entries.end());
  return entries;
}

// Where the dialog and the catalogue file disagree, the file may be out of date.
std::string StaleHint() {
  // Attached to each action's trace, so every layout failure also points to regenerating the file.
  return "the dialog differs from " + catalogue::CheckedInPath() +
         "; after a deliberate change of the action table, write the file again with " + catalogue::kRegenerate;
}

// What one dialog looked like while it was open.
struct TSeen {
  std::wstring Caption;
  SIZE Client = {};
  std::vector<TField> Fields;
  std::vector<TControl> Ok, Cancel;
  std::vector<HWND> TabOrder;
  // Built from the fields in order: each input, then its picker if it has one, then OK and Cancel.
  std::vector<HWND> ExpectedTabOrder;
  HWND Focus = nullptr;
  // One list per field, empty unless that field's input is a ComboBox, so index i lines up with
  // field i.
  std::vector<std::vector<std::wstring>> ComboItems;
  bool DialogDefaultIsOk = false;
  bool OkIsDefaultButton = false;
  std::wstring PickerHint;
};

struct THintSearch {
  // Carries the dialog and the picker into ReadHint and the text it finds back out.
  HWND Dialog, Picker;
  std::wstring Text;
};

// Skips windows that the dialog does not own or that are not tooltips, and asks each remaining
// tooltip for the text of the tool whose id is the picker's window handle. Returning TRUE
// continues the enumeration, so the search stops at the first tooltip that gives a non-empty text.
BOOL CALLBACK ReadHint(HWND w, LPARAM p) {
  auto& s = *reinterpret_cast<THintSearch*>(p);
  if (GetWindow(w, GW_OWNER) != s.Dialog || ClassOf(w) != L"tooltips_class32") return TRUE;
  wchar_t buffer[256] = {};
  TOOLINFOW tool = {};
  // The V2 structure size; TTM_GETTEXTW copies the text into buffer through lpszText.
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = s.Dialog;
  tool.uId = reinterpret_cast<UINT_PTR>(s.Picker);
  tool.lpszText = buffer;
  SendMessageW(w, TTM_GETTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  s.Text = buffer;
  return s.Text.empty();
}

// The hint lives in a tooltip window that the dialog owns.
std::wstring PickerHint(HWND dialog, HWND picker) {
  THintSearch search{dialog, picker, L""};
  // Only top-level windows of the calling thread are enumerated; tooltips are top-level windows,
  // which is why they are looked for here rather than among the dialog's children.
  EnumThreadWindows(GetCurrentThreadId(), ReadHint, reinterpret_cast<LPARAM>(&search));
  return search.Text;
}

TSeen OpenAndCancel(testhost::TTestHost& host, int id, int parameters) {
  // One empty string for each parameter the action takes.
  std::vector<const char*> values(static_cast<size_t>(parameters), "");
  TParamArray params(host, values);
  TSeen seen;
  bool shown = false;
  // Everything is read inside the callback while the dialog is open, and clicking Cancel then
  // closes it. shown stays false when no dialog appeared, which the check below reports.
  EditWithDialog(
      host, id, params.Data(), params.High(),
      [&](HWND dialog) {
        seen.Caption = TextOf(dialog);
        seen.Client = ClientSize(dialog);
        seen.Fields = Fields(dialog);
        seen.TabOrder = TabOrder(dialog);
        seen.Focus = GetFocus();
        for (const TField& f : seen.Fields) {
          seen.ExpectedTabOrder.push_back(f.Input.Hwnd);
          if (f.Picker.Hwnd) seen.ExpectedTabOrder.push_back(f.Picker.Hwnd);
          seen.ComboItems.push_back(f.Input.Cls == L"ComboBox" ? ComboItems(f.Input.Hwnd)
                                                               : std::vector<std::wstring>());
        }
        HWND ok = Button(dialog, L"OK"), cancel = Button(dialog, L"Cancel");
        seen.ExpectedTabOrder.push_back(ok);
        seen.ExpectedTabOrder.push_back(cancel);
        if (ok) seen.Ok.push_back(Describe(dialog, ok));
        if (cancel) seen.Cancel.push_back(Describe(dialog, cancel));
        const LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
        // DM_GETDEFID puts DC_HASDEFID in the high word when there is a default id, and puts that
        // id in the low word.
        seen.DialogDefaultIsOk = HIWORD(def) == DC_HASDEFID && LOWORD(def) == IDOK;
        // The low four bits of a button's style are its type; only BS_DEFPUSHBUTTON counts as the
        // default button.
        seen.OkIsDefaultButton = ok && (GetWindowLongW(ok, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
        if (!seen.Fields.empty() && seen.Fields[0].Picker.Hwnd)
          seen.PickerHint = PickerHint(dialog, seen.Fields[0].Picker.Hwnd);
        Click(cancel);
      },
      &shown);
  EXPECT_TRUE(shown) << "no dialog for id " << id;
  return seen;
}

class EditorDialog : public ::testing::Test {
 protected:
  void SetUp() override { FHost.Start(); }
  testhost::TScopedLocalAppData FAppData;
  testhost::TTestHost FHost;
};

TEST_F(EditorDialog, EveryActionShowsItsTitleFieldsAndLayout) {
  const std::vector<catalogue::TEntry> actions = CatalogueActions();
  int editors = 0;
  for (const catalogue::TEntry& action : actions) {
    if (!action.HasEditor) continue;
    ++editors;
    SCOPED_TRACE("id " + std::to_string(action.Id) + " " + action.Name + ": " + StaleHint());
    const TSeen seen = OpenAndCancel(FHost, action.Id, action.Count);

    EXPECT_EQ(seen.Caption, L"tamrelDesk - " + testhost::Widen(action.EditorTitle) + L" Properties");
    EXPECT_EQ(seen.Client.cx, 664);
    ASSERT_EQ(seen.Fields.size(), action.Parameters.size());
    // An action on a browser names its Rectangle first, with the object picker.
    ASSERT_FALSE(action.Parameters.empty());
    ASSERT_TRUE(action.Parameters[0].HasField);
    EXPECT_EQ(action.Parameters[0].Field.Kind, "object");
    EXPECT_EQ(action.Parameters[0].Field.Caption, "Rectangle object name");
    // Fields stack down from a top margin of 18: each label sits at y, its input 22 below, and y
    // moves on by the catalogue height plus 35. A one-line field of height 28 thus takes 63, so a
    // single object field leaves y at 81 and a client height of 81 + 48 = 129, the first worked
    // size below.
    int y = 18;
    for (size_t i = 0; i < action.Parameters.size(); ++i) {
      SCOPED_TRACE("field " + std::to_string(i));
      ASSERT_TRUE(action.Parameters[i].HasField);
      const catalogue::TField& want = action.Parameters[i].Field;
      const TField& got = seen.Fields[i];
      EXPECT_EQ(got.Label.Text, testhost::Widen(want.Caption));
      EXPECT_EQ(got.Label.Left(), 18);
      EXPECT_EQ(got.Label.Top(), y);
      EXPECT_EQ(got.Label.Width(), 626);
      EXPECT_EQ(got.Input.Left(), 18);
      EXPECT_EQ(got.Input.Top(), y + 22);
      if (want.Kind == "object") {
        EXPECT_EQ(got.Input.Cls, L"Edit");
        EXPECT_EQ(got.Input.Width(), 570);
        EXPECT_EQ(got.Input.Height(), 25);
        EXPECT_EQ(got.Picker.Text, L"...");
        // The picker sits 6 to the right of the 570-wide edit: 18 + 570 + 6 = 594, so it ends at
        // 642.
        EXPECT_EQ(got.Picker.Left(), 18 + 570 + 6);
        EXPECT_EQ(got.Picker.Top(), y + 22);
        EXPECT_EQ(got.Picker.Width(), 48);
        EXPECT_EQ(got.Picker.Height(), 25);
      } else if (want.Kind == "text") {
        EXPECT_EQ(got.Input.Cls, L"Edit");
        EXPECT_FALSE(got.Input.Style & ES_MULTILINE);
        // 628 is the client width of 664 less a margin of 18 on each side.
        EXPECT_EQ(got.Input.Width(), 628);
        EXPECT_EQ(got.Input.Height(), 25);
        EXPECT_FALSE(got.Picker.Hwnd);
      } else if (want.Kind == "memo") {
        EXPECT_EQ(got.Input.Cls, L"Edit");
        EXPECT_TRUE(got.Input.Style & ES_MULTILINE);
        EXPECT_TRUE(got.Input.Style & WS_HSCROLL);
        EXPECT_TRUE(got.Input.Style & WS_VSCROLL);
        EXPECT_TRUE(got.Input.Style & ES_AUTOHSCROLL) << "a memo does not wrap its lines";
        EXPECT_EQ(got.Input.Width(), 628);
        EXPECT_EQ(got.Input.Height(), want.Height);
      } else {
        ASSERT_EQ(want.Kind, "combo");
        EXPECT_EQ(got.Input.Cls, L"ComboBox");
        // The low two bits give the combo's kind; CBS_DROPDOWNLIST is a list that takes no typing.
        EXPECT_EQ(got.Input.Style & 0x3, CBS_DROPDOWNLIST);
        EXPECT_EQ(got.Input.Width(), 628);
        // It lists the words the action accepts, in their order.
        EXPECT_FALSE(want.Choices.empty());
        std::vector<std::wstring> choices;
        for (const std::string& word : want.Choices) choices.push_back(testhost::Widen(word));
        EXPECT_EQ(seen.ComboItems[i], choices);
      }
      y += want.Height + 35;
    }
    ASSERT_EQ(seen.Ok.size(), 1u);
    ASSERT_EQ(seen.Cancel.size(), 1u);
    EXPECT_EQ(seen.Ok[0].Box.left, 456);
    // The button row starts 5 below the last field's slot; with the client height at y + 48, the
    // 28-pixel buttons leave 15 below them.
    EXPECT_EQ(seen.Ok[0].Box.top, y + 5);
    EXPECT_EQ(seen.Ok[0].Width(), 92);
    EXPECT_EQ(seen.Ok[0].Height(), 28);
    // 456 + 92 = 548, then a gap of 8 to Cancel at 556, which ends at 648, 16 short of the client
    // width.
    EXPECT_EQ(seen.Cancel[0].Box.left, 556);
    EXPECT_EQ(seen.Cancel[0].Box.top, y + 5);
    EXPECT_EQ(seen.Cancel[0].Width(), 92);
    EXPECT_EQ(seen.Cancel[0].Height(), 28);
    EXPECT_EQ(seen.Client.cy, y + 48);
    EXPECT_EQ(seen.TabOrder, seen.ExpectedTabOrder);
    EXPECT_EQ(seen.Focus, seen.Fields[0].Input.Hwnd) << "the object edit has the focus first";
    EXPECT_TRUE(seen.DialogDefaultIsOk);
    EXPECT_TRUE(seen.OkIsDefaultButton);
    EXPECT_EQ(seen.PickerHint, L"Select an object from the publication");
  }
  // Guards against a catalogue with no editors, which would let the loop pass while checking
  // nothing.
  EXPECT_GT(editors, 0);
}

// The sizes worked out by hand: one object field gives 129; a one-line field adds 63 and a
// memo of 190 adds 225.
TEST_F(EditorDialog, ClientHeightsMatchTheWorkedSizes) {
  const struct {
    int Id, Parameters, ClientHeight;
  } cases[] = {{5, 1, 129}, {2, 2, 129 + 63}, {18, 3, 129 + 63 + 63}, {3, 2, 129 + 225}, {23, 4, 129 + 63 + 225 + 63}};
  for (const auto& c : cases) {
    SCOPED_TRACE("id " + std::to_string(c.Id));
    const TSeen seen = OpenAndCancel(FHost, c.Id, c.Parameters);
    EXPECT_EQ(seen.Client.cy, c.ClientHeight);
    ASSERT_FALSE(seen.Fields.empty());
    EXPECT_EQ(seen.Fields[0].Label.Top(), 18);
    EXPECT_EQ(seen.Fields[0].Input.Top(), 40);
    EXPECT_EQ(seen.Fields[0].Picker.Top(), 40);
    ASSERT_EQ(seen.Ok.size(), 1u);
    // The buttons' top is the client height less 43: y + 5 against y + 48.
    EXPECT_EQ(seen.Ok[0].Top(), c.ClientHeight - 43);
  }
}

TEST_F(EditorDialog, IdsWithoutAnEditorReturnFalseAndShowNothing) {
  std::vector<int32_t> ids = {0, 99, -1};  // a group header's id, and ids no action has
  for (const catalogue::TEntry& action : CatalogueActions())
    if (!action.HasEditor) ids.push_back(action.Id);
  for (int id : ids) {
    SCOPED_TRACE("id " + std::to_string(id));
    // Entries that hold values let the checks below see whether the call touched the array.
    TParamArray params(FHost, {"Rect1", "x"});
    char* before0 = params.Raw(0);
    bool shown = true;
    // Counts the windows created while it lives; a call without an editor must create none.
    TWindowCreationCounter created;
    EXPECT_FALSE(EditWithDialog(
        FHost, id, params.Data(), params.High(), [](HWND) {}, &shown));
    EXPECT_FALSE(shown);
    EXPECT_EQ(created.Count(), 0);
    // The same pointer, not only the same text: entry 0 was neither freed nor replaced.
    EXPECT_EQ(params.Raw(0), before0);
    EXPECT_EQ(params.At(0), "Rect1");
    EXPECT_EQ(FHost.LiveBuffers(), 0);
  }
}

}  // namespace
