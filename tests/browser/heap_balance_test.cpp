// What a browser leaves on the plug-in's own heap: every handler and options object handed to
// the engine, with whatever it carries, must be gone once the browser is. Each case runs once
// to let lazily built state of the plug-in settle, then again to be measured.
#include "browser_fixture.h"

using namespace browsertest;

namespace {
struct THeapCase {
  const char* Label;
  int FailStep;  // -1: the creation succeeds
  // The actions run on the host (ready or not) before it goes.
  std::vector<std::pair<int, std::vector<std::wstring>>> Actions;
  bool RunModeCleanup;  // true: message 2 instead of the Destroy action
  int RefuseStep = -1;  // a call the engine refuses on the ready host: the actions then fail
};
void PrintTo(const THeapCase& c, std::ostream* os) { *os << c.Label; }

const std::vector<std::pair<int, std::vector<std::wstring>>> kExecuteJS = {
    {4, {L"Rect1", L"document.title", L"[Result]"}}};

class HeapBalance : public BrowserTest, public ::testing::WithParamInterface<THeapCase> {
 protected:
  void RunOnce(const THeapCase& c) {
    engine::Reset();
    if (c.FailStep >= 0) engine::FailStep(static_cast<TEngineStep>(c.FailStep), E_FAIL);
    ASSERT_EQ(Create(L"Rect1", L"https://heap.example/"), 1);
    if (c.FailStep < 0) {
      ASSERT_TRUE(WaitReady(1));
    }
    DrainPostedMessages();
    if (c.RefuseStep >= 0) engine::FailStep(static_cast<TEngineStep>(c.RefuseStep), E_INVALIDARG);
    const int32_t expected = c.RefuseStep >= 0 ? 0 : 1;
    for (const auto& action : c.Actions) ASSERT_EQ(FHost->ExecW(action.first, action.second), expected) << action.first;
    DrainPostedMessages();
    if (!c.RunModeCleanup) {
      ASSERT_EQ(Destroy(L"Rect1"), 1);
    }
    FHost->Message(2);  // also removes the host list itself
    DrainPostedMessages();
    EXPECT_EQ(engine::LiveObjects(), 0);
  }
};
}  // namespace

TEST_P(HeapBalance, NothingOfTheBrowserStaysOnThePluginHeap) {
  const THeapCase& c = GetParam();
  AddRectangle("Rect1");
  RunOnce(c);
  const int before = FHost->PluginHeapBlocks();
  RunOnce(c);
  EXPECT_EQ(FHost->PluginHeapBlocks(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Browser, HeapBalance,
    ::testing::Values(THeapCase{"ReadyThenDestroyed", -1, {}, false},
                      THeapCase{"ExecuteJSThenDestroyed", -1, kExecuteJS, false},
                      THeapCase{"ExecuteJSThenRunModeCleanup", -1, kExecuteJS, true},
                      THeapCase{"EnvironmentCallFails", engineStepCreateEnvironmentCall, {}, false},
                      THeapCase{"EnvironmentCompletionFails", engineStepEnvironmentCompletion, {}, false},
                      THeapCase{"ControllerCallFails", engineStepCreateControllerCall, {}, false},
                      THeapCase{"ControllerCompletionFails", engineStepControllerCompletion, {}, true},
                      THeapCase{"WebViewUnavailable", engineStepGetWebview, {}, false},
                      THeapCase{"SettingsUnavailable", engineStepGetSettings, {}, true},
                      THeapCase{"Tabulator", -1, {{21, {L"Rect1", L"grid", L"{\"columns\":[]}", L"[Out]"}}}, false},
                      THeapCase{"Quill", -1, {{22, {L"Rect1", L"editor", L"{}", L"[Out]"}}}, false},
                      THeapCase{"ECharts", -1, {{23, {L"Rect1", L"chart", L"{\"series\":[]}", L"[Out]"}}}, false},
                      // The completion handler of a refused script is released by the plug-in alone.
                      THeapCase{"RefusedExecuteJS", -1, kExecuteJS, false, engineStepExecuteScript},
                      THeapCase{"RefusedTabulator",
                                -1,
                                {{21, {L"Rect1", L"grid", L"{\"columns\":[]}", L"[Out]"}}},
                                true,
                                engineStepExecuteScript}),
    [](const ::testing::TestParamInfo<THeapCase>& info) { return std::string(info.param.Label); });

// The thousand-cycle run of whole browser lifetimes, with handles, windows and host buffers as
// well as the heap, is tests/soak/cycle_soak_test.cpp.
