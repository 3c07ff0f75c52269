// Script and message actions whose engine call is refused on a ready host: the action fails
// with the call and its HRESULT, and a refused script writes nothing to its result variable.
#include "host_output_fixture.h"

using namespace browsertest;

namespace {
// One refused engine call. Step is the engine step made to fail, Call is the recorded call name
// that is counted, and Message is the expected "[LastError]" text.
struct TRefusedCase {
  const char* Label;
  const char* Action;
  std::vector<std::wstring> Params;  // after the Rectangle name
  TEngineStep Step;
  HRESULT Hr;
  const wchar_t* Call;
  std::string Message;
};
void PrintTo(const TRefusedCase& c, std::ostream* os) { *os << c.Label; }
// Fixture whose Run helper puts "Rect1" in front of the case's parameters.
class RefusedCall : public HostOutputTest, public ::testing::WithParamInterface<TRefusedCase> {
 protected:
  int32_t Run(const TRefusedCase& c) {
    std::vector<std::wstring> params{L"Rect1"};
    params.insert(params.end(), c.Params.begin(), c.Params.end());
    return Exec(c.Action, params);
  }
};
}  // namespace

TEST_P(RefusedCall, FailsTheActionAndWritesOnlyLastError) {
  const TRefusedCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  // Gives an accepted script a known result, so the second half can check that it is delivered.
  Engine().SetScriptResult(S_OK, L"\"OK\"");
  // The failure stays set for this step until the S_OK below clears it.
  engine::FailStep(c.Step, c.Hr);
  const size_t mark = Mark();
  // Log entries after this point are compared, so only this action's log lines count.
  const size_t logMark = LogTexts().size();

  EXPECT_EQ(Run(c), 0);
  // The engine was called exactly once, so the refusal came from the engine and not from the
  // host's own checks.
  EXPECT_EQ(Engine().CountOf(c.Call, 1), 1);
  DrainPostedMessages();
  // No completion comes: the result variable, if any, is never written.
  EXPECT_EQ(HostOutput(mark), std::vector<std::string>{"set [LastError]=" + c.Message});
  EXPECT_EQ(LogSince(logMark), std::vector<std::string>{"ERROR: " + c.Message});

  // Accepted, the same call succeeds and a script's result arrives.
  engine::FailStep(c.Step, S_OK);
  const size_t again = Mark();
  EXPECT_EQ(Run(c), 1);
  DrainPostedMessages();
  const std::vector<std::string> output = HostOutput(again);
  // c.Call is a wide C string, so it is wrapped before the text comparison.
  if (c.Call == std::wstring(L"ExecuteScript")) {
    EXPECT_EQ(output, std::vector<std::string>{"set [Out]=\"OK\""});
  } else {
    // A posted message has no result variable, so an accepted one writes nothing.
    EXPECT_TRUE(output.empty());
  }
}

// ERROR_INVALID_STATE is 5023 (0x139F), which HRESULT_FROM_WIN32 turns into 0x8007139F. " [Out] "
// shows the variable is trimmed.
INSTANTIATE_TEST_SUITE_P(Actions, RefusedCall,
                         ::testing::Values(TRefusedCase{"ExecuteJS",
                                                        "zkTamrelExecuteJS",
                                                        {L"document.title", L" [Out] "},
                                                        engineStepExecuteScript,
                                                        HRESULT_FROM_WIN32(ERROR_INVALID_STATE),
                                                        L"ExecuteScript",
                                                        "ExecuteScript failed (HRESULT 0x8007139F)."},
                                           TRefusedCase{"Tabulator",
                                                        "zkTamrelTabulator",
                                                        {L"grid", L"{\"columns\":[]}", L"[Out]"},
                                                        engineStepExecuteScript,
                                                        E_INVALIDARG,
                                                        L"ExecuteScript",
                                                        "ExecuteScript failed (HRESULT 0x80070057)."},
                                           TRefusedCase{"Quill",
                                                        "zkTamrelQuillEditor",
                                                        {L"editor", L"", L"[Out]"},
                                                        engineStepExecuteScript,
                                                        E_FAIL,
                                                        L"ExecuteScript",
                                                        "ExecuteScript failed (HRESULT 0x80004005)."},
                                           TRefusedCase{"ECharts",
                                                        "zkTamrelECharts",
                                                        {L"chart", L"{\"series\":[]}", L"[Out]"},
                                                        engineStepExecuteScript,
                                                        E_OUTOFMEMORY,
                                                        L"ExecuteScript",
                                                        "ExecuteScript failed (HRESULT 0x8007000E)."},
                                           TRefusedCase{"PostMessage",
                                                        "zkTamrelPostMessage",
                                                        {L"to the page"},
                                                        engineStepPostWebMessageAsString,
                                                        HRESULT_FROM_WIN32(ERROR_INVALID_STATE),
                                                        L"PostWebMessageAsString",
                                                        "PostWebMessageAsString failed (HRESULT 0x8007139F)."}),
                         [](const ::testing::TestParamInfo<TRefusedCase>& info) {
                           return std::string(info.param.Label);
                         });

// A refused script between two accepted ones takes no result from either of them.
TEST_F(HostOutputTest, RefusedScriptTakesNoResultOfScriptsInFlight) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  // Scripts are held until CompleteScript releases them.
  Engine().SetManualScripts(true);
  const size_t mark = Mark();
  ASSERT_EQ(ExecJS(L"Rect1", L"first()", L"[First]"), 1);
  engine::FailStep(engineStepExecuteScript, E_FAIL);
  EXPECT_EQ(ExecJS(L"Rect1", L"refused()", L"[Refused]"), 0);
  engine::FailStep(engineStepExecuteScript, S_OK);
  ASSERT_EQ(ExecJS(L"Rect1", L"second()", L"[Second]"), 1);
  // The refused script never entered the queue, so only the first and the second are pending.
  ASSERT_EQ(Engine().PendingScriptCount(), 2);
  // Completing index 1 (second) before index 0 (first) shows each result goes to its own variable,
  // in completion order.
  ASSERT_TRUE(Engine().CompleteScript(1, S_OK, L"2"));
  ASSERT_TRUE(Engine().CompleteScript(0, S_OK, L"1"));
  DrainPostedMessages();
  // The refusal's "[LastError]" comes first because it was set synchronously, before either
  // completion.
  EXPECT_EQ(HostOutput(mark), (std::vector<std::string>{"set [LastError]=ExecuteScript failed (HRESULT 0x80004005).",
                                                        "set [Second]=2", "set [First]=1"}));
}
