// Every failed action is reported the same way, wherever it arises: a check made before the
// Rectangle is looked up, a name without a browser host, a host not ready yet, a call the engine
// refuses, a failure raised deep inside a helper or by the heap. Each gives the action's 0, one
// "ERROR: " log line and the same message in "[LastError]", and nothing else to the host.
#include "host_output_fixture.h"

using namespace browsertest;

namespace {
enum class TBrowser { None, NotReady, Ready };
constexpr TEngineStep kNoStep = engineStepCount;  // no engine call is refused

struct TFailureCase {
  const char* Label;
  TBrowser Browser;  // of Rect1
  const char* Action;
  std::vector<std::wstring> Params;
  std::string Message;
  TEngineStep RefusedStep = kNoStep;  // an engine call staged to fail with E_FAIL
  bool OutOfMemory = false;           // the plug-in's next heap allocation fails
};
void PrintTo(const TFailureCase& c, std::ostream* os) { *os << c.Label; }

class FailureReport : public HostOutputTest, public ::testing::WithParamInterface<TFailureCase> {};

std::vector<std::string> ErrorLines(const std::vector<std::string>& texts) {
  std::vector<std::string> errors;
  for (const std::string& text : texts)
    if (text.rfind("ERROR: ", 0) == 0) errors.push_back(text);
  return errors;
}
}  // namespace

TEST_P(FailureReport, GivesOneErrorLineAndTheSameLastError) {
  const TFailureCase& c = GetParam();
  if (c.Browser == TBrowser::Ready) {
    ASSERT_NO_FATAL_FAILURE(ReadyHost());
  }
  if (c.Browser == TBrowser::NotReady) {
    AddRectangle("Rect1");
    ASSERT_EQ(Create(L"Rect1"), 1);
  }
  if (c.RefusedStep != kNoStep) engine::FailStep(c.RefusedStep, E_FAIL);
  const size_t mark = Mark();
  const size_t logMark = LogTexts().size();

  if (c.OutOfMemory) FHost->FailNthHeapAllocation(1);
  const int32_t result = Exec(c.Action, c.Params);
  FHost->FailNthHeapAllocation(0);
  if (c.RefusedStep != kNoStep) engine::FailStep(c.RefusedStep, S_OK);

  EXPECT_EQ(result, 0);
  EXPECT_EQ(HostOutput(mark), std::vector<std::string>{"set [LastError]=" + c.Message});
  EXPECT_EQ(ErrorLines(LogSince(logMark)), std::vector<std::string>{"ERROR: " + c.Message});
}

INSTANTIATE_TEST_SUITE_P(
    Actions, FailureReport,
    ::testing::Values(
        TFailureCase{"ContainerIdBeforeTheLookup",
                     TBrowser::None,
                     "zkTamrelTabulator",
                     {L"Nowhere", L"grid.1", L"{}", L"[Out]"},
                     "Tabulator container ID must contain only letters, digits, underscore, hyphen or colon."},
        TFailureCase{"EmptyJsonBeforeTheLookup",
                     TBrowser::Ready,
                     "zkTamrelECharts",
                     {L"Rect1", L"chart", L" \t", L"[Out]"},
                     "ECharts option JSON is required."},
        TFailureCase{"NoBrowserHost",
                     TBrowser::None,
                     "zkTamrelNavigate",
                     {L"Nowhere", L"https://example.org/"},
                     "No WebView2 instance is attached to \"Nowhere\"."},
        TFailureCase{"NotReady",
                     TBrowser::NotReady,
                     "zkTamrelExecuteJS",
                     {L"Rect1", L"1 + 1", L"[Out]"},
                     "WebView2 is still initializing; retry JavaScript after it is ready."},
        TFailureCase{"RefusedByTheEngine",
                     TBrowser::Ready,
                     "zkTamrelPostMessage",
                     {L"Rect1", L"to the page"},
                     "PostWebMessageAsString failed (HRESULT 0x80004005).",
                     engineStepPostWebMessageAsString},
        TFailureCase{"RaisedInAHelper",
                     TBrowser::Ready,
                     "zkTamrelGetInfo",
                     {L"Rect1", L"NOPE", L"[Out]"},
                     "Unsupported information type: NOPE"},
        TFailureCase{"RaisedByTheRectangleLookup",
                     TBrowser::None,
                     "zkTamrelCreate",
                     {L"Unknown", L""},
                     "VisualNEO could not locate Rectangle \"Unknown\"."},
        TFailureCase{"RaisedByTheHeap",
                     TBrowser::Ready,
                     "zkTamrelExecuteJS",
                     {L"Rect1", std::wstring(1000, L'x'), L"[Out]"},
                     "Out of memory.",
                     kNoStep,
                     true}),
    [](const ::testing::TestParamInfo<TFailureCase>& info) { return std::string(info.param.Label); });
