// Host functions: a page's call (window.tamrelDesk.call, sent after the browser's own token)
// writes "[HostCallName]", "[HostCallArgs]" and "[HostCallId]" and runs the declared script
// from the delivery queue; zkTamrelHostReturn answers it into the page as a JSON object. What
// the engine double stages: answers of each kind, later answers, time-outs, unknown names and
// ids, leaving the page, a script that destroys its browser, nested calls, untrusted origins,
// the bounds and forged texts.
#include <algorithm>
#include "host_output_fixture.h"

using namespace browsertest;

namespace {
// An ASCII host variable's value as the UTF-16 text an action takes.
std::wstring WideOf(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Fixture for the host-function tests. Each helper returns what Exec returns, which is 1 on
// success and 0 on failure, or posts a message as the page would. The host-side call id that
// Answer takes is the number written to [HostCallId]. It is not the page's own id, which only
// comes back inside the posted JSON.
class HostFunctions : public HostOutputTest {
 protected:
  // The arguments go to zkTamrelHostFunction in the order name, function, script, time-out. An
  // empty time-out means the default, which the refusal message gives as 30000 ms.
  int32_t Declare(const std::wstring& function, const std::wstring& script, const std::wstring& timeout = L"",
                  const std::wstring& name = L"Rect1") {
    return Exec("zkTamrelHostFunction", {name, function, script, timeout});
  }
  // The id is the host's numeric call id, taken from [HostCallId]. The kind chooses how the value
  // is sent into the page: json, text or error.
  int32_t Answer(const std::wstring& id, const std::wstring& value, const std::wstring& kind,
                 const std::wstring& name = L"Rect1") {
    return Exec("zkTamrelHostReturn", {name, id, value, kind});
  }
  // A call as the page's script posts it.
  void Call(const std::wstring& pageId, const std::wstring& function, const std::wstring& args, int webview = 1) {
    // The message is the browser's page token followed by the lines "call", the page's id, the
    // function name and the arguments, joined by newlines. Text without the right token goes to
    // the bridge as ordinary page text instead.
    Engine().PostWebMessage(webview, PageToken(webview) + L"call\n" + pageId + L"\n" + function + L"\n" + args);
  }
  // What the plug-in posted into the page as JSON (the answers), in order.
  std::vector<std::wstring> Answers(int webview = 1) { return Engine().ArgsOf(L"PostWebMessageAsJson", webview); }
  // Builds the exact error answer the page receives. The message must already be JSON-escaped by
  // the caller, which is why the tests write quotes as \\\".
  static std::wstring Error(const std::wstring& pageId, const std::wstring& message) {
    return L"{\"tamrelDeskCall\":\"" + pageId + L"\",\"kind\":\"error\",\"value\":\"" + message + L"\"}";
  }
};
}  // namespace

// Host ids count from 1 per call, whatever the page ids are: d.1 becomes 1 and d.2 becomes 2. The
// name, arguments and id are set before each run, so every call overwrites the previous one's
// variables. OnAdd never answers, so nothing is posted back. The logged length is 20 characters,
// which is the length of [1,"two",{"x":null}].
TEST_F(HostFunctions, TheCallIsWrittenNameArgsIdThenItsScriptRuns) {
  ReadyHost();
  // The name is declared with surrounding spaces, yet a call to "add" finds it, so the name is
  // trimmed.
  ASSERT_EQ(Declare(L" add ", L"OnAdd"), 1);
  const size_t mark = Mark();
  Call(L"d.1", L"add", L"[1,\"two\",{\"x\":null}]");
  Call(L"d.2", L"add", L"[]");
  DrainPostedMessages();
  EXPECT_EQ(HostOutput(mark),
            (std::vector<std::string>{"set [HostCallName]=add", "set [HostCallArgs]=[1,\"two\",{\"x\":null}]",
                                      "set [HostCallId]=1", "run OnAdd", "set [HostCallName]=add",
                                      "set [HostCallArgs]=[]", "set [HostCallId]=2", "run OnAdd"}));
  EXPECT_TRUE(Answers().empty());
  EXPECT_TRUE(LogHas("Host call 1 to \"add\" from Rectangle \"Rect1\"; arguments length=20"));
}

TEST_F(HostFunctions, ArgumentsOutsideTheCodePageReachTheHostAsJsonEscapes) {
  ReadyHost();
  ASSERT_EQ(Declare(L"greet", L"OnGreet"), 1);
  Call(L"d.1", L"greet", L"[\"\u4e16\u754c \U0001F600\"]");
  DrainPostedMessages();
  EXPECT_EQ(FHost->Var("[HostCallArgs]"), "[\"\\u4e16\\u754c \\ud83d\\ude00\"]");
}

namespace {
// One answer case: the value and kind passed to Answer, and the exact JSON posted to the page.
struct TAnswerCase {
  const char* Label;
  std::wstring Value, Kind;
  std::wstring Posted;  // what the page receives
};
// Lets the test framework print a case by its label instead of its bytes.
void PrintTo(const TAnswerCase& c, std::ostream* os) { *os << c.Label; }
class AnswerKinds : public HostFunctions, public ::testing::WithParamInterface<TAnswerCase> {};
}  // namespace

// The answer is given while the call's own script runs. It is posted at once, and the id is then
// finished, so a second answer to id 1 returns 0.
TEST_P(AnswerKinds, AnAnswerInsideTheScriptSettlesTheCallAtOnce) {
  const TAnswerCase& c = GetParam();
  ReadyHost();
  ASSERT_EQ(Declare(L"f", L"Answer"), 1);
  int32_t answered = -1;
  // [HostCallId] is read inside the hook, when it holds the id of the call being run.
  FHost->OnRunScript = [&](const std::string&) {
    answered = Answer(WideOf(FHost->Var("[HostCallId]")), c.Value, c.Kind);
  };
  Call(L"k-1.7", L"f", L"[]");
  DrainPostedMessages();
  EXPECT_EQ(answered, 1);
  EXPECT_EQ(Answers(), std::vector<std::wstring>{c.Posted});
  // Answered once: the id is finished.
  EXPECT_EQ(Answer(L"1", L"1", L"json"), 0);
}

// A json value is inserted as given, surrounding spaces included. The kind is trimmed and
// case-insensitive, so " JSON " becomes json. Text is escaped as a JSON string (quote, backslash,
// CR and LF), so "[1]" given as text stays a string. An error value is posted as a string.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AnswerKinds,
    ::testing::Values(
        TAnswerCase{"Json", L" {\"a\":[1,2.5e3,true,null]} ", L"json",
                    L"{\"tamrelDeskCall\":\"k-1.7\",\"kind\":\"json\",\"value\": {\"a\":[1,2.5e3,true,null]} }"},
        TAnswerCase{"JsonInUpperCaseKind", L"42", L" JSON ",
                    L"{\"tamrelDeskCall\":\"k-1.7\",\"kind\":\"json\",\"value\":42}"},
        TAnswerCase{"Text", L"say \"hi\"\\\r\n", L"text",
                    L"{\"tamrelDeskCall\":\"k-1.7\",\"kind\":\"text\",\"value\":\"say \\\"hi\\\"\\\\\\r\\n\"}"},
        TAnswerCase{"TextThatLooksLikeJson", L"[1]", L"Text",
                    L"{\"tamrelDeskCall\":\"k-1.7\",\"kind\":\"text\",\"value\":\"[1]\"}"},
        TAnswerCase{"Error", L"no stock", L"error",
                    L"{\"tamrelDeskCall\":\"k-1.7\",\"kind\":\"error\",\"value\":\"no stock\"}"}),
    [](const ::testing::TestParamInfo<TAnswerCase>& info) { return std::string(info.param.Label); });

