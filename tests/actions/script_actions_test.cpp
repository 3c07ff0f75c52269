// Actions 4, 6, 7, 8, 19 and 20: running JavaScript with its result in a host variable,
// posting to the page, and configuring where page messages, events and console output go.
#include "host_output_fixture.h"

using namespace browsertest;

namespace {
// The texts of the ExecuteScript calls webview 1 received.
std::vector<std::wstring> ScriptsRun() { return engine::Client().ArgsOf(L"ExecuteScript", 1); }
}  // namespace

// ---- ExecuteJS ---------------------------------------------------------------------------------

namespace {
struct TResultCase {
  const char* Label;
  HRESULT Hr;
  const wchar_t* TJson;  // as the engine delivers it
  std::string Written;
};
void PrintTo(const TResultCase& c, std::ostream* os) { *os << c.Label; }
class ScriptResult : public HostOutputTest, public ::testing::WithParamInterface<TResultCase> {};
}  // namespace

TEST_P(ScriptResult, IsWrittenToTheTrimmedResultVariable) {
  const TResultCase& c = GetParam();
  ReadyHost();
  Engine().SetScriptResult(c.Hr, c.TJson);
  // Both marks are taken after the host is ready and the result is configured, so only what this
  // one ExecJS call causes is compared.
  const size_t mark = Mark();
  const size_t logMark = LogTexts().size();
  // The script text is padded with blanks and ends in CRLF, and the variable name is padded with a
  // blank and a tab: the script must reach the engine byte for byte, while only the variable name
  // is trimmed.
  ASSERT_EQ(ExecJS(L"Rect1", L"  document.title = 'x'; 'OK'\r\n", L" \t[Result] "), 1);
  EXPECT_EQ(ScriptsRun(), std::vector<std::wstring>{L"  document.title = 'x'; 'OK'\r\n"});
  // The write into the variable is checked only after posted messages are drained, so the result
  // arrives after ExecJS has returned rather than inside it.
  DrainPostedMessages();
  // For failing HRESULTs the engine's JSON (nullptr or "ignored") is dropped and replaced by an
  // error object whose hresult is eight uppercase hex digits, e.g. 0x8000000E gives "8000000E"
  // with its inner zeros kept.
  EXPECT_EQ(HostOutput(mark), std::vector<std::string>{"set [Result]=" + c.Written});
  // Even a failed script logs nothing: the failure is reported only through the result variable.
  EXPECT_TRUE(LogSince(logMark).empty());
}

// Each generated test is named by its Label, which is also what PrintTo shows for the parameter.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptResult,
    ::testing::Values(TResultCase{"StringResult", S_OK, L"\"OK\"", "\"OK\""},
                      TResultCase{"ObjectResult", S_OK, L"{\"a\":[1,null,\"b\"]}", "{\"a\":[1,null,\"b\"]}"},
                      TResultCase{"NullResult", S_OK, L"null", "null"},
                      TResultCase{"FailedWithEFail", E_FAIL, nullptr,
                                  "{\"error\":\"JavaScript execution failed\",\"hresult\":\"80004005\"}"},
                      TResultCase{"FailedWithLeadingZeros", static_cast<HRESULT>(0x8000000E), L"ignored",
                                  "{\"error\":\"JavaScript execution failed\",\"hresult\":\"8000000E\"}"}),
    [](const ::testing::TestParamInfo<TResultCase>& info) { return std::string(info.param.Label); });

TEST_F(HostOutputTest, ScriptWithoutAResultVariableRunsAndWritesNothing) {
  ReadyHost();
  Engine().SetScriptResult(S_OK, L"\"OK\"");
  const size_t mark = Mark();
  // An empty string, blanks and a tab/CR/LF mix all count as no variable; every call still
  // succeeds and runs its script.
  for (const wchar_t* blank : {L"", L"   ", L"\t\r\n"}) ASSERT_EQ(ExecJS(L"Rect1", L"1+1", blank), 1);
  DrainPostedMessages();
  // Three ExecuteScript calls prove a blank variable does not stop the script, while the empty
  // host output proves its result is discarded.
  EXPECT_EQ(ScriptsRun().size(), 3u);
  EXPECT_TRUE(HostOutput(mark).empty());
}

