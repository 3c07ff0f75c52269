// What the dialog shows from the host's parameter buffers and what it writes back: typed
// text, combo choices, the "..." picker, and the ways of closing it.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "editor_driver.h"
#include "toolhost/test_env.h"

using namespace editortest;
using testhost::Ansi;

namespace {

class EditorValues : public ::testing::Test {
 protected:
  void SetUp() override { FHost.Start(); }
  testhost::TScopedLocalAppData FAppData;
  testhost::TTestHost FHost;
};

// In field order: a combo's current selection, or any other input's window text.
std::vector<std::wstring> ShownValues(HWND dialog) {
  std::vector<std::wstring> values;
  for (const TField& f : Fields(dialog))
    values.push_back(f.Input.Cls == L"ComboBox" ? ComboSelection(f.Input.Hwnd) : TextOf(f.Input.Hwnd));
  return values;
}

TEST_F(EditorValues, InitialValuesComeFromTheHostArray) {
  // The ANSI code-page bytes of "café", which the dialog must convert for display.
  const std::string cafe = Ansi(L"caf\u00e9");
  // Missing or null entries show as empty. A combo matches its value regardless of letter case and
  // shows the list's own spelling, and an unknown or empty value opens on the first choice; ANSI
  // text shows as the same characters.
  const struct {
    const char* Name;
    int Id;
    std::vector<const char*> Params;
    std::vector<std::wstring> Shown;
  } cases[] = {
      {"all entries", 4, {"Rect1", "return 1+1;", "[r]"}, {L"Rect1", L"return 1+1;", L"[r]"}},
      {"array shorter than the fields", 4, {"Rect1"}, {L"Rect1", L"", L""}},
      {"empty array", 2, {}, {L"", L""}},
      {"null entries", 4, {nullptr, "x", nullptr}, {L"", L"x", L""}},
      {"ANSI text", 2, {cafe.c_str(), "http://a/?q=1"}, {L"caf\u00e9", L"http://a/?q=1"}},
      {"combo value in other letter case", 8, {"R", "titlechanged", "[v]", "s"}, {L"R", L"TitleChanged", L"[v]", L"s"}},
      {"unknown combo value opens on the first choice", 9, {"R", "NOSUCH", "[v]"}, {L"R", L"URL", L"[v]"}},
      {"empty combo value opens on the first choice", 16, {"R", ""}, {L"R", L"BACK"}},
      {"memo with line breaks", 3, {"R", "<p>\r\nline</p>"}, {L"R", L"<p>\r\nline</p>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TParamArray params(FHost, c.Params);
    std::vector<std::wstring> shown;
    // Escape closes the dialog, so each call returns false; only what was shown is compared.
    EXPECT_FALSE(EditWithDialog(FHost, c.Id, params.Data(), params.High(), [&](HWND dialog) {
      shown = ShownValues(dialog);
      PressKey(dialog, VK_ESCAPE);
    }));
    EXPECT_EQ(shown, c.Shown);
  }
}

TEST_F(EditorValues, OkWritesEveryEntryThroughNewBuffersAndFreesTheOldOnes) {
  // Entry 2 starts null, so write-back must also fill an entry that the host never set.
  TParamArray params(FHost, {"Rect1", "navigationcompleted", nullptr, "old script"});
  // The raw pointers, kept to check which old buffers the plug-in freed.
  const std::vector<char*> before = {params.Raw(0), params.Raw(1), params.Raw(2), params.Raw(3)};
  EXPECT_TRUE(EditWithDialog(FHost, 8, params.Data(), params.High(), [](HWND dialog) {
    const std::vector<TField> fields = Fields(dialog);
    Type(fields[2].Input.Hwnd, L"[Details]");
    Type(fields[3].Input.Hwnd, L"SetVar \"[x]\" \"1\"");
    Click(Button(dialog, L"OK"));
  }));
  EXPECT_EQ(params.At(0), "Rect1");
  EXPECT_EQ(params.At(1), "NavigationCompleted") << "the choice is written as the list writes it";
  EXPECT_EQ(params.At(2), "[Details]");
  EXPECT_EQ(params.At(3), "SetVar \"[x]\" \"1\"");
  for (size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(i);
    // A null entry has no old buffer to free.
    if (before[i]) {
      EXPECT_TRUE(FHost.FreedByPlugin(before[i])) << "the old buffer is released";
    }
  }
  EXPECT_EQ(FHost.LiveBuffers(), 4) << "four new plug-in buffers, even for unchanged values, now the host's";
}

// A buffer that cannot be allocated, whichever of the four it is, leaves the host's array as it
// was: same buffers, none of them freed, no new buffer left behind, and "not confirmed".
TEST_F(EditorValues, FailedAllocationDuringWriteBackLeavesTheArrayUntouched) {
  // failing runs from 1 to 4, one failure for each of the four buffers that write-back allocates;
  // it is armed only after the array is built.
  for (int failing = 1; failing <= 4; ++failing) {
    SCOPED_TRACE(failing);
    TParamArray params(FHost, {"Rect1", "navigationcompleted", nullptr, "old script"});
    const std::vector<char*> before = {params.Raw(0), params.Raw(1), params.Raw(2), params.Raw(3)};
    const int liveBefore = FHost.LiveBuffers();
    FHost.FailNthAllocation(failing);
    EXPECT_FALSE(EditWithDialog(FHost, 8, params.Data(), params.High(), [](HWND dialog) {
      const std::vector<TField> fields = Fields(dialog);
      Type(fields[2].Input.Hwnd, L"[Details]");
      Type(fields[3].Input.Hwnd, L"new script");
      Click(Button(dialog, L"OK"));
    }));
    // Disarmed so that the next round's array is built without a pending failure.
    FHost.FailNthAllocation(0);
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(params.Raw(i), before[i]) << "entry " << i;
      if (before[i]) {
        EXPECT_FALSE(FHost.FreedByPlugin(before[i])) << "entry " << i;
      }
    }
    // Compared as text too: entry 1 keeps its lower-case spelling, whereas a successful OK would
    // write "NavigationCompleted".
    EXPECT_EQ(params.At(1), "navigationcompleted");
    EXPECT_EQ(params.At(3), "old script");
    EXPECT_EQ(FHost.LiveBuffers(), liveBefore) << "the new buffers made before the failure are released";
  }
}

TEST_F(EditorValues, ShortArrayWritesOnlyTheEntriesItHas) {
  // One entry for an action with at least two fields: only entry 0 can be written, so "box" has
  // nowhere to go and one live buffer remains.
  TParamArray params(FHost, {"Rect1"});
  EXPECT_TRUE(EditWithDialog(FHost, 21, params.Data(), params.High(), [](HWND dialog) {
    const std::vector<TField> fields = Fields(dialog);
    Type(fields[0].Input.Hwnd, L"Grid");
    Type(fields[1].Input.Hwnd, L"box");
    // Enter in a one-line field confirms, just as OK does.
    PressKey(dialog, VK_RETURN);
  }));
  EXPECT_EQ(params.At(0), "Grid");
  EXPECT_EQ(FHost.LiveBuffers(), 1);
}

TEST_F(EditorValues, TextRoundTripsThroughTheAnsiCodePage) {
  // Ansi gives the bytes in the ANSI code page; OK without any typing must write back the very
  // same bytes.
  const std::string original = Ansi(L"na\u00efve \u00a3");
  TParamArray params(FHost, {"R", original.c_str()});
  std::wstring shown;
  EXPECT_TRUE(EditWithDialog(FHost, 2, params.Data(), params.High(), [&](HWND dialog) {
    shown = TextOf(Fields(dialog)[1].Input.Hwnd);
    Click(Button(dialog, L"OK"));
  }));
  EXPECT_EQ(shown, L"na\u00efve \u00a3");
  EXPECT_EQ(params.At(1), original);
}

// Enter in a memo is a line break (the key and the character a keyboard delivers); Enter in
// a one-line edit confirms the dialog.
TEST_F(EditorValues, EnterInAMemoStartsANewLineAndEnterElsewhereConfirms) {
  TParamArray params(FHost, {"R", ""});
  EXPECT_TRUE(EditWithDialog(FHost, 7, params.Data(), params.High(), [](HWND dialog) {
    const std::vector<TField> fields = Fields(dialog);
    HWND memo = fields[1].Input.Hwnd;
    Type(memo, L"one");
    // The key-down and then the character are posted, as a keyboard delivers them. Posted messages
    // are handled in the order they were posted, so the memo holds both lines before the Enter on
    // field 0 confirms.
    PostMessageW(memo, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(memo, WM_CHAR, L'\r', 1);
    for (wchar_t ch : std::wstring(L"two")) PostMessageW(memo, WM_CHAR, ch, 1);
    PostMessageW(fields[0].Input.Hwnd, WM_KEYDOWN, VK_RETURN, 1);
  }));
  // The memo's line break is written back as \r\n.
  EXPECT_EQ(params.At(1), "one\r\ntwo");
}

TEST_F(EditorValues, CancelEscapeAndTheCloseBoxChangeNothing) {
  // Each way closes after both fields were typed into; none may write, free or allocate anything.
  const struct {
    const char* Name;
    std::function<void(HWND)> Close;
  } ways[] = {
      {"Cancel", [](HWND d) { Click(Button(d, L"Cancel")); }},
      {"Escape", [](HWND d) { PressKey(d, VK_ESCAPE); }},
      {"Escape in a memo",
       [](HWND d) {
         // Focus in a multi-line edit must not keep Escape from cancelling.
         SetFocus(Fields(d)[1].Input.Hwnd);
         PressKey(d, VK_ESCAPE);
       }},
      {"close box", [](HWND d) { CloseBox(d); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.Name);
    // A null entry is included, so cancelling must also leave null entries as they are.
    TParamArray params(FHost, {"Rect1", "<b>old</b>", nullptr});
    const std::vector<char*> before = {params.Raw(0), params.Raw(1), params.Raw(2)};
    const int freesBefore = FHost.PluginFrees();
    bool shown = false;
    EXPECT_FALSE(EditWithDialog(
        FHost, 4, params.Data(), params.High(),
        [&](HWND dialog) {
          const std::vector<TField> fields = Fields(dialog);
          Type(fields[0].Input.Hwnd, L"Other");
          Type(fields[1].Input.Hwnd, L"changed");
          way.Close(dialog);
        },
        &shown));
    EXPECT_TRUE(shown);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(params.Raw(i), before[i]);
    EXPECT_EQ(params.At(0), "Rect1");
    EXPECT_EQ(params.At(1), "<b>old</b>");
    EXPECT_EQ(FHost.PluginFrees() - freesBefore, 0);
    EXPECT_EQ(FHost.LiveBuffers(), 0);
  }
}

// The "..." button hands the edit's text to the host (interface code 8) and takes the
// host's answer only when it says yes and gives a buffer; the buffer is released each time.
TEST_F(EditorValues, PickerAsksTheHostAndReleasesItsBuffer) {
  const struct {
    // Answer is what the callback returns; a Replacement holding a name replaces the handed buffer
    // with a new host buffer that holds it.
    const char* Name;
    bool Answer;
    const char* Replacement;  // nullptr: the host leaves the buffer; "<null>": sets it to null
    std::wstring Expected;
  } cases[] = {
      {"chosen object", true, "Rectangle2", L"Rectangle2"},
      {"same buffer answered yes", true, nullptr, L"Typed"},
      {"host says no", false, "Rectangle2", L"Typed"},
      {"yes without a buffer", true, "<null>", L"Typed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TParamArray params(FHost, {"Rect1", "x"});
    std::vector<std::string> handedIn;
    bool handedPluginBuffer = false;
    // Code 8 is the only code the picker may use. The text handed in is recorded, and
    // handedPluginBuffer is true when exactly one plug-in buffer is live during the call, the one
    // holding the edit's text.
    FHost.OnInterfaceAccess = [&](int32_t code, char** buffer) {
      EXPECT_EQ(code, 8);
      handedIn.push_back(*buffer ? *buffer : "<null>");
      handedPluginBuffer = FHost.LiveBuffers() == 1;
      if (c.Replacement && std::string(c.Replacement) == "<null>") {
        FHost.FreeHostBuffer(*buffer);
      } else if (c.Replacement) {
        FHost.FreeHostBuffer(*buffer);
        *buffer = testhost::TTestHost::HostBuffer(c.Replacement);
      }
      return c.Answer;
    };
    std::wstring after;
    EXPECT_TRUE(EditWithDialog(FHost, 1, params.Data(), params.High(), [&](HWND dialog) {
      const TField object = Fields(dialog)[0];
      Type(object.Input.Hwnd, L"Typed");
      Click(object.Picker.Hwnd);
      after = TextOf(object.Input.Hwnd);
      Click(Button(dialog, L"OK"));
    }));
    // One call per click, with the text typed just before it.
    EXPECT_EQ(handedIn, std::vector<std::string>{"Typed"});
    EXPECT_TRUE(handedPluginBuffer);
    EXPECT_EQ(after, c.Expected);
    EXPECT_EQ(params.At(0), Ansi(c.Expected)) << "OK writes the picked name";
    EXPECT_EQ(FHost.LiveBuffers(), 2) << "only the two written-back entries remain";
    // The callback and the call log are reset so that the next case starts clean.
    FHost.OnInterfaceAccess = nullptr;
    FHost.Calls.clear();
  }
}

TEST_F(EditorValues, PickerDoesNothingWithoutTheInterfaceCallback) {
  testhost::TTestHost host;  // a fresh plug-in that never got the interface-access callback
  // Only registered; nothing gives this host's plug-in the interface callback, so the picker has
  // no one to ask.
  host.Register();
  TParamArray params(host, {"Rect1"});
  std::wstring after;
  EXPECT_TRUE(EditWithDialog(host, 5, params.Data(), params.High(), [&](HWND dialog) {
    const TField object = Fields(dialog)[0];
    Click(object.Picker.Hwnd);
    after = TextOf(object.Input.Hwnd);
    Click(Button(dialog, L"OK"));
  }));
  // Clicking the picker leaves the edit's text as the array gave it.
  EXPECT_EQ(after, L"Rect1");
  EXPECT_TRUE(host.CallsOf(testhost::TCallKind::InterfaceAccess).empty());
  EXPECT_EQ(params.At(0), "Rect1");
}

}  // namespace
