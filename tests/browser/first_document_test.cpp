// The page scripts must be in place before the first document loads: the pending navigation
// goes out only once the engine has confirmed the document script's registration, and every
// navigation requested until then waits as before readiness.
#include "browser_fixture.h"

using namespace browsertest;

namespace {
// Name of the engine call that registers the document script. The tests watch for it to learn when
// registration started, and to check that Navigate comes after it.
const wchar_t kScriptCall[] = L"AddScriptToExecuteOnDocumentCreated";

// Counts both URL and HTML navigations of one webview.
int Navigations(int webview) {
  const auto calls = engine::CallsOf(webview);
  return CountCalls(calls, L"Navigate") + CountCalls(calls, L"NavigateToString");
}

// Pumps until webview 1 was asked to register its document script, leaving that
// registration's completion still on its way.
bool UntilScriptRegistrationStarted() {
  // Searches from the first recorded call. It returns as soon as the call is made, while the
  // registration's completion is still undelivered.
  return testhost::PumpUntil([] { return engine::FindCallFrom(kScriptCall, 0) >= 0; });
}

struct TFirstDocumentCase {
  const char* Label;
  std::wstring InitialUrl;
  std::vector<std::pair<int, std::wstring>> Before;  // action (2 navigate, 3 HTML) and its text
};
// Makes gtest print only the case label for a parameter.
void PrintTo(const TFirstDocumentCase& c, std::ostream* os) { *os << c.Label; }

class FirstDocument : public BrowserTest, public ::testing::WithParamInterface<TFirstDocumentCase> {};
}  // namespace

TEST_P(FirstDocument, RunsThePageScripts) {
  const TFirstDocumentCase& c = GetParam();
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1", c.InitialUrl), 1);
  // These requests are sent right after Create, before readiness, so they have to wait.
  for (const auto& r : c.Before) ASSERT_EQ(FHost->ExecW(r.first, {L"Rect1", r.second}), 1);
  ASSERT_TRUE(WaitReady(1));

  // In each case exactly one navigation reaches the engine: the create URL or the queued request.
  ASSERT_EQ(engine::Client().NavigationCount(1), 1);
  ASSERT_EQ(engine::DocumentScriptCount(1), 1);
  // That navigation ran with exactly the one registered document script, so the script was in
  // place before the first document.
  EXPECT_EQ(engine::Client().NavigationScripts(1, 0), std::vector<std::wstring>{engine::DocumentScript(1, 0)});
}

INSTANTIATE_TEST_SUITE_P(Browser, FirstDocument,
                         ::testing::Values(TFirstDocumentCase{"CreateUrl", L"https://first.example/", {}},
                                           TFirstDocumentCase{"QueuedHtml", L"", {{3, L"<p>queued</p>"}}},
                                           TFirstDocumentCase{"QueuedUrl", L"", {{2, L"https://queued.example/"}}}),
                         [](const ::testing::TestParamInfo<TFirstDocumentCase>& info) {
                           return std::string(info.param.Label);
                         });

TEST_F(BrowserTest, RequestsBeforeTheScriptRegistrationCompletesWaitAndTheLastWins) {
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1", L"https://initial.example/"), 1);
  ASSERT_TRUE(UntilScriptRegistrationStarted());
  // Both requests arrive while the registration's completion is pending, so neither one, nor the
  // create URL, has left yet.
  ASSERT_EQ(Navigate(L"Rect1", L"https://early.example/"), 1);
  ASSERT_EQ(SetHTML(L"Rect1", L"<p>early</p>"), 1);
  EXPECT_EQ(Navigations(1), 0);

  // Delivers the completion. Only the last request, the HTML, goes out; the create URL and the
  // earlier Navigate do not.
  DrainPostedMessages();
  auto calls = engine::CallsOf(1);
  EXPECT_EQ(CountCalls(calls, L"Navigate"), 0);
  ASSERT_EQ(CountCalls(calls, L"NavigateToString"), 1);
  EXPECT_EQ(calls[FindCall(calls, L"NavigateToString")].Args, L"<p>early</p>");
  EXPECT_EQ(engine::Client().NavigationScripts(1, 0).size(), 1u);

  // From then on a request goes out at once.
  ASSERT_EQ(Navigate(L"Rect1", L"https://now.example/"), 1);
  calls = engine::CallsOf(1);
  ASSERT_EQ(CountCalls(calls, L"Navigate"), 1);
  EXPECT_EQ(calls[FindCall(calls, L"Navigate")].Args, L"https://now.example/");
}

TEST_F(BrowserTest, FailedScriptRegistrationIsLoggedAndThePendingNavigationStillGoesOut) {
  AddRectangle("Rect1");
  // The log shows E_FAIL as 0x80004005.
  engine::FailStep(engineStepDocumentScriptCompletion, E_FAIL);
  ASSERT_EQ(Create(L"Rect1", L"https://unscripted.example/"), 1);
  ASSERT_TRUE(WaitReady(1));

  EXPECT_TRUE(InOrder(LogTexts(), {"WebView2 reports WebViewCreated=True", "WebMessageEnabled=True",
                                   "Unable to register the page scripts: HRESULT=0x80004005"}));
  // A failed registration is logged only; it does not count as a creation failure.
  EXPECT_FALSE(FHost->HasVar("[LastError]"));
  auto calls = engine::CallsOf(1);
  ASSERT_EQ(CountCalls(calls, L"Navigate"), 1);
  EXPECT_EQ(calls[FindCall(calls, L"Navigate")].Args, L"https://unscripted.example/");
  // Even after the failure, the pending navigation waits until the registration call has been
  // made.
  EXPECT_GT(FindCall(calls, L"Navigate"), FindCall(calls, kScriptCall));

  ASSERT_EQ(SetHTML(L"Rect1", L"<p>at once</p>"), 1);
  EXPECT_EQ(CountCalls(engine::CallsOf(1), L"NavigateToString"), 1);
}

TEST_F(BrowserTest, HostDestroyedWhileTheScriptRegistrationIsInFlightIsNotTouchedByItsCompletion) {
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1", L"https://never.example/"), 1);
  ASSERT_TRUE(UntilScriptRegistrationStarted());
  // Confirms the registration's completion is still on its way when Destroy runs.
  ASSERT_GT(engine::Client().PendingDeliveries(), 0);
  ASSERT_EQ(Destroy(L"Rect1"), 1);
  DrainPostedMessages();

  EXPECT_EQ(Navigations(1), 0);
  EXPECT_FALSE(LogHas("Unable to register the page scripts: HRESULT=0x80004005"));
  // Nothing the browser handed to the engine remains alive after the late completion.
  EXPECT_EQ(engine::LiveObjects(), 0);
}
