// The six browser events on their way to the host: the log line, "[WebEventName]",
// "[WebEventData]", the configured event variable, and the action script of the configured event.
#include <functional>
#include "host_output_fixture.h"

using namespace browsertest;

namespace {
// Each case fires one event on webview 1: Name and Details are the values expected in
// [WebEventName] and [WebEventData], and Details is also what the log line carries after "Browser
// event: Name | ".
struct TEventCase {
  const char* Label;
  std::function<void(TEngineClient&)> Fire;  // sets the page state and fires on webview 1
  std::string Name;                          // as forwarded
  std::string Details;
};
// Gives each parameter a readable name in test output, since the std::function member has nothing
// printable.
void PrintTo(const TEventCase& c, std::ostream* os) { *os << c.Label; }

class BrowserEvent : public HostOutputTest, public ::testing::WithParamInterface<TEventCase> {};

// A query and a fragment; the NavigationCompleted case expects this URL unchanged after "URL=".
const wchar_t kLongUrl[] = L"https://done.example/path?q=1&r=two#frag";
}  // namespace

TEST_P(BrowserEvent, IsLoggedAndWrittenToItsVariables) {
  const TEventCase& c = GetParam();
  ReadyHost();
  // What the browser does after a failure is the recovery's matter (recovery_test.cpp).
  if (c.Name == "ProcessFailed") {
    // With recovery off, the test expects only the event's own three variable writes and no
    // further host output after a process failure.
    ASSERT_EQ(Exec("zkTamrelRecovery", {L"Rect1", L"off"}), 1);
  }
  // Configured for another event: the variable still receives every event, the script does not run.
  const std::string other = c.Name == "ProcessFailed" ? "SourceChanged" : "ProcessFailed";
  // The variable name is padded with spaces and a tab, yet the expected output writes
  // "[EventDetails]", so the name is trimmed. OtherScript must never appear, because the
  // configured event differs from the fired one.
  ASSERT_EQ(OnEvent(L"Rect1", testhost::Widen(other), L"  [EventDetails]\t", L"OtherScript"), 1);
  // Both marks are taken after configuration, so only what the event itself produces is compared.
  const size_t mark = Mark();
  const size_t logMark = LogTexts().size();

  c.Fire(Engine());
  // Events reach the host through posted messages, so nothing is written until they are drained.
  DrainPostedMessages();

  // The order is fixed: the two standard variables first, then the configured one, and no "run"
  // line.
  EXPECT_EQ(HostOutput(mark),
            (std::vector<std::string>{"set [WebEventName]=" + c.Name, "set [WebEventData]=" + c.Details,
                                      "set [EventDetails]=" + c.Details}));
  // Exactly one log line per event.
  EXPECT_EQ(LogSince(logMark), std::vector<std::string>{"Browser event: " + c.Name + " | " + c.Details});
}

INSTANTIATE_TEST_SUITE_P(
    Events, BrowserEvent,
    ::testing::Values(
        TEventCase{"NavigationStarting",
                   [](TEngineClient& e) { e.FireNavigationStarting(1, L"https://start.example/a?b=1"); },
                   "NavigationStarting", "https://start.example/a?b=1"},
        TEventCase{"NavigationStartingWithoutUri", [](TEngineClient& e) { e.FireNavigationStarting(1, nullptr); },
                   "NavigationStarting", ""},
        TEventCase{"NavigationCompleted",
                   [](TEngineClient& e) {
                     e.SetSource(1, kLongUrl);
                     e.FireNavigationCompleted(1, true, 0);
                   },
                   "NavigationCompleted",
                   "Success=True; WebErrorStatus=0; URL=https://done.example/path?q=1&r=two#frag"},
        TEventCase{"NavigationFailedOnBlankPage",
                   [](TEngineClient& e) {
                     // "About:Blank" in mixed case is still reported as an empty URL, as are
                     // "about:blank" and "ABOUT:BLANK" below.
                     e.SetSource(1, L"About:Blank");
                     e.FireNavigationCompleted(1, false, 12);
                   },
                   "NavigationCompleted", "Success=False; WebErrorStatus=12; URL="},
        TEventCase{"ContentLoadingWithA64BitId",
                   [](TEngineClient& e) {
                     e.SetSource(1, L"https://load.example/");
                     // The 64-bit id is printed unsigned: 0xFFFFFFFFFFFFFFFE gives
                     // 18446744073709551614, not a negative number.
                     e.FireContentLoading(1, true, 0xFFFFFFFFFFFFFFFEull);
                   },
                   "ContentLoading", "IsErrorPage=True; NavigationID=18446744073709551614; URL=https://load.example/"},
        TEventCase{"ContentLoadingAboveThirtyTwoBits",
                   [](TEngineClient& e) {
                     e.SetSource(1, L"about:blank");
                     // 0x100000001 gives 4294967297, so the id is not cut to its low 32 bits
                     // (which would give 1).
                     e.FireContentLoading(1, false, 0x100000001ull);
                   },
                   "ContentLoading", "IsErrorPage=False; NavigationID=4294967297; URL="},
        TEventCase{"TitleChanged",
                   [](TEngineClient& e) {
                     // The title holds " | ", the log's own separator; it is passed on verbatim,
                     // not escaped.
                     e.SetTitle(1, L"Quarterly report | 2024");
                     e.FireDocumentTitleChanged(1);
                   },
                   "TitleChanged", "Quarterly report | 2024"},
        TEventCase{"TitleChangedToNothing", [](TEngineClient& e) { e.FireDocumentTitleChanged(1); }, "TitleChanged",
                   ""},
        TEventCase{"SourceChanged",
                   [](TEngineClient& e) {
                     e.SetSource(1, L"file:///C:/site/index.html");
                     e.FireSourceChanged(1, true);
                   },
                   "SourceChanged", "IsNewDocument=True; URL=file:///C:/site/index.html"},
        TEventCase{"SourceChangedToBlank",
                   [](TEngineClient& e) {
                     e.SetSource(1, L"ABOUT:BLANK");
                     e.FireSourceChanged(1, false);
                   },
                   "SourceChanged", "IsNewDocument=False; URL="},
        TEventCase{"ProcessFailed",
                   [](TEngineClient& e) {
                     // A fragment after about:blank keeps the URL, so only the bare blank address
                     // is emptied.
                     e.SetSource(1, L"about:blank#not-blank");
                     // Without a reason or exit code, both are reported as 0.
                     e.FireProcessFailed(1, 2);
                   },
                   "ProcessFailed", "ProcessFailedKind=2; URL=about:blank#not-blank; Reason=0; ExitCode=0"},
        TEventCase{"ProcessFailedWithReasonAndExitCode",
                   [](TEngineClient& e) {
                     e.SetSource(1, L"https://crash.example/");
                     // The exit code is printed as a signed number.
                     e.FireProcessFailed(1, 1, 3, -1073741819);
                   },
                   "ProcessFailed", "ProcessFailedKind=1; URL=https://crash.example/; Reason=3; ExitCode=-1073741819"},
        TEventCase{"GotFocus", [](TEngineClient& e) { e.FireController(1, engineControllerGotFocus); }, "GotFocus", ""},
        TEventCase{"LostFocus", [](TEngineClient& e) { e.FireController(1, engineControllerLostFocus); }, "LostFocus",
                   ""}),
    [](const ::testing::TestParamInfo<TEventCase>& info) { return std::string(info.param.Label); });

