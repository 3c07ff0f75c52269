// WebView creation that fails: at each step inside the engine, and with no loader at all.
// The failure is reported once, the host stays registered and never becomes ready.
#include "browser_fixture.h"

using namespace browsertest;

namespace {
std::string FailureMessage(const testhost::TScopedLocalAppData& appData, HRESULT hr) {
  return "WebView2 initialization failed (HRESULT 0x" + Hex8(static_cast<uint32_t>(hr)) + "). See " +
         testhost::Utf8(appData.LogPath()) + " for diagnostics.";
}

struct TFailureCase {
  const char* Label;
  TEngineStep Step;
  HRESULT Hr;
};

class CreationFailure : public BrowserTest, public ::testing::WithParamInterface<TFailureCase> {
 protected:
  // What every failed host shows: navigation is still accepted (and kept), commands are not.
  void ExpectNeverReady() {
    // Navigate and SetHTML still return 1 on a host that never became ready, yet the engine-call
    // checks further down show that neither reached the engine.
    EXPECT_EQ(Navigate(L"Rect1", L"https://later.example/"), 1);
    EXPECT_EQ(SetHTML(L"Rect1", L"<p>later</p>"), 1);
    // Each of the ids 10 to 13 goes through ExecW, and each one must return 0 and leave the same
    // not-ready error behind.
    for (int id : {10, 11, 12, 13}) {
      EXPECT_EQ(FHost->ExecW(id, {L"Rect1"}), 0) << id;
      EXPECT_EQ(LastError(), "WebView2 is not ready yet.");
    }
    EXPECT_EQ(Control(L"Rect1", L"STOP"), 0);
    EXPECT_EQ(LastError(), "WebView2 is not ready yet.");
    // Draining first means a queued navigation or script registration would already be in the call
    // list counted next.
    DrainPostedMessages();
    const auto calls = engine::Calls();
    EXPECT_EQ(CountCalls(calls, L"Navigate") + CountCalls(calls, L"NavigateToString"), 0);
    EXPECT_EQ(FindCall(calls, L"AddScriptToExecuteOnDocumentCreated"), -1);
    // Still registered: the destroy action finds it.
    EXPECT_EQ(Destroy(L"Rect1"), 1);
  }
};
}  // namespace

TEST_P(CreationFailure, IsReportedOnceAndTheHostNeverBecomesReady) {
  const TFailureCase& c = GetParam();
  AddRectangle("Rect1");
  // This is set before Create, so the double fails the chosen step during this very creation.
  engine::FailStep(c.Step, c.Hr);
  ASSERT_EQ(Create(L"Rect1", L"https://pending.example/"), 1);
  const std::string message = FailureMessage(*FAppData, c.Hr);
  // For most steps the failure arrives through a callback, so messages are pumped until
  // [LastError] exists. The drain after that lets a possible second report land before the writes
  // are counted.
  ASSERT_TRUE(testhost::PumpUntil([&] { return FHost->HasVar("[LastError]"); }));
  DrainPostedMessages();

  // SetsOf lists every value written to [LastError]. A single element shows the failure was
  // reported once and with the full message.
  EXPECT_EQ(FHost->SetsOf("[LastError]"), std::vector<std::string>{message});
  EXPECT_TRUE(
      InOrder(LogTexts(), {"OnCreateWebViewCompleted callback received: HRESULT=0x" + Hex8(static_cast<uint32_t>(c.Hr)),
                           "ERROR: " + message}));
  EXPECT_FALSE(LogHas("WebView2 reports WebViewCreated=True"));
  ExpectNeverReady();
  DrainPostedMessages();
  // Once the host has been destroyed and its posted messages handled, the double must have no
  // object left alive.
  EXPECT_EQ(engine::LiveObjects(), 0);
}