TEST_F(HostOutputTest, ScriptsInFlightTogetherEachLandInTheirOwnVariable) {
  ReadyHost();
  // With manual scripts the engine double holds every completion until CompleteScript is called,
  // so several scripts can be in flight at once.
  Engine().SetManualScripts(true);
  // Completion orders: the later script first, then the earlier; and in call order.
  for (const bool laterFirst : {true, false}) {
    SCOPED_TRACE(laterFirst ? "later first" : "in order");
    // Variables are cleared so the second pass cannot pass on values left by the first.
    FHost->Variables.clear();
    const size_t mark = Mark();
    ASSERT_EQ(ExecJS(L"Rect1", L"first()", L"[A]"), 1);
    // The middle script has no variable; its result "nothing" must appear nowhere, showing each
    // result goes only to the variable of its own call.
    ASSERT_EQ(ExecJS(L"Rect1", L"nothing()", L""), 1);
    ASSERT_EQ(ExecJS(L"Rect1", L"second()", L"[B]"), 1);
    ASSERT_EQ(Engine().PendingScriptCount(), 3);
    if (laterFirst) {
      // CompleteScript's index counts among the scripts still pending, so here 2, 1, 0 completes
      // the calls from last to first.
      ASSERT_TRUE(Engine().CompleteScript(2, S_OK, L"\"second\""));
      ASSERT_TRUE(Engine().CompleteScript(1, S_OK, L"\"nothing\""));
      ASSERT_TRUE(Engine().CompleteScript(0, E_FAIL, nullptr));
    } else {
      // Completing index 0 three times finishes the scripts in call order, because each completion
      // removes the head of the pending list.
      ASSERT_TRUE(Engine().CompleteScript(0, E_FAIL, nullptr));
      ASSERT_TRUE(Engine().CompleteScript(0, S_OK, L"\"nothing\""));
      ASSERT_TRUE(Engine().CompleteScript(0, S_OK, L"\"second\""));
    }
    DrainPostedMessages();
    const std::string failed = "{\"error\":\"JavaScript execution failed\",\"hresult\":\"80004005\"}";
    // The writes follow completion order, not call order, and the failed first script still lands
    // in [A].
    const std::vector<std::string> expected = laterFirst
                                                  ? std::vector<std::string>{"set [B]=\"second\"", "set [A]=" + failed}
                                                  : std::vector<std::string>{"set [A]=" + failed, "set [B]=\"second\""};
    EXPECT_EQ(HostOutput(mark), expected);
  }
}

TEST_F(HostOutputTest, ScriptCompletingAfterItsHostWasDestroyedWritesNothing) {
  ReadyHost();
  Engine().SetManualScripts(true);
  ASSERT_EQ(ExecJS(L"Rect1", L"slow()", L"[Late]"), 1);
  // The host is destroyed while its script is still pending; the completion then arrives for a
  // host that no longer exists.
  ASSERT_EQ(Destroy(L"Rect1"), 1);
  ASSERT_TRUE(Engine().CompleteScript(0, S_OK, L"1"));
  DrainPostedMessages();
  EXPECT_FALSE(FHost->HasVar("[Late]"));
  // No engine object outlives the destroyed host, even though a completion came in after it was
  // gone.
  EXPECT_EQ(engine::LiveObjects(), 0);
}

TEST_F(HostOutputTest, ScriptBeforeReadinessFailsAndRemembersNoVariable) {
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1"), 1);
  // Before readiness ExecJS returns 0, sets LastError and logs the same text behind "ERROR: ".
  EXPECT_EQ(ExecJS(L"Rect1", L"early()", L"[Early]"), 0);
  EXPECT_EQ(LastError(), "WebView2 is still initializing; retry JavaScript after it is ready.");
  EXPECT_TRUE(LogHas("ERROR: WebView2 is still initializing; retry JavaScript after it is ready."));
  ASSERT_TRUE(WaitReady(1));
  // The refused script is not queued: nothing is run once the host becomes ready.
  EXPECT_TRUE(ScriptsRun().empty());
  // A later script without a variable does not write the refused call's variable.
  ASSERT_EQ(ExecJS(L"Rect1", L"later()", L""), 1);
  DrainPostedMessages();
  EXPECT_FALSE(FHost->HasVar("[Early]"));
}