TEST_F(HostOutputTest, EventsOfAnUnconfiguredHostStillReachTheHost) {
  // With no OnEvent settings, only the two standard variables are written, and no script runs.
  ReadyHost();
  const size_t mark = Mark();
  Engine().SetSource(1, L"https://plain.example/");
  Engine().FireSourceChanged(1, true);
  DrainPostedMessages();
  EXPECT_EQ(HostOutput(mark),
            (std::vector<std::string>{"set [WebEventName]=SourceChanged",
                                      "set [WebEventData]=IsNewDocument=True; URL=https://plain.example/"}));
  EXPECT_TRUE(LogHas("Browser event: SourceChanged | IsNewDocument=True; URL=https://plain.example/"));
}

TEST_F(HostOutputTest, OnlyTheConfiguredEventRunsItsScriptAfterTheVariablesAreSet) {
  ReadyHost();
  // The event name is given in lower case, yet TitleChanged runs the script, so the match ignores
  // case.
  ASSERT_EQ(OnEvent(L"Rect1", L"titlechanged", L"[Ev]", L"TitleScript"), 1);
  std::vector<std::string> seenByScript;
  // The values are captured when the script runs, which shows that all three variables are already
  // set at that moment.
  FHost->OnRunScript = [&](const std::string&) {
    seenByScript = {FHost->Var("[WebEventName]"), FHost->Var("[WebEventData]"), FHost->Var("[Ev]")};
  };
  const size_t mark = Mark();
  // The title is set before the events fire, so TitleChanged's data, and therefore [Ev], read
  // "Now" when the script runs.
  Engine().SetTitle(1, L"Now");
  Engine().FireNavigationStarting(1, L"https://a.example/");
  Engine().FireNavigationCompleted(1, true);
  Engine().FireContentLoading(1, false, 1);
  Engine().FireDocumentTitleChanged(1);
  Engine().FireSourceChanged(1, false);
  Engine().FireProcessFailed(1, 0);
  DrainPostedMessages();

  std::vector<std::string> runs;
  // Picks out only the script runs from the mixed host output.
  for (const std::string& out : HostOutput(mark))
    if (out.rfind("run ", 0) == 0) runs.push_back(out);
  EXPECT_EQ(runs, std::vector<std::string>{"run TitleScript"});
  EXPECT_EQ(seenByScript, (std::vector<std::string>{"TitleChanged", "Now", "Now"}));
  // The event variable was written for each of the six events.
  EXPECT_EQ(FHost->SetsOf("[Ev]").size(), 6u);
}

TEST_F(HostOutputTest, EventsGoToTheSettingsOfTheirOwnHost) {
  // Two hosts on webviews 1 and 2, each with its own variable and script.
  ReadyHost(L"Left", 1);
  ReadyHost(L"Right", 2);
  ASSERT_EQ(OnEvent(L"Left", L"TitleChanged", L"[LeftEv]", L"LeftScript"), 1);
  ASSERT_EQ(OnEvent(L"Right", L"TitleChanged", L"[RightEv]", L"RightScript"), 1);
  // The title is set before the mark, so only the event's own effects are compared.
  Engine().SetTitle(2, L"Right title");
  const size_t mark = Mark();
  Engine().FireDocumentTitleChanged(2);
  DrainPostedMessages();
  // Only Right's variable and script appear; Left's settings are untouched by an event on webview
  // 2.
  EXPECT_EQ(HostOutput(mark),
            (std::vector<std::string>{"set [WebEventName]=TitleChanged", "set [WebEventData]=Right title",
                                      "set [RightEv]=Right title", "run RightScript"}));
}
