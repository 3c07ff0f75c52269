// zkTamrelSettings on the engine double: each switch is one setter of ICoreWebView2Settings,
// Settings3 or Settings4, called with exactly the value asked for; switches given before the
// browser is ready wait for it; unknown names and values are refused before anything is set; a
// runtime without Settings3 or Settings4 fails only the switches it lacks.
#include "host_output_fixture.h"

using namespace browsertest;

namespace {
// The list of names that follows every refusal for an unknown name or an empty text.
const char kKnown[] =
    "Known settings: devtools, contextmenu, shortcuts, autofill, passwords, statusbar, zoomkeys, dialogs";

// Every setter the switches reach.
const wchar_t* const kSetters[] = {
    L"put_AreDevToolsEnabled",       L"put_AreDefaultContextMenusEnabled", L"put_AreBrowserAcceleratorKeysEnabled",
    L"put_IsGeneralAutofillEnabled", L"put_IsPasswordAutosaveEnabled",     L"put_IsStatusBarEnabled",
    L"put_IsZoomControlEnabled",     L"put_AreDefaultScriptDialogsEnabled"};

// Each test drives zkTamrelSettings with a rectangle name and a switch text, then checks which
// setters the double recorded.
class Switches : public HostOutputTest {
 protected:
  // Returns the action's result: 1 when the text was accepted, 0 when it was refused.
  int32_t Settings(const std::wstring& name, const std::wstring& text) {
    return Exec("zkTamrelSettings", {name, text});
  }
  // The setter calls on webview 1, in order, as "setter value".
  std::vector<std::wstring> SetterCalls() {
    std::vector<std::wstring> out;
    // Keeps the engine's call order and drops every call that is not one of kSetters. The value is
    // the argument as the double records it, for example "0" for off.
    for (const TEngineCall& call : engine::CallsOf(1))
      for (const wchar_t* setter : kSetters)
        if (call.Name == setter) out.push_back(call.Name + L" " + call.Args);
    return out;
  }
};

struct TSwitchCase {
  const char* Label;
  std::wstring Text;
  // The single "setter value" entry the switch text must produce.
  std::wstring Call;
};
void PrintTo(const TSwitchCase& c, std::ostream* os) { *os << c.Label; }

class EachSwitch : public Switches, public ::testing::WithParamInterface<TSwitchCase> {};

// On a ready host a single switch must produce exactly one setter call and nothing else.
TEST_P(EachSwitch, CallsItsSetterWithTheValue) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  ASSERT_EQ(Settings(L"Rect1", GetParam().Text), 1) << LastError();
  EXPECT_EQ(SetterCalls(), std::vector<std::wstring>{GetParam().Call});
}

// Names and values match in any letter case, and blanks around the text are ignored. Switches are
// separated by ",", ";" or blanks. When one name is given twice, only the last value is set, and
// only once.
INSTANTIATE_TEST_SUITE_P(
    Names, EachSwitch,
    ::testing::Values(TSwitchCase{"DevToolsOff", L"devtools=off", L"put_AreDevToolsEnabled 0"},
                      TSwitchCase{"DevToolsOn", L"devtools=on", L"put_AreDevToolsEnabled 1"},
                      TSwitchCase{"ContextMenuOff", L"contextmenu=off", L"put_AreDefaultContextMenusEnabled 0"},
                      TSwitchCase{"ShortcutsOff", L"shortcuts=off", L"put_AreBrowserAcceleratorKeysEnabled 0"},
                      TSwitchCase{"AutofillOff", L"autofill=off", L"put_IsGeneralAutofillEnabled 0"},
                      TSwitchCase{"PasswordsOn", L"passwords=on", L"put_IsPasswordAutosaveEnabled 1"},
                      TSwitchCase{"StatusBarOff", L"statusbar=off", L"put_IsStatusBarEnabled 0"},
                      TSwitchCase{"ZoomKeysOff", L"zoomkeys=off", L"put_IsZoomControlEnabled 0"},
                      TSwitchCase{"DialogsOff", L"dialogs=off", L"put_AreDefaultScriptDialogsEnabled 0"},
                      TSwitchCase{"AnyLetterCase", L" DevTools=OFF ", L"put_AreDevToolsEnabled 0"},
                      TSwitchCase{"TheLastOfOneNameWins", L"dialogs=off; dialogs=on",
                                  L"put_AreDefaultScriptDialogsEnabled 1"}));

TEST_F(Switches, GivenBeforeReadinessTheyWaitAndAreSetWhenReady) {
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1"), 1);
  // Before readiness both calls still return 1, and nothing reaches the engine yet.
  ASSERT_EQ(Settings(L"Rect1", L"devtools=off, statusbar=off"), 1);
  ASSERT_EQ(Settings(L"Rect1", L"devtools=on dialogs=off"), 1);
  EXPECT_EQ(SetterCalls(), std::vector<std::wstring>{});
  ASSERT_TRUE(WaitReady(1));
  // The two calls merge: devtools=on from the second call replaces devtools=off from the first,
  // statusbar=off from the first call is kept, and dialogs=off is added.
  EXPECT_EQ(SetterCalls(), (std::vector<std::wstring>{L"put_AreDevToolsEnabled 1", L"put_IsStatusBarEnabled 0",
                                                      L"put_AreDefaultScriptDialogsEnabled 0"}));
  // Set before the page is loaded: the first navigation already has them.
  const std::vector<TEngineCall> calls = engine::CallsOf(1);
  // The setters come before the document-created script is added.
  EXPECT_LT(FindCall(calls, L"put_AreDefaultScriptDialogsEnabled"),
            FindCall(calls, L"AddScriptToExecuteOnDocumentCreated"));
  EXPECT_TRUE(LogHas("Settings of Rectangle \"Rect1\" applied now that its browser is ready."));
}

