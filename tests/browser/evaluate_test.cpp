// zkTamrelEvaluate on the engine double: the script goes out wrapped so that a Promise result
// is awaited; a plain value arrives with the script's completion, a promise's outcome with the
// page's message under the script's own key, and a time-out or a new page ends the wait.
#include "host_output_fixture.h"

using namespace browsertest;

namespace {
class Evaluate : public HostOutputTest {
 protected:
  // Scripts left pending would complete into a later test: they end with this one.
  void TearDown() override {
    while (Engine().PendingScriptCount() > 0) Engine().CompleteScript(0, S_OK, L"null");
    DrainPostedMessages();
    Engine().SetManualScripts(false);
    HostOutputTest::TearDown();
  }
  int32_t Run(const std::wstring& script, const std::wstring& variable, const std::wstring& timeout = L"") {
    return Exec("zkTamrelEvaluate", {L"Rect1", script, variable, timeout});
  }
  // The key of the last awaited script: its wrapper's `var key = "..."`.
  std::wstring LastKey() {
    const std::vector<std::wstring> scripts = Engine().ArgsOf(L"ExecuteScript", 1);
    if (scripts.empty()) return std::wstring();
    const std::wstring& wrapper = scripts.back();
    const size_t at = wrapper.find(L"var key = \"");
    if (at == std::wstring::npos) return std::wstring();
    const size_t start = at + 11;
    return wrapper.substr(start, wrapper.find(L'"', start) - start);
  }
  // Completes the script started last (earlier tests may leave scripts of their own pending).
  bool CompleteLast(HRESULT hr, const wchar_t* json) {
    return Engine().CompleteScript(Engine().PendingScriptCount() - 1, hr, json);
  }
  // The completion of the last script as the engine gives it when the value was a promise.
  void CompleteAsPromise() { ASSERT_TRUE(CompleteLast(S_OK, (L"\"" + LastKey() + L"\"").c_str())); }
};
}  // namespace

TEST_F(Evaluate, TheScriptTravelsAsATextTheWrapperEvaluates) {
  ReadyHost();
  Engine().SetManualScripts(true);
  ASSERT_EQ(Run(L"fetch('a.json')\n.then(r => r.json()) // \"quoted\"", L"[R]"), 1);
  const std::wstring wrapper = Engine().ArgsOf(L"ExecuteScript", 1).back();
  EXPECT_NE(wrapper.find(L"(0, eval)(\"fetch('a.json')\\n.then(r => r.json()) // \\\"quoted\\\"\")"),
            std::wstring::npos);
  EXPECT_EQ(LastKey().size(), 43u);
  // Each script has a key of its own, and none is the browser's token.
  const std::wstring first = LastKey();
  ASSERT_EQ(Run(L"1", L"[S]"), 1);
  EXPECT_NE(LastKey(), first);
  EXPECT_NE(first, PageToken());
}

namespace {
struct TOutcomeCase {
  const char* Label;
  std::wstring Completion;  // the script's completion JSON; "{key}" when its value was a promise
  std::wstring PageSends;   // after the key, when the promise settles; empty: nothing
  std::string Variable;
};
void PrintTo(const TOutcomeCase& c, std::ostream* os) { *os << c.Label; }
class EvaluateOutcome : public Evaluate, public ::testing::WithParamInterface<TOutcomeCase> {};
}  // namespace