// Both calls wait because Later never answers. Answers are posted in the order they are given, not
// the order of the calls. The id " 1 " is trimmed before the lookup.
TEST_F(HostFunctions, AScriptMayAnswerLaterAndInAnyOrder) {
  ReadyHost();
  ASSERT_EQ(Declare(L"slow", L"Later"), 1);
  Call(L"d.1", L"slow", L"[1]");
  Call(L"d.2", L"slow", L"[2]");
  DrainPostedMessages();
  EXPECT_TRUE(Answers().empty());
  EXPECT_EQ(Answer(L"2", L"\"second\"", L"json"), 1);
  EXPECT_EQ(Answer(L" 1 ", L"first", L"text"), 1);
  EXPECT_EQ(Answers(),
            (std::vector<std::wstring>{L"{\"tamrelDeskCall\":\"d.2\",\"kind\":\"json\",\"value\":\"second\"}",
                                       L"{\"tamrelDeskCall\":\"d.1\",\"kind\":\"text\",\"value\":\"first\"}"}));
}

// After id 1 is answered, no id is accepted: not 1 again, not one never given, not an empty one,
// and not the page's own id d.1. Only the first answer reaches the page.
TEST_F(HostFunctions, AnAnswerToAnUnknownOrFinishedIdFailsClearly) {
  ReadyHost();
  ASSERT_EQ(Declare(L"f", L"Later"), 1);
  Call(L"d.1", L"f", L"[]");
  DrainPostedMessages();
  ASSERT_EQ(Answer(L"1", L"null", L"json"), 1);
  for (const wchar_t* id : {L"1", L"99", L"", L"d.1"}) {
    SCOPED_TRACE(testhost::Ansi(id));
    EXPECT_EQ(Answer(id, L"null", L"json"), 0);
    EXPECT_EQ(LastError(), "No host call with id \"" + testhost::Ansi(id) +
                               "\" waits in Rectangle \"Rect1\": it was answered already, timed out, its page was "
                               "left, or the id is wrong.");
  }
  EXPECT_EQ(Answers().size(), 1u);
}