// Pending switches are discarded with the destroyed browser, so the recreated browser on Rect1
// gets no setter call.
TEST_F(Switches, TheyEndWithTheBrowser) {
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1"), 1);
  ASSERT_EQ(Settings(L"Rect1", L"devtools=off"), 1);
  ASSERT_EQ(Destroy(L"Rect1"), 1);
  ASSERT_EQ(Create(L"Rect1"), 1);
  ASSERT_TRUE(WaitReady(1));
  EXPECT_EQ(SetterCalls(), std::vector<std::wstring>{});
}

struct TRefusalCase {
  const char* Label;
  std::wstring Text;
  std::string Message;
};
void PrintTo(const TRefusalCase& c, std::ostream* os) { *os << c.Label; }

class RefusedText : public Switches, public ::testing::WithParamInterface<TRefusalCase> {};

TEST_P(RefusedText, SetsNothing) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  // The whole text is refused even when valid switches come before the bad one, as in the
  // "UnknownName" case.
  EXPECT_EQ(Settings(L"Rect1", GetParam().Text), 0);
  EXPECT_EQ(LastError(), GetParam().Message);
  EXPECT_EQ(SetterCalls(), std::vector<std::wstring>{});
}

// "devtools" with no "=" is reported as the empty value "". A text of only separators, " , ",
// counts as no setting given.
INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedText,
    ::testing::Values(TRefusalCase{"UnknownName", L"devtools=off, javascript=off",
                                   std::string("Unknown setting \"javascript\". ") + kKnown + "."},
                      TRefusalCase{"NoValue", L"devtools",
                                   "The setting devtools is on or off, not \"\": write devtools=on or devtools=off."},
                      TRefusalCase{"OtherValue", L"dialogs=no",
                                   "The setting dialogs is on or off, not \"no\": write dialogs=on or dialogs=off."},
                      TRefusalCase{"Nothing", L" , ",
                                   std::string("No setting given. ") + kKnown + ", each =on or =off."}));

struct TOlderRuntime {
  const char* Label;
  // Which of the two optional settings interfaces the double exposes.
  bool Settings3, Settings4;
  std::vector<std::wstring> Calls;
  std::string Message;
};
void PrintTo(const TOlderRuntime& c, std::ostream* os) { *os << c.Label; }

class OnAnOlderRuntime : public Switches, public ::testing::WithParamInterface<TOlderRuntime> {};

TEST_P(OnAnOlderRuntime, OnlyTheSwitchesItLacksFail) {
  // Set before ReadyHost, so the browser is created and made ready with the reduced interfaces.
  engine::Client().SetSettingsInterfaces(GetParam().Settings3, GetParam().Settings4);
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  // The result is 0 even though the switches whose interface exists are applied.
  EXPECT_EQ(Settings(L"Rect1", L"devtools=off, shortcuts=off, passwords=off, autofill=off, dialogs=off"), 0);
  EXPECT_EQ(LastError(), GetParam().Message);
  EXPECT_EQ(SetterCalls(), GetParam().Calls);
}

// Without Settings3 only devtools and dialogs are set. Without Settings4 shortcuts is set too,
// after them. The message names the lacking switches as "autofill, passwords", not in the text's
// order.
INSTANTIATE_TEST_SUITE_P(
    Runtimes, OnAnOlderRuntime,
    ::testing::Values(
        TOlderRuntime{"WithoutSettings3",
                      false,
                      false,
                      {L"put_AreDevToolsEnabled 0", L"put_AreDefaultScriptDialogsEnabled 0"},
                      "This WebView2 runtime cannot switch shortcuts (no ICoreWebView2Settings3): update it. This "
                      "WebView2 runtime cannot switch autofill, passwords (no ICoreWebView2Settings4): update it. The "
                      "other settings were applied."},
        TOlderRuntime{"WithoutSettings4",
                      true,
                      false,
                      {L"put_AreDevToolsEnabled 0", L"put_AreDefaultScriptDialogsEnabled 0",
                       L"put_AreBrowserAcceleratorKeysEnabled 0"},
                      "This WebView2 runtime cannot switch autofill, passwords (no ICoreWebView2Settings4): update "
                      "it. The other settings were applied."}));

TEST_F(Switches, ALackingInterfaceAtReadinessIsLogged) {
  engine::Client().SetSettingsInterfaces(true, false);
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1"), 1);
  // The action returns 1 before readiness. The lacking interface only shows at readiness, where it
  // is logged rather than returned.
  ASSERT_EQ(Settings(L"Rect1", L"autofill=off, devtools=off"), 1);
  ASSERT_TRUE(WaitReady(1));
  EXPECT_EQ(SetterCalls(), std::vector<std::wstring>{L"put_AreDevToolsEnabled 0"});
  EXPECT_TRUE(
      LogHas("Settings of Rectangle \"Rect1\" given before its browser was ready: This WebView2 runtime "
             "cannot switch autofill (no ICoreWebView2Settings4): update it. The other settings were "
             "applied."));
}

TEST_F(Switches, ARectangleWithoutABrowserFails) {
  // A rectangle name with no browser is refused before the text is looked at.
  EXPECT_EQ(Settings(L"Nobody", L"devtools=off"), 0);
  EXPECT_EQ(LastError(), "No WebView2 instance is attached to \"Nobody\".");
}

}  // namespace
