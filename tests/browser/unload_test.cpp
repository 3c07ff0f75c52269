// A host may unload the plug-in without leaving run mode first (no message 2) while the
// engine still holds the plug-in's handler objects. Their code must stay mapped, so that a
// late completion, event or page message lands in live code instead of a freed image.
#include "iat_hook.h"
#include "browser_fixture.h"

using namespace browsertest;

namespace {
struct TUnloadCase {
  const char* Label;
  bool ReadyBeforeUnload;  // false: the creation is still pending when the plug-in goes
};
void PrintTo(const TUnloadCase& c, std::ostream* os) { *os << c.Label; }

class UnloadWithoutCleanup : public BrowserTest, public ::testing::WithParamInterface<TUnloadCase> {
 protected:
  // The pinned instance stays in this process for good: it gets a file of its own, so that
  // every other test still loads a fresh plug-in. Beside the engine double, which it loads
  // from its own folder; one name per case, written over by the next run.
  void LoadOwnCopy() {
    static int copies = 0;
    FHost.reset();
    FCopy = testhost::EngineDirectory() + L"zkTamrelDesk-pinned-" + std::to_wstring(++copies) + L".nbp";
    ASSERT_TRUE(CopyFileW(testhost::EnginePluginPath().c_str(), FCopy.c_str(), FALSE));
    FHost.reset(new testhost::TTestHost(FCopy));
    FHost->Start();
    testhost::SetPinAnswer(testhost::TPinAnswer::Pin);
  }
  std::wstring FCopy;
};
}  // namespace

TEST_P(UnloadWithoutCleanup, LateEngineDeliveriesLandInLiveCode) {
  const TUnloadCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(LoadOwnCopy());
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1", L"https://unload.example/"), 1);
  if (c.ReadyBeforeUnload) {
    ASSERT_TRUE(WaitReady(1));
  } else {
    ASSERT_GT(engine::Client().PendingDeliveries(), 0);
  }
  EXPECT_EQ(testhost::PinRequests(), 1);
  const HMODULE module = FHost->Module();
  EXPECT_EQ(testhost::PinRequestModule(), module);

  FHost.reset();  // FreeLibrary, as a host may do without message 2
  ASSERT_EQ(GetModuleHandleW(FCopy.c_str()), module) << "the plug-in's code was unmapped";

  ASSERT_TRUE(WaitReady(1));  // a pending creation completes in the plug-in's code
  engine::Client().PostWebMessage(1, L"late", true);
  DrainPostedMessages();
  EXPECT_TRUE(LogHas("Web message received from Rectangle \"Rect1\"; length=4"));
  EXPECT_EQ(CountCalls(engine::CallsOf(1), L"Navigate"), 1);

  // The same instance again (it cannot go): its run-mode cleanup releases the engine's objects.
  FHost.reset(new testhost::TTestHost(FCopy));
  EXPECT_EQ(FHost->Module(), module);
  FHost->Start();
  FHost->Message(2);
  DrainPostedMessages();
  EXPECT_EQ(engine::LiveObjects(), 0);
}

INSTANTIATE_TEST_SUITE_P(Browser, UnloadWithoutCleanup,
                         ::testing::Values(TUnloadCase{"ReadyHost", true}, TUnloadCase{"PendingCreation", false}),
                         [](const ::testing::TestParamInfo<TUnloadCase>& info) {
                           return std::string(info.param.Label);
                         });

TEST_F(BrowserTest, ModuleIsPinnedOnceWhenTheFirstCreationStartsAndAFailureIsLogged) {
  testhost::SetPinAnswer(testhost::TPinAnswer::Fail, ERROR_ACCESS_DENIED);
  AddRectangle("Rect1");
  AddRectangle("Rect2");
  EXPECT_EQ(testhost::PinRequests(), 0);
  ASSERT_EQ(Create(L"Rect1"), 1);
  EXPECT_EQ(testhost::PinRequests(), 1);
  EXPECT_EQ(testhost::PinRequestModule(), FHost->Module());
  ASSERT_TRUE(WaitReady(1));
  ASSERT_EQ(Create(L"Rect2"), 1);
  ASSERT_TRUE(WaitReady(2));
  EXPECT_EQ(testhost::PinRequests(), 1);

  int lines = 0;
  for (const auto& text : LogTexts())
    lines += text == "NeoBookDependency | Could not pin the plug-in module in the process; Win32 error=5";
  EXPECT_EQ(lines, 1);
  EXPECT_FALSE(FHost->HasVar("[LastError]"));
}