// Each rejected answer leaves the call pending: text that is not JSON, an empty value with kind
// json, and an unknown kind. The valid answer at the end still settles the call, and exactly one
// answer is posted.
TEST_F(HostFunctions, AWrongAnswerFailsAndTheCallStillWaits) {
  ReadyHost();
  ASSERT_EQ(Declare(L"f", L"Later"), 1);
  Call(L"d.1", L"f", L"[]");
  DrainPostedMessages();
  EXPECT_EQ(Answer(L"1", L"{not json", L"json"), 0);
  EXPECT_EQ(LastError(), "The answer to host call 1 is not JSON; give kind text for a plain text.");
  EXPECT_EQ(Answer(L"1", L"", L"json"), 0);
  EXPECT_EQ(Answer(L"1", L"x", L"html"), 0);
  EXPECT_EQ(LastError(), "Unknown kind of answer \"html\": use json, text or error.");
  EXPECT_TRUE(Answers().empty());
  EXPECT_EQ(Answer(L"1", L"{}", L"json"), 1);
  EXPECT_EQ(Answers().size(), 1u);
}

// With a 20 ms time-out the answer comes from the host alone, so the test pumps messages until it
// appears. The page gets an error whose quotes are JSON-escaped, while the log has them plain. The
// one "run Ignore" is from the call itself. A late answer fails because the id is finished.
TEST_F(HostFunctions, AnUnansweredCallTimesOutWithAnErrorAndALogLine) {
  ReadyHost();
  ASSERT_EQ(Declare(L"never", L"Ignore", L"20"), 1);
  const size_t mark = Mark();
  Call(L"d.1", L"never", L"[]");
  ASSERT_TRUE(testhost::PumpUntil([&] { return !Answers().empty(); }));
  EXPECT_EQ(Answers(),
            std::vector<std::wstring>{Error(L"d.1", L"Host function \\\"never\\\" did not answer within 20 ms.")});
  EXPECT_TRUE(
      LogHas("Host call 1 of Rectangle \"Rect1\" timed out: Host function \"never\" did not answer within 20 ms."));
  const std::vector<std::string> out = HostOutput(mark);
  EXPECT_EQ(std::count(out.begin(), out.end(), "run Ignore"), 1);  // the time-out runs no script
  EXPECT_EQ(Answer(L"1", L"1", L"json"), 0);
}