// ---- PostMessage ---------------------------------------------------------------------------------

TEST_F(HostOutputTest, PostMessageNeedsAReadyHostAndPassesTheTextUnchanged) {
  // Creating the host without waiting leaves it initializing, so the first post is refused with a
  // message of its own, distinct from the JavaScript one.
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1"), 1);
  EXPECT_EQ(PostMessageToPage(L"Rect1", L"too early"), 0);
  EXPECT_EQ(LastError(), "WebView2 is still initializing; cannot post a message yet.");
  ASSERT_TRUE(WaitReady(1));
  const size_t logMark = LogTexts().size();
  // The Rectangle name matches regardless of letter case, and the message text keeps its
  // surrounding blanks.
  EXPECT_EQ(PostMessageToPage(L"rect1", L" {\"to\":\"page\"} "), 1);
  // An empty message is still posted rather than refused.
  EXPECT_EQ(PostMessageToPage(L"Rect1", L""), 1);
  EXPECT_EQ(Engine().ArgsOf(L"PostWebMessageAsString", 1), (std::vector<std::wstring>{L" {\"to\":\"page\"} ", L""}));
  // Successful posts write nothing to the log.
  EXPECT_TRUE(LogSince(logMark).empty());
}

// ---- lookup ----------------------------------------------------------------------------------------

namespace {
// One action number with the raw parameters handed to ExecW; the first parameter is always "
// Rect1" with a leading blank.
struct TLookupCase {
  const char* Label;
  int Action;
  std::vector<std::wstring> Params;
};
void PrintTo(const TLookupCase& c, std::ostream* os) { *os << c.Label; }
class ScriptActionLookup : public HostOutputTest, public ::testing::WithParamInterface<TLookupCase> {};
}  // namespace

// ReadyHost attaches a host to "Rect1", yet " Rect1" is not found, so the Rectangle name is not
// trimmed and the error quotes it exactly as given. The case with an unknown event name fails with
// this same lookup error, so the host is looked up before the event name is checked.
TEST_P(ScriptActionLookup, FailsForARectangleWithoutHost) {
  const TLookupCase& c = GetParam();
  ReadyHost();
  EXPECT_EQ(FHost->ExecW(c.Action, c.Params), 0);
  EXPECT_EQ(LastError(), "No WebView2 instance is attached to \" Rect1\".");
  EXPECT_TRUE(LogHas("ERROR: No WebView2 instance is attached to \" Rect1\"."));
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptActionLookup,
    ::testing::Values(TLookupCase{"ExecuteJS", 4, {L" Rect1", L"1", L"[R]"}},
                      TLookupCase{"Bridge", 6, {L" Rect1", L"[M]", L"S"}},
                      TLookupCase{"PostMessage", 7, {L" Rect1", L"m"}},
                      TLookupCase{"OnEvent", 8, {L" Rect1", L"TitleChanged", L"[E]", L"S"}},
                      TLookupCase{"OnEventWithABadEventName", 8, {L" Rect1", L"Nope", L"[E]", L"S"}},
                      TLookupCase{"DebugConsole", 19, {L" Rect1", L"[C]", L"S"}},
                      TLookupCase{"DebugClear", 20, {L" Rect1"}}),
    [](const ::testing::TestParamInfo<TLookupCase>& info) { return std::string(info.param.Label); });

// ---- configuration -----------------------------------------------------------------------------------