// Each case fails a different creation step with its own HRESULT. The lambda turns the Label into
// the test-name suffix, for example
// CreationFailure.IsReportedOnceAndTheHostNeverBecomesReady/EnvironmentCall.
INSTANTIATE_TEST_SUITE_P(
    Browser, CreationFailure,
    ::testing::Values(TFailureCase{"EnvironmentCall", engineStepCreateEnvironmentCall, HRESULT(0x80070005)},
                      TFailureCase{"EnvironmentCompletion", engineStepEnvironmentCompletion, HRESULT(0x80070002)},
                      TFailureCase{"ControllerCall", engineStepCreateControllerCall, HRESULT(0x8007139F)},
                      TFailureCase{"ControllerCompletion", engineStepControllerCompletion, HRESULT(0x80004004)},
                      TFailureCase{"GetWebView", engineStepGetWebview, HRESULT(0x8000FFFF)},
                      TFailureCase{"GetSettings", engineStepGetSettings, HRESULT(0x80004005)}),
    [](const ::testing::TestParamInfo<TFailureCase>& info) { return std::string(info.param.Label); });

TEST_F(BrowserTest, ImmediateFailureIsReportedInsideTheCreateAction) {
  AddRectangle("Rect1");
  // Failing the environment call itself makes the failure surface while Create is still running
  // rather than in a later callback.
  engine::FailStep(engineStepCreateEnvironmentCall, HRESULT(0x80070005));
  ASSERT_EQ(Create(L"Rect1"), 1);
  // Before any message is pumped, and before the host was registered.
  const std::string message = FailureMessage(*FAppData, HRESULT(0x80070005));
  EXPECT_EQ(LastError(), message);
  // The ERROR line comes before "returned; waiting for callback" and before registration, which
  // places the report inside the create action. Registration still follows, so the host can be
  // found later.
  EXPECT_TRUE(InOrder(WithoutDependencyLines(LogTexts()), {"Calling TEdgeBrowser.CreateWebView", "ERROR: " + message,
                                                           "TEdgeBrowser.CreateWebView returned; waiting for callback",
                                                           "WebView host registered for Rectangle \"Rect1\""}));
}

TEST_F(BrowserTest, NoLoaderAnywhereFailsWithModuleNotFound) {
  UsePluginWithoutLoader();
  // Not even a loader in the current directory is used.
  testhost::TScopedCurrentDirectory inEngineFolder(testhost::EngineDirectory());
  ASSERT_TRUE(inEngineFolder.Ok());
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1", L"https://pending.example/"), 1);

  // No message is pumped here, so this path reports its failure before Create returns.
  const std::string message = FailureMessage(*FAppData, HRESULT(0x8007007E));
  EXPECT_EQ(LastError(), message);
  EXPECT_TRUE(
      InOrder(WithoutDependencyLines(LogTexts()),
              {"Calling TEdgeBrowser.CreateWebView", "OnCreateWebViewCompleted callback received: HRESULT=0x8007007E",
               "ERROR: " + message, "TEdgeBrowser.CreateWebView returned; waiting for callback",
               "WebView host registered for Rectangle \"Rect1\""}));
  EXPECT_EQ(Navigate(L"Rect1", L"https://later.example/"), 1);
  EXPECT_EQ(Control(L"Rect1", L"back"), 0);
  EXPECT_EQ(LastError(), "WebView2 is not ready yet.");
  // The double recorded no call at all: nothing reached it.
  EXPECT_EQ(engine::Calls().size(), 0u);
  EXPECT_EQ(Destroy(L"Rect1"), 1);
}

TEST_F(BrowserTest, FailureToEnableWebMessagesIsLoggedAndTheHostIsReadyAnyway) {
  AddRectangle("Rect1");
  // Only the put_IsWebMessageEnabled step fails; every earlier creation step succeeds.
  engine::FailStep(engineStepPutWebMessageEnabled, HRESULT(0x80004005));
  ASSERT_EQ(Create(L"Rect1", L"https://pending.example/"), 1);
  ASSERT_TRUE(WaitReady(1));

  bool logged = false;
  // rfind(prefix, 0) == 0 is a starts-with test, because the failure's details follow the prefix
  // and are not pinned down here.
  for (const auto& t : LogTexts()) logged |= t.rfind("Unable to enable WebMessageEnabled: ", 0) == 0;
  EXPECT_TRUE(logged);
  EXPECT_FALSE(LogHas("WebMessageEnabled=True"));
  // This failure is only logged, never written to [LastError].
  EXPECT_FALSE(FHost->HasVar("[LastError]"));
  // The pending navigation still goes out exactly once despite the failed setting.
  EXPECT_EQ(CountCalls(engine::CallsOf(1), L"Navigate"), 1);
  EXPECT_EQ(Control(L"Rect1", L"STOP"), 1);
}