// A refused call sets no variables and runs no script. The page gets an error answer, and the
// refusal is logged.
TEST_F(HostFunctions, ACallToAnUndeclaredNameIsRejectedAtOnce) {
  ReadyHost();
  ASSERT_EQ(Declare(L"add", L"OnAdd"), 1);
  ASSERT_EQ(Declare(L"gone", L"OnGone"), 1);
  ASSERT_EQ(Declare(L"gone", L""), 1);  // an empty script removes the name
  const size_t mark = Mark();
  Call(L"d.1", L"ADD", L"[]");  // names are exact
  Call(L"d.2", L"gone", L"[]");
  DrainPostedMessages();
  EXPECT_TRUE(HostOutput(mark).empty());
  const std::wstring why = L"no host function of that name is declared for this page.";
  EXPECT_EQ(Answers(), (std::vector<std::wstring>{Error(L"d.1", L"Host call to \\\"ADD\\\" refused: " + why),
                                                  Error(L"d.2", L"Host call to \\\"gone\\\" refused: " + why)}));
  EXPECT_TRUE(LogHas("Host call to \"ADD\" from Rectangle \"Rect1\" refused: " + testhost::Ansi(why)));
}

// Declaring f again replaces its script, and declaring g leaves f alone, so the call runs Second.
TEST_F(HostFunctions, TheSameNameAgainReplacesItsScript) {
  ReadyHost();
  ASSERT_EQ(Declare(L"f", L"First"), 1);
  ASSERT_EQ(Declare(L"f", L"Second"), 1);
  ASSERT_EQ(Declare(L"g", L"Other"), 1);
  const size_t mark = Mark();
  Call(L"d.1", L"f", L"[]");
  DrainPostedMessages();
  EXPECT_EQ(HostOutput(mark).back(), "run Second");
}

// A blank name is refused. The time-out must be a positive whole number: 0, -5, words and
// fractions are refused. " 250 " is accepted after trimming, and the log shows 250. Declaring for
// a Rectangle without a browser fails.
TEST_F(HostFunctions, DeclaringChecksTheNameAndTheTimeout) {
  ReadyHost();
  EXPECT_EQ(Declare(L"  ", L"S"), 0);
  EXPECT_EQ(LastError(), "A host function needs a name.");
  for (const wchar_t* timeout : {L"0", L"-5", L"soon", L"1.5"}) {
    EXPECT_EQ(Declare(L"f", L"S", timeout), 0) << testhost::Ansi(timeout);
    EXPECT_EQ(LastError(), "The time-out must be a whole number of milliseconds above 0 (empty: 30000), not \"" +
                               testhost::Ansi(timeout) + "\".");
  }
  EXPECT_EQ(Declare(L"f", L"S", L" 250 "), 1);
  EXPECT_EQ(Declare(L"f", L"S", L"", L"NoSuchRect"), 0);
  EXPECT_TRUE(LogHas("Host function \"f\" declared for Rectangle \"Rect1\"; time-out 250 ms"));
}

namespace {
// The three ways a page can be left while calls are pending.
enum class TLeaving { NewDocument, Destroy, RunModeEnds };
struct TLeavingCase {
  const char* Label;
  TLeaving How;
  const char* Reason;
};
void PrintTo(const TLeavingCase& c, std::ostream* os) { *os << c.Label; }
class LeavingThePage : public HostFunctions, public ::testing::WithParamInterface<TLeavingCase> {};
}  // namespace

// A 60000 ms time-out keeps both calls pending through the test. Leaving rejects both in one log
// line counting 2. Nothing is posted back, and the ids are finished afterwards.
TEST_P(LeavingThePage, RejectsItsPendingCalls) {
  const TLeavingCase& c = GetParam();
  ReadyHost();
  ASSERT_EQ(Declare(L"f", L"Later", L"60000"), 1);
  Call(L"d.1", L"f", L"[]");
  Call(L"d.2", L"f", L"[]");
  DrainPostedMessages();
  switch (c.How) {
    // The content-loading event on webview 1 starts a new document, which counts as leaving the
    // page.
    case TLeaving::NewDocument: Engine().FireContentLoading(1, false, 2); break;
    case TLeaving::Destroy: ASSERT_EQ(Destroy(L"Rect1"), 1); break;
    // Message 2 ends run mode, which destroys the browser, so the reason logged is the same as for
    // Destroy.
    case TLeaving::RunModeEnds: FHost->Message(2); break;
  }
  DrainPostedMessages();
  EXPECT_TRUE(LogHas(std::string("2 host calls of Rectangle \"Rect1\" rejected: ") + c.Reason + "."));
  EXPECT_EQ(Answer(L"1", L"1", L"json"), 0);
  EXPECT_TRUE(Answers().empty());  // the page that waited is gone
}

