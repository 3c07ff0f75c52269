// Every failed action is reported the same way, wherever it arises: a check made before the
// Rectangle is looked up, a name without a browser host, a host not ready yet, a call the engine
// refuses, a failure raised deep inside a helper or by the heap. Each gives the action's 0, one
// "ERROR: " log line and the same message in "[LastError]", and nothing else to the host.
#include "host_output_fixture.h"

using namespace browsertest;

namespace {
enum class Browser { None, NotReady, Ready };
constexpr EngineStep kNoStep = ENGINE_STEP_COUNT;  // no engine call is refused

struct FailureCase {
  const char* label;
  Browser browser;  // of Rect1
  const char* action;
  std::vector<std::wstring> params;
  std::string message;
  EngineStep refusedStep = kNoStep;  // an engine call staged to fail with E_FAIL
  bool outOfMemory = false;          // the plug-in's next heap allocation fails
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.label; }

class FailureReport : public HostOutputTest, public ::testing::WithParamInterface<FailureCase> {};

std::vector<std::string> ErrorLines(const std::vector<std::string>& texts) {
  std::vector<std::string> errors;
  for (const std::string& text : texts)
    if (text.rfind("ERROR: ", 0) == 0) errors.push_back(text);
  return errors;
}
}  // namespace

TEST_P(FailureReport, GivesOneErrorLineAndTheSameLastError) {
  const FailureCase& c = GetParam();
  if (c.browser == Browser::Ready) {
    ASSERT_NO_FATAL_FAILURE(ReadyHost());
  }
  if (c.browser == Browser::NotReady) {
    AddRectangle("Rect1");
    ASSERT_EQ(Create(L"Rect1"), 1);
  }
  if (c.refusedStep != kNoStep) engine::FailStep(c.refusedStep, E_FAIL);
  const size_t mark = Mark();
  const size_t logMark = LogTexts().size();

  if (c.outOfMemory) host->FailNthHeapAllocation(1);
  const int32_t result = Exec(c.action, c.params);
  host->FailNthHeapAllocation(0);
  if (c.refusedStep != kNoStep) engine::FailStep(c.refusedStep, S_OK);

  EXPECT_EQ(result, 0);
  EXPECT_EQ(HostOutput(mark), std::vector<std::string>{"set [LastError]=" + c.message});
  EXPECT_EQ(ErrorLines(LogSince(logMark)), std::vector<std::string>{"ERROR: " + c.message});
}

INSTANTIATE_TEST_SUITE_P(
    Actions, FailureReport,
    ::testing::Values(
        FailureCase{"ContainerIdBeforeTheLookup",
                    Browser::None,
                    "zkTamrelTabulator",
                    {L"Nowhere", L"grid.1", L"{}", L"[Out]"},
                    "Tabulator container ID must contain only letters, digits, underscore, hyphen or colon."},
        FailureCase{"EmptyJsonBeforeTheLookup",
                    Browser::Ready,
                    "zkTamrelECharts",
                    {L"Rect1", L"chart", L" \t", L"[Out]"},
                    "ECharts option JSON is required."},
        FailureCase{"NoBrowserHost",
                    Browser::None,
                    "zkTamrelNavigate",
                    {L"Nowhere", L"https://example.org/"},
                    "No WebView2 instance is attached to \"Nowhere\"."},
        FailureCase{"NotReady",
                    Browser::NotReady,
                    "zkTamrelExecuteJS",
                    {L"Rect1", L"1 + 1", L"[Out]"},
                    "WebView2 is still initializing; retry JavaScript after it is ready."},
        FailureCase{"RefusedByTheEngine",
                    Browser::Ready,
                    "zkTamrelPostMessage",
                    {L"Rect1", L"to the page"},
                    "PostWebMessageAsString failed (HRESULT 0x80004005).",
                    ENGINE_STEP_POST_WEB_MESSAGE_AS_STRING},
        FailureCase{"RaisedInAHelper",
                    Browser::Ready,
                    "zkTamrelGetInfo",
                    {L"Rect1", L"NOPE", L"[Out]"},
                    "Unsupported information type: NOPE"},
        FailureCase{"RaisedByTheRectangleLookup",
                    Browser::None,
                    "zkTamrelCreate",
                    {L"Unknown", L""},
                    "VisualNEO could not locate Rectangle \"Unknown\"."},
        FailureCase{"RaisedByTheHeap",
                    Browser::Ready,
                    "zkTamrelExecuteJS",
                    {L"Rect1", std::wstring(1000, L'x'), L"[Out]"},
                    "Out of memory.",
                    kNoStep,
                    true}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.label); });