TEST_P(EvaluateOutcome, ReachesTheVariableAsJson) {
  const TOutcomeCase& c = GetParam();
  ReadyHost();
  Engine().SetManualScripts(true);
  ASSERT_EQ(Run(L"work()", L" [R] "), 1);
  const std::wstring key = LastKey();
  const std::wstring completion = c.Completion == L"{key}" ? L"\"" + key + L"\"" : c.Completion;
  ASSERT_TRUE(CompleteLast(S_OK, completion.c_str()));
  DrainPostedMessages();
  if (!c.PageSends.empty()) {
    EXPECT_FALSE(FHost->HasVar("[R]"));  // still waiting for the promise
    Engine().PostWebMessage(1, key + c.PageSends);
    DrainPostedMessages();
  }
  EXPECT_EQ(FHost->Var("[R]"), c.Variable);
  EXPECT_EQ(FHost->SetsOf("[R]").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, EvaluateOutcome,
    ::testing::Values(
        TOutcomeCase{"PlainValue", L"42", L"", "42"},
        TOutcomeCase{"Thrown", L"{\"error\":\"x is not defined\"}", L"", "{\"error\":\"x is not defined\"}"},
        TOutcomeCase{"Resolved", L"{key}", L"\nok\n{\"regions\":[\"North\"]}", "{\"regions\":[\"North\"]}"},
        TOutcomeCase{"ResolvedUndefined", L"{key}", L"\nok\nnull", "null"},
        TOutcomeCase{"Rejected", L"{key}", L"\nerror\nno \"such\" region", "{\"error\":\"no \\\"such\\\" region\"}"},
        TOutcomeCase{"ResolvedWithNoJson", L"{key}", L"\nok\n{oops",
                     "{\"error\":\"The page answered the script in a form the plug-in does not know.\"}"},
        TOutcomeCase{"ResolvedOutsideTheCodePage", L"{key}", L"\nok\n\"\u738b\"", "\"\\u738b\""}),
    [](const ::testing::TestParamInfo<TOutcomeCase>& info) { return std::string(info.param.Label); });

TEST_F(Evaluate, ThePromiseMaySettleBeforeTheCompletionArrives) {
  ReadyHost();
  Engine().SetManualScripts(true);
  ASSERT_EQ(Run(L"Promise.resolve(1)", L"[R]"), 1);
  const std::wstring key = LastKey();
  Engine().PostWebMessage(1, key + L"\nok\n1");
  DrainPostedMessages();
  CompleteAsPromise();
  DrainPostedMessages();
  EXPECT_EQ(FHost->SetsOf("[R]"), std::vector<std::string>{"1"});
}

TEST_F(Evaluate, AFailedScriptSaysSo) {
  ReadyHost();
  Engine().SetManualScripts(true);
  ASSERT_EQ(Run(L"x", L"[R]"), 1);
  ASSERT_TRUE(CompleteLast(E_FAIL, nullptr));
  DrainPostedMessages();
  EXPECT_EQ(FHost->Var("[R]"), "{\"error\":\"JavaScript execution failed (HRESULT 0x80004005)\"}");
}

TEST_F(Evaluate, APromiseThatNeverSettlesTimesOut) {
  ReadyHost();
  Engine().SetManualScripts(true);
  ASSERT_EQ(Run(L"new Promise(function () {})", L"[R]", L"15"), 1);
  CompleteAsPromise();
  ASSERT_TRUE(testhost::PumpUntil([&] { return FHost->HasVar("[R]"); }));
  EXPECT_EQ(FHost->Var("[R]"), "{\"error\":\"The script's promise did not settle within 15 ms.\"}");
  EXPECT_TRUE(
      LogHas("Awaited script of Rectangle \"Rect1\" timed out: The script's promise did not settle within 15 ms."));
  // A late outcome is the page's text like any other: it reaches nothing of the script.
  const std::wstring key = LastKey();
  ASSERT_EQ(Bridge(L"Rect1", L"[Msg]", L""), 1);
  Engine().PostWebMessage(1, key + L"\nok\n2");
  DrainPostedMessages();
  EXPECT_EQ(FHost->SetsOf("[R]").size(), 1u);
  EXPECT_EQ(FHost->Var("[Msg]"), testhost::Ansi(key) + "\nok\n2");
}

TEST_F(Evaluate, ANewPageOrTheEndOfTheBrowserEndsTheWait) {
  ReadyHost();
  Engine().SetManualScripts(true);
  ASSERT_EQ(Run(L"slow()", L"[Left]"), 1);
  CompleteAsPromise();
  DrainPostedMessages();
  Engine().FireContentLoading(1, false, 5);
  DrainPostedMessages();
  EXPECT_EQ(FHost->Var("[Left]"), "{\"error\":\"The page was left before the script's promise settled.\"}");

  ASSERT_EQ(Run(L"slow()", L"[Gone]"), 1);
  CompleteAsPromise();
  DrainPostedMessages();
  ASSERT_EQ(Destroy(L"Rect1"), 1);
  EXPECT_FALSE(FHost->HasVar("[Gone]"));
  EXPECT_TRUE(LogHas("Script result for [Gone] dropped: its browser was destroyed."));
}

TEST_F(Evaluate, CheckedLikeExecuteJSAndItsTimeout) {
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1"), 1);
  EXPECT_EQ(Run(L"1", L"[R]"), 0);
  EXPECT_EQ(LastError(), "WebView2 is still initializing; retry JavaScript after it is ready.");
  ASSERT_TRUE(WaitReady(1));
  EXPECT_EQ(Run(L"1", L"[R]", L"0"), 0);
  EXPECT_EQ(LastError(), "The time-out must be a whole number of milliseconds above 0 (empty: 30000), not \"0\".");
  EXPECT_EQ(Engine().CountOf(L"ExecuteScript", 1), 0);
}