INSTANTIATE_TEST_SUITE_P(
    Leaving, LeavingThePage,
    ::testing::Values(TLeavingCase{"NewDocument", TLeaving::NewDocument, "its page was left"},
                      TLeavingCase{"Destroy", TLeaving::Destroy, "its browser was destroyed"},
                      TLeavingCase{"RunModeEnds", TLeaving::RunModeEnds, "its browser was destroyed"}),
    [](const ::testing::TestParamInfo<TLeavingCase>& info) { return std::string(info.param.Label); });

// Both calls queue. The first script answers, then destroys the browser. When the second call's
// turn comes, it is rejected without running a script, so only one answer is posted and the log
// counts one call.
TEST_F(HostFunctions, AScriptThatAnswersThenDestroysItsBrowser) {
  ReadyHost();
  ASSERT_EQ(Declare(L"bye", L"Bye"), 1);
  int32_t answered = -1, destroyed = -1;
  FHost->OnRunScript = [&](const std::string&) {
    answered = Answer(WideOf(FHost->Var("[HostCallId]")), L"true", L"json");
    destroyed = Destroy(L"Rect1");
  };
  Call(L"d.1", L"bye", L"[]");
  Call(L"d.2", L"bye", L"[]");  // waits behind the first: its browser is gone when its turn comes
  DrainPostedMessages();
  EXPECT_EQ(answered, 1);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(Answers(), std::vector<std::wstring>{L"{\"tamrelDeskCall\":\"d.1\",\"kind\":\"json\",\"value\":true}"});
  EXPECT_TRUE(LogHas("1 host call of Rectangle \"Rect1\" rejected: its browser was destroyed."));
}

// A call from webview 2 made while Outer runs is not run inside Outer. The order recorded is Outer
// then Inner. Each answer goes to its own browser's page.
TEST_F(HostFunctions, AScriptMayCallIntoThisPageAndAnotherBrowsersPage) {
  ReadyHost(L"Rect1", 1);
  ReadyHost(L"Rect2", 2);
  ASSERT_EQ(Declare(L"outer", L"Outer"), 1);
  ASSERT_EQ(Declare(L"inner", L"Inner", L"", L"Rect2"), 1);
  std::vector<std::string> ran;
  // Records which scripts ran, in order, to prove that Inner runs only after Outer returns.
  FHost->OnRunScript = [&](const std::string& script) {
    ran.push_back(script);
    if (script == "Outer") {
      // A script of its own page, then a call of the other browser's page into its host.
      EXPECT_EQ(ExecJS(L"Rect1", L"1+1", L"[Sum]"), 1);
      Call(L"e.1", L"inner", L"[\"from outer\"]", 2);
      EXPECT_EQ(Answer(WideOf(FHost->Var("[HostCallId]")), L"outer done", L"text"), 1);
    } else {
      EXPECT_EQ(FHost->Var("[HostCallArgs]"), "[\"from outer\"]");
      EXPECT_EQ(Answer(WideOf(FHost->Var("[HostCallId]")), L"inner done", L"text", L"Rect2"), 1);
    }
  };
  Call(L"d.1", L"outer", L"[]");
  DrainPostedMessages();
  EXPECT_EQ(ran, (std::vector<std::string>{"Outer", "Inner"}));
  EXPECT_EQ(Answers(1),
            std::vector<std::wstring>{L"{\"tamrelDeskCall\":\"d.1\",\"kind\":\"text\",\"value\":\"outer done\"}"});
  EXPECT_EQ(Answers(2),
            std::vector<std::wstring>{L"{\"tamrelDeskCall\":\"e.1\",\"kind\":\"text\",\"value\":\"inner done\"}"});
  // The ExecJS inside Outer is the only script executed in webview 1.
  EXPECT_EQ(Engine().CountOf(L"ExecuteScript", 1), 1);
}