TEST_F(HostOutputTest, BridgeEventsAndConsoleCanBeConfiguredBeforeReadiness) {
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1"), 1);
  // Bridge, OnEvent, DebugConsole and DebugClear all succeed on a host that is not ready yet, and
  // none of them sets [LastError].
  ASSERT_EQ(Bridge(L"Rect1", L"[Msg]", L"BridgeScript"), 1);
  ASSERT_EQ(OnEvent(L"Rect1", L"NavigationStarting", L"[Ev]", L"EventScript"), 1);
  ASSERT_EQ(DebugConsole(L"Rect1", L"[Console]", L"ConsoleScript"), 1);
  ASSERT_EQ(DebugClear(L"Rect1"), 1);
  EXPECT_FALSE(FHost->HasVar("[LastError]"));
  ASSERT_TRUE(WaitReady(1));
  const size_t mark = Mark();

  // After readiness the configuration made earlier is in force: an event writes [WebEventName],
  // [WebEventData], then the configured variable, then runs its script.
  Engine().FireNavigationStarting(1, L"https://n.example/");
  Engine().PostWebMessage(1, L"m");
  // A console message wrapped by ConsoleMessage goes to the console variable and script rather
  // than to the bridge, even though it arrives as a web message like "m".
  Engine().PostWebMessage(1, ConsoleMessage(L"c"));
  DrainPostedMessages();
  EXPECT_EQ(HostOutput(mark),
            (std::vector<std::string>{"set [WebEventName]=NavigationStarting", "set [WebEventData]=https://n.example/",
                                      "set [Ev]=https://n.example/", "run EventScript", "set [Msg]=m",
                                      "run BridgeScript", "set [Console]=c", "run ConsoleScript"}));
}

TEST_F(HostOutputTest, ConfigurationIsLoggedForBridgeAndEventsOnly) {
  ReadyHost();
  size_t logMark = LogTexts().size();
  // The Rectangle name in the log keeps the letter case it was given, while variable and event
  // names are trimmed and keep their own case ("titlechanged").
  ASSERT_EQ(Bridge(L"RECT1", L"  [Msg]\t", L"S"), 1);
  ASSERT_EQ(OnEvent(L"rect1", L" titlechanged ", L" [Ev] ", L"S"), 1);
  EXPECT_EQ(LogSince(logMark),
            (std::vector<std::string>{"JavaScript bridge configured for Rectangle \"RECT1\"; variable=\"[Msg]\"",
                                      "Event handler configured: Rectangle=\"rect1\"; Event=\"titlechanged\"; "
                                      "Variable=\"[Ev]\""}));

  logMark = LogTexts().size();
  // DebugConsole, DebugClear, PostMessage and ExecJS succeed without writing any log line.
  ASSERT_EQ(DebugConsole(L"Rect1", L"[Console]", L"S"), 1);
  ASSERT_EQ(DebugClear(L"Rect1"), 1);
  ASSERT_EQ(PostMessageToPage(L"Rect1", L"m"), 1);
  ASSERT_EQ(ExecJS(L"Rect1", L"1", L"[R]"), 1);
  DrainPostedMessages();
  EXPECT_TRUE(LogSince(logMark).empty());
}

TEST_F(HostOutputTest, UnsupportedEventNameKeepsTheEarlierConfiguration) {
  ReadyHost();
  ASSERT_EQ(OnEvent(L"Rect1", L"TitleChanged", L"[Ev]", L"TitleScript"), 1);
  const size_t logMark = LogTexts().size();
  // Blanks around a name are trimmed before the check, as the logged "DocumentTitleChanged" shows.
  // The empty name, an inner blank and an extra suffix are each refused, so the name must match
  // exactly, though letter case may differ.
  for (const wchar_t* bad : {L" DocumentTitleChanged ", L"", L"Title Changed", L"NavigationStarting2"}) {
    EXPECT_EQ(OnEvent(L"Rect1", bad, L"[Other]", L"OtherScript"), 0) << testhost::Utf8(bad);
  }
  // LastError holds only the last refusal.
  EXPECT_EQ(LastError(), "Unsupported browser event: NavigationStarting2");
  EXPECT_TRUE(InOrder(LogSince(logMark), {"ERROR: Unsupported browser event: DocumentTitleChanged",
                                          "ERROR: Unsupported browser event: "}));
  const size_t mark = Mark();
  Engine().SetTitle(1, L"T");
  // The title set beforehand becomes the event data; the TitleChanged setting made before the
  // refusals is still in force.
  Engine().FireDocumentTitleChanged(1);
  DrainPostedMessages();
  EXPECT_EQ(HostOutput(mark), (std::vector<std::string>{"set [WebEventName]=TitleChanged", "set [WebEventData]=T",
                                                        "set [Ev]=T", "run TitleScript"}));
}

