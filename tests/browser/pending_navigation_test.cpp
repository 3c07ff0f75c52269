// The one pending navigation of a host that is not ready yet, and direct navigation once it is.
#include "browser_fixture.h"

using namespace browsertest;

namespace {
// Each request is run through FHost->ExecW with the Rectangle's name and Text after Create but
// before the browser is ready, so none of them can reach the engine yet.
struct TRequest {
  int Action;  // 2 navigate, 3 HTML
  std::wstring Text;
};
// One case: InitialUrl goes to Create, the Before requests follow, and after readiness the engine
// must have received exactly one navigation, ExpectedCall with ExpectedArg. For example,
// "UrlThenHtml" asks for a URL, then HTML, and only NavigateToString("<p>x</p>") arrives.
struct TPendingCase {
  const char* Label;
  std::wstring InitialUrl;
  std::vector<TRequest> Before;
  std::wstring ExpectedCall;  // the one navigation call the engine receives
  std::wstring ExpectedArg;
};

class PendingNavigation : public BrowserTest, public ::testing::WithParamInterface<TPendingCase> {};
}  // namespace

TEST_P(PendingNavigation, OnlyTheLastRequestIsDelivered) {
  const TPendingCase& c = GetParam();
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1", c.InitialUrl), 1);
  for (const auto& r : c.Before) ASSERT_EQ(FHost->ExecW(r.Action, {L"Rect1", r.Text}), 1);
  // This counts over all engine calls, not only webview 1's, so no navigation of any kind has been
  // made before readiness.
  EXPECT_EQ(CountCalls(engine::Calls(), L"Navigate") + CountCalls(engine::Calls(), L"NavigateToString"), 0);

  ASSERT_TRUE(WaitReady(1));
  const auto calls = engine::CallsOf(1);
  const int navigations = CountCalls(calls, L"Navigate") + CountCalls(calls, L"NavigateToString");
  // Navigate and NavigateToString are counted together, so a lost earlier request that still went
  // out would make this 2.
  EXPECT_EQ(navigations, 1);
  const int at = FindCall(calls, c.ExpectedCall);
  ASSERT_GE(at, 0);
  EXPECT_EQ(calls[at].Args, c.ExpectedArg);
}

// The lambda names each instance by its Label. "BlankInitialUrlIsAUrl" shows that an initial URL
// of three spaces is passed to Navigate unchanged, not taken as no URL.
INSTANTIATE_TEST_SUITE_P(
    Browser, PendingNavigation,
    ::testing::Values(
        TPendingCase{
            "UrlThenHtml", L"", {{2, L"https://a.example/"}, {3, L"<p>x</p>"}}, L"NavigateToString", L"<p>x</p>"},
        TPendingCase{
            "HtmlThenUrl", L"", {{3, L"<p>x</p>"}, {2, L"https://b.example/"}}, L"Navigate", L"https://b.example/"},
        TPendingCase{
            "InitialUrlThenHtml", L"https://init.example/", {{3, L"<b>h</b>"}}, L"NavigateToString", L"<b>h</b>"},
        TPendingCase{"SecondUrlWins",
                     L"https://init.example/",
                     {{2, L"https://second.example/"}},
                     L"Navigate",
                     L"https://second.example/"},
        TPendingCase{"BlankInitialUrlIsAUrl", L"   ", {}, L"Navigate", L"   "}),
    [](const ::testing::TestParamInfo<TPendingCase>& info) { return std::string(info.param.Label); });

TEST_F(BrowserTest, ReadyHostNavigatesAtOnceAndKeepsNothing) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  EXPECT_EQ(CountCalls(engine::CallsOf(1), L"Navigate"), 0);

  // The call reaches the engine inside the action, before any message is pumped.
  ASSERT_EQ(Navigate(L"Rect1", L"https://now.example/"), 1);
  auto calls = engine::CallsOf(1);
  ASSERT_GE(FindCall(calls, L"Navigate"), 0);
  EXPECT_EQ(calls[FindCall(calls, L"Navigate")].Args, L"https://now.example/");

  ASSERT_EQ(SetHTML(L"Rect1", L"<i>now</i>"), 1);
  calls = engine::CallsOf(1);
  ASSERT_GE(FindCall(calls, L"NavigateToString"), 0);
  EXPECT_EQ(calls[FindCall(calls, L"NavigateToString")].Args, L"<i>now</i>");

  // Draining posted messages adds no second call of either kind, so nothing was also kept as
  // pending for later delivery.
  DrainPostedMessages();
  calls = engine::CallsOf(1);
  EXPECT_EQ(CountCalls(calls, L"Navigate"), 1);
  EXPECT_EQ(CountCalls(calls, L"NavigateToString"), 1);
}

TEST_F(BrowserTest, NavigationRequestsNeedARegisteredHost) {
  AddRectangle("Rect1");
  EXPECT_EQ(Navigate(L"Rect1", L"https://a.example/"), 0);
  EXPECT_EQ(LastError(), "No WebView2 instance is attached to \"Rect1\".");
  // "Other" was never added as a Rectangle; the action fails with the same message, and the
  // failure is also logged as an error.
  EXPECT_EQ(SetHTML(L"Other", L"<p/>"), 0);
  EXPECT_EQ(LastError(), "No WebView2 instance is attached to \"Other\".");
  EXPECT_TRUE(LogHas("ERROR: No WebView2 instance is attached to \"Other\"."));
}