// Trust is checked against the origin of the page's current source when the call arrives. A page
// moved to another origin is refused with an error answer and a log line that names the
// zkTamrelTrust action that would allow it. A later path on the loaded origin may call again.
TEST_F(HostFunctions, ADocumentOfAnUntrustedOriginCannotCall) {
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1", L"https://app.example/"), 1);
  ASSERT_TRUE(WaitReady(1));
  ASSERT_EQ(Declare(L"f", L"OnF"), 1);
  Engine().SetSource(1, L"https://evil.example/x");
  const size_t mark = Mark();
  Call(L"d.1", L"f", L"[]");
  DrainPostedMessages();
  EXPECT_TRUE(HostOutput(mark).empty());
  EXPECT_EQ(Answers(),
            std::vector<std::wstring>{Error(
                L"d.1", L"Host call to \\\"f\\\" refused: this page's origin is not trusted by the publication.")});
  EXPECT_TRUE(
      LogHas("Host call from https://evil.example dropped: Rectangle \"Rect1\" does not trust that origin "
             "(zkTamrelTrust \"Rect1\" \"https://evil.example\" would trust it)."));
  // The origin the publication loaded may call.
  Engine().SetSource(1, L"https://app.example/next");
  Call(L"d.2", L"f", L"[]");
  DrainPostedMessages();
  // The mark still covers the refused call, so back() being "run OnF" shows the second call ran.
  EXPECT_EQ(HostOutput(mark).back(), "run OnF");
}

// Messages with no token, a token of the wrong form, or a wrong token go to the bridge as plain
// text. Each sets [Msg] and runs OnMsg, and none of them answers a call.
TEST_F(HostFunctions, NoPageTextPassesForACall) {
  ReadyHost();
  ASSERT_EQ(Declare(L"f", L"OnF"), 1);
  ASSERT_EQ(Bridge(L"Rect1", L"[Msg]", L"OnMsg"), 1);
  const std::wstring token = PageToken();
  // The token is 43 characters long.
  ASSERT_EQ(token.size(), 43u);
  const size_t mark = Mark();
  // Without the token, or with another browser's, a call is the page's text like any other.
  const std::wstring forged[] = {L"call\nd.1\nf\n[]", L"__TAMREL_CONSOLE__call\nd.1\nf\n[]",
                                 L"__TAMREL_00000000000000000000000000000000__call\nd.1\nf\n[]"};
  std::vector<std::string> expected;
  for (const std::wstring& text : forged) {
    Engine().PostWebMessage(1, text);
    expected.push_back("set [Msg]=" + testhost::Ansi(text));
    expected.push_back("run OnMsg");
  }
  DrainPostedMessages();
  EXPECT_EQ(HostOutput(mark), expected);
  EXPECT_TRUE(Answers().empty());
  // Every browser draws its own token.
  ReadyHost(L"Rect2", 2);
  EXPECT_NE(PageToken(2), token);
}

// Calls 1 to 64 wait, and call 65 is refused at once. Answering id 64 frees a slot. "big" is
// 1048580 characters long (1048576 x's plus four brackets and quotes), so it exceeds the limit.
// "bad" is refused as not JSON. "ok" is accepted. The four answers are: the d.65 refusal, the
// answer to id 64, then big and bad.
TEST_F(HostFunctions, APageCannotMakeMoreThan64CallsWaitNorSendHugeArguments) {
  ReadyHost();
  ASSERT_EQ(Declare(L"f", L"Later"), 1);
  for (int i = 1; i <= 65; ++i) Call(L"d." + std::to_wstring(i), L"f", L"[]");
  DrainPostedMessages();
  EXPECT_EQ(Answers(),
            std::vector<std::wstring>{
                Error(L"d.65", L"Host call to \\\"f\\\" refused: 64 calls of this page wait for an answer already.")});
  ASSERT_EQ(Answer(L"64", L"0", L"json"), 1);
  Call(L"big", L"f", L"[\"" + std::wstring(1024 * 1024, L'x') + L"\"]");
  Call(L"bad", L"f", L"[1,");
  Call(L"ok", L"f", L"[\"" + std::wstring(1000, L'x') + L"\"]");
  DrainPostedMessages();
  const std::vector<std::wstring> answers = Answers();
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[2],
            Error(L"big", L"Host call to \\\"f\\\" refused: its arguments are longer than 1048576 characters."));
  EXPECT_EQ(answers[3], Error(L"bad", L"Host call to \\\"f\\\" refused: its arguments are not JSON."));
  // Ids 1 to 64 went to the first calls, and no refused call took one, so "ok" got 65.
  EXPECT_EQ(FHost->Var("[HostCallId]"), "65");  // a refused call takes no id
}
