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
std::vector<catalogue::Entry> CatalogueActions() {
  std::vector<catalogue::Entry> entries;
  std::string error;
  EXPECT_TRUE(catalogue::ReadCheckedIn(entries, error)) << error;
  entries.erase(std::remove_if(entries.begin(), entries.end(), [](const catalogue::Entry& e) { return e.id == 0; }),
                entries.end());
  return entries;
}

// Where the dialog and the catalogue file disagree, the file may be out of date.
std::string StaleHint() {
  return "the dialog differs from " + catalogue::CheckedInPath() +
         "; after a deliberate change of the action table, write the file again with " + catalogue::kRegenerate;
}

// What one dialog looked like while it was open.
struct Seen {
  std::wstring caption;
  SIZE client = {};
  std::vector<Field> fields;
  std::vector<Control> ok, cancel;
  std::vector<HWND> tabOrder;
  std::vector<HWND> expectedTabOrder;
  HWND focus = nullptr;
  std::vector<std::vector<std::wstring>> comboItems;
  bool dialogDefaultIsOk = false;
  bool okIsDefaultButton = false;
  std::wstring pickerHint;
};

struct HintSearch {
  HWND dialog, picker;
  std::wstring text;
};

BOOL CALLBACK ReadHint(HWND w, LPARAM p) {
  auto& s = *reinterpret_cast<HintSearch*>(p);
  if (GetWindow(w, GW_OWNER) != s.dialog || ClassOf(w) != L"tooltips_class32") return TRUE;
  wchar_t buffer[256] = {};
  TOOLINFOW tool = {};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = s.dialog;
  tool.uId = reinterpret_cast<UINT_PTR>(s.picker);
  tool.lpszText = buffer;
  SendMessageW(w, TTM_GETTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  s.text = buffer;
  return s.text.empty();
}

// The hint lives in a tooltip window that the dialog owns.
std::wstring PickerHint(HWND dialog, HWND picker) {
  HintSearch search{dialog, picker, L""};
  EnumThreadWindows(GetCurrentThreadId(), ReadHint, reinterpret_cast<LPARAM>(&search));
  return search.text;
}

Seen OpenAndCancel(testhost::TestHost& host, int id, int parameters) {
  std::vector<const char*> values(static_cast<size_t>(parameters), "");
  ParamArray params(host, values);
  Seen seen;
  bool shown = false;
  EditWithDialog(
      host, id, params.data(), params.high(),
      [&](HWND dialog) {
        seen.caption = TextOf(dialog);
        seen.client = ClientSize(dialog);
        seen.fields = Fields(dialog);
        seen.tabOrder = TabOrder(dialog);
        seen.focus = GetFocus();
        for (const Field& f : seen.fields) {
          seen.expectedTabOrder.push_back(f.input.hwnd);
          if (f.picker.hwnd) seen.expectedTabOrder.push_back(f.picker.hwnd);
          seen.comboItems.push_back(f.input.cls == L"ComboBox" ? ComboItems(f.input.hwnd)
                                                               : std::vector<std::wstring>());
        }
        HWND ok = Button(dialog, L"OK"), cancel = Button(dialog, L"Cancel");
        seen.expectedTabOrder.push_back(ok);
        seen.expectedTabOrder.push_back(cancel);
        if (ok) seen.ok.push_back(Describe(dialog, ok));
        if (cancel) seen.cancel.push_back(Describe(dialog, cancel));
        const LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
        seen.dialogDefaultIsOk = HIWORD(def) == DC_HASDEFID && LOWORD(def) == IDOK;
        seen.okIsDefaultButton = ok && (GetWindowLongW(ok, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
        if (!seen.fields.empty() && seen.fields[0].picker.hwnd)
          seen.pickerHint = PickerHint(dialog, seen.fields[0].picker.hwnd);
        Click(cancel);
      },
      &shown);
  EXPECT_TRUE(shown) << "no dialog for id " << id;
  return seen;
}

class EditorDialog : public ::testing::Test {
 protected:
  void SetUp() override { host_.Start(); }
  testhost::ScopedLocalAppData appData_;
  testhost::TestHost host_;
};

TEST_F(EditorDialog, EveryActionShowsItsTitleFieldsAndLayout) {
  const std::vector<catalogue::Entry> actions = CatalogueActions();
  int editors = 0;
  for (const catalogue::Entry& action : actions) {
    if (!action.hasEditor) continue;
    ++editors;
    SCOPED_TRACE("id " + std::to_string(action.id) + " " + action.name + ": " + StaleHint());
    const Seen seen = OpenAndCancel(host_, action.id, action.count);

    EXPECT_EQ(seen.caption, L"tamrelDesk - " + testhost::Widen(action.editorTitle) + L" Properties");
    EXPECT_EQ(seen.client.cx, 664);
    ASSERT_EQ(seen.fields.size(), action.parameters.size());
    // An action on a browser names its Rectangle first, with the object picker.
    ASSERT_FALSE(action.parameters.empty());
    ASSERT_TRUE(action.parameters[0].hasField);
    EXPECT_EQ(action.parameters[0].field.kind, "object");
    EXPECT_EQ(action.parameters[0].field.caption, "Rectangle object name");
    int y = 18;
    for (size_t i = 0; i < action.parameters.size(); ++i) {
      SCOPED_TRACE("field " + std::to_string(i));
      ASSERT_TRUE(action.parameters[i].hasField);
      const catalogue::Field& want = action.parameters[i].field;
      const Field& got = seen.fields[i];
      EXPECT_EQ(got.label.text, testhost::Widen(want.caption));
      EXPECT_EQ(got.label.Left(), 18);
      EXPECT_EQ(got.label.Top(), y);
      EXPECT_EQ(got.label.Width(), 626);
      EXPECT_EQ(got.input.Left(), 18);
      EXPECT_EQ(got.input.Top(), y + 22);
      if (want.kind == "object") {
        EXPECT_EQ(got.input.cls, L"Edit");
        EXPECT_EQ(got.input.Width(), 570);
        EXPECT_EQ(got.input.Height(), 25);
        EXPECT_EQ(got.picker.text, L"...");
        EXPECT_EQ(got.picker.Left(), 18 + 570 + 6);
        EXPECT_EQ(got.picker.Top(), y + 22);
        EXPECT_EQ(got.picker.Width(), 48);
        EXPECT_EQ(got.picker.Height(), 25);
      } else if (want.kind == "text") {
        EXPECT_EQ(got.input.cls, L"Edit");
        EXPECT_FALSE(got.input.style & ES_MULTILINE);
        EXPECT_EQ(got.input.Width(), 628);
        EXPECT_EQ(got.input.Height(), 25);
        EXPECT_FALSE(got.picker.hwnd);
      } else if (want.kind == "memo") {
        EXPECT_EQ(got.input.cls, L"Edit");
        EXPECT_TRUE(got.input.style & ES_MULTILINE);
        EXPECT_TRUE(got.input.style & WS_HSCROLL);
        EXPECT_TRUE(got.input.style & WS_VSCROLL);
        EXPECT_TRUE(got.input.style & ES_AUTOHSCROLL) << "a memo does not wrap its lines";
        EXPECT_EQ(got.input.Width(), 628);
        EXPECT_EQ(got.input.Height(), want.height);
      } else {
        ASSERT_EQ(want.kind, "combo");
        EXPECT_EQ(got.input.cls, L"ComboBox");
        EXPECT_EQ(got.input.style & 0x3, CBS_DROPDOWNLIST);
        EXPECT_EQ(got.input.Width(), 628);
        // It lists the words the action accepts, in their order.
        EXPECT_FALSE(want.choices.empty());
        std::vector<std::wstring> choices;
        for (const std::string& word : want.choices) choices.push_back(testhost::Widen(word));
        EXPECT_EQ(seen.comboItems[i], choices);
      }
      y += want.height + 35;
    }
    ASSERT_EQ(seen.ok.size(), 1u);
    ASSERT_EQ(seen.cancel.size(), 1u);
    EXPECT_EQ(seen.ok[0].box.left, 456);
    EXPECT_EQ(seen.ok[0].box.top, y + 5);
    EXPECT_EQ(seen.ok[0].Width(), 92);
    EXPECT_EQ(seen.ok[0].Height(), 28);
    EXPECT_EQ(seen.cancel[0].box.left, 556);
    EXPECT_EQ(seen.cancel[0].box.top, y + 5);
    EXPECT_EQ(seen.cancel[0].Width(), 92);
    EXPECT_EQ(seen.cancel[0].Height(), 28);
    EXPECT_EQ(seen.client.cy, y + 48);
    EXPECT_EQ(seen.tabOrder, seen.expectedTabOrder);
    EXPECT_EQ(seen.focus, seen.fields[0].input.hwnd) << "the object edit has the focus first";
    EXPECT_TRUE(seen.dialogDefaultIsOk);
    EXPECT_TRUE(seen.okIsDefaultButton);
    EXPECT_EQ(seen.pickerHint, L"Select an object from the publication");
  }
  EXPECT_GT(editors, 0);
}

// The sizes worked out by hand: one object field gives 129; a one-line field adds 63 and a
// memo of 190 adds 225.
TEST_F(EditorDialog, ClientHeightsMatchTheWorkedSizes) {
  const struct {
    int id, parameters, clientHeight;
  } cases[] = {{5, 1, 129}, {2, 2, 129 + 63}, {18, 3, 129 + 63 + 63}, {3, 2, 129 + 225}, {23, 4, 129 + 63 + 225 + 63}};
  for (const auto& c : cases) {
    SCOPED_TRACE("id " + std::to_string(c.id));
    const Seen seen = OpenAndCancel(host_, c.id, c.parameters);
    EXPECT_EQ(seen.client.cy, c.clientHeight);
    ASSERT_FALSE(seen.fields.empty());
    EXPECT_EQ(seen.fields[0].label.Top(), 18);
    EXPECT_EQ(seen.fields[0].input.Top(), 40);
    EXPECT_EQ(seen.fields[0].picker.Top(), 40);
    ASSERT_EQ(seen.ok.size(), 1u);
    EXPECT_EQ(seen.ok[0].Top(), c.clientHeight - 43);
  }
}

TEST_F(EditorDialog, IdsWithoutAnEditorReturnFalseAndShowNothing) {
  std::vector<int32_t> ids = {0, 99, -1};  // a group header's id, and ids no action has
  for (const catalogue::Entry& action : CatalogueActions())
    if (!action.hasEditor) ids.push_back(action.id);
  for (int id : ids) {
    SCOPED_TRACE("id " + std::to_string(id));
    ParamArray params(host_, {"Rect1", "x"});
    char* before0 = params.raw(0);
    bool shown = true;
    WindowCreationCounter created;
    EXPECT_FALSE(EditWithDialog(
        host_, id, params.data(), params.high(), [](HWND) {}, &shown));
    EXPECT_FALSE(shown);
    EXPECT_EQ(created.count(), 0);
    EXPECT_EQ(params.raw(0), before0);
    EXPECT_EQ(params.at(0), "Rect1");
    EXPECT_EQ(host_.LiveBuffers(), 0);
  }
}

}  // namespace