TEST_F(HostOutputTest, ALaterEventConfigurationReplacesTheEarlierOne) {
  ReadyHost();
  ASSERT_EQ(OnEvent(L"Rect1", L"NavigationCompleted", L"[Ev]", L"CompletedScript"), 1);
  // The second OnEvent, matched regardless of letter case, replaces the first: SourceScript is the
  // only script that runs.
  ASSERT_EQ(OnEvent(L"Rect1", L"SOURCECHANGED", L"[Ev2]", L"SourceScript"), 1);
  Engine().SetSource(1, L"https://s.example/");
  const size_t mark = Mark();
  Engine().FireNavigationCompleted(1, true);
  Engine().FireSourceChanged(1, false);
  DrainPostedMessages();
  // NavigationCompleted still writes the event name, its data and the current variable [Ev2], but
  // it runs no script; only the configured SourceChanged runs SourceScript. The data is written as
  // "Key=Value" pairs joined by "; ".
  EXPECT_EQ(HostOutput(mark),
            (std::vector<std::string>{"set [WebEventName]=NavigationCompleted",
                                      "set [WebEventData]=Success=True; WebErrorStatus=0; URL=https://s.example/",
                                      "set [Ev2]=Success=True; WebErrorStatus=0; URL=https://s.example/",
                                      "set [WebEventName]=SourceChanged",
                                      "set [WebEventData]=IsNewDocument=False; URL=https://s.example/",
                                      "set [Ev2]=IsNewDocument=False; URL=https://s.example/", "run SourceScript"}));
}

TEST_F(HostOutputTest, EmptySettingsSwitchTheirOutputOff) {
  ReadyHost();
  ASSERT_EQ(Bridge(L"Rect1", L"[Msg]", L"BridgeScript"), 1);
  // A blank bridge variable switches off only the write; the script still runs for each message.
  ASSERT_EQ(Bridge(L"Rect1", L"  ", L"BridgeScript"), 1);
  ASSERT_EQ(DebugConsole(L"Rect1", L"[Console]", L"ConsoleScript"), 1);
  // An empty console script switches off only the run; the console variable is still written.
  ASSERT_EQ(DebugConsole(L"Rect1", L"[Console]", L""), 1);
  const size_t mark = Mark();
  Engine().PostWebMessage(1, L"m");
  Engine().PostWebMessage(1, ConsoleMessage(L"c"));
  DrainPostedMessages();
  EXPECT_EQ(HostOutput(mark), (std::vector<std::string>{"run BridgeScript", "set [Console]=c"}));
}

TEST_F(HostOutputTest, DebugClearEmptiesTheConsoleVariableAndKeepsTheConfiguration) {
  ReadyHost();
  size_t mark = Mark();
  // DebugClear succeeds on a host whose console was never configured, and it writes nothing.
  EXPECT_EQ(DebugClear(L"Rect1"), 1);  // never configured: nothing to write
  EXPECT_TRUE(HostOutput(mark).empty());

  // The console variable name is trimmed, so DebugClear writes "[Console]".
  ASSERT_EQ(DebugConsole(L"Rect1", L" [Console] ", L"ConsoleScript"), 1);
  Engine().PostWebMessage(1, ConsoleMessage(L"one"));
  DrainPostedMessages();
  mark = Mark();
  // The lookup ignores letter case; DebugClear writes an empty value and keeps the console
  // configuration, so "two" is still written and its script still runs.
  EXPECT_EQ(DebugClear(L"rect1"), 1);
  Engine().PostWebMessage(1, ConsoleMessage(L"two"));
  DrainPostedMessages();
  EXPECT_EQ(HostOutput(mark), (std::vector<std::string>{"set [Console]=", "set [Console]=two", "run ConsoleScript"}));
}
