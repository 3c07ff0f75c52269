// zkTamrelLinks on the engine double: a navigation a page starts towards a site that is not
// allowed is cancelled in NavigationStarting (put_Cancel), and sent to the default browser when
// asked, through the shell's ShellExecuteW (replaced here by a recorder); the publication's own
// navigations pass; a page's new window is handled as chosen; the handling of new windows waits
// for readiness and ends with the browser; wrong words are refused.
#include "browser_fixture.h"
#include "default_browser_hook.h"

using namespace browsertest;

namespace {
// Fixture for zkTamrelLinks. Default-browser launches from this plug-in module are recorded
// instead of run.
class Links : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    // The hook needs the loaded module, so it must run after the base SetUp has created FHost.
    testhost::HookDefaultBrowser(FHost->Module());
  }
  // The arguments go in the order Rectangle, allowed sites, handling of other links, handling of
  // new windows.
  int32_t SetLinks(const std::wstring& sites, const std::wstring& other, const std::wstring& windows,
                   const std::wstring& name = L"Rect1") {
    return Exec("zkTamrelLinks", {name, sites, other, windows});
  }
  // The page starts a navigation to uri (navigation id); the host has answered once this returns.
  void PageNavigates(const wchar_t* uri, uint64_t id) {
    TEngineEventArgs args{};
    args.Uri = uri;
    args.NavigationId = id;
    engine::Client().Fire(1, engineEventNavigationStarting, args);
    DrainPostedMessages();
  }
  void PageOpensWindow(const wchar_t* uri) {
    engine::Client().RequestNewWindow(1, uri, true);
    DrainPostedMessages();
  }
  // The calls on webview 1 from index `from` on whose names are among `names`, as "name args".
  static std::vector<std::wstring> CallsNamed(std::initializer_list<const wchar_t*> names, int from = 0) {
    std::vector<std::wstring> out;
    const std::vector<TEngineCall> calls = engine::CallsOf(1);
    for (size_t i = static_cast<size_t>(from); i < calls.size(); ++i)
      for (const wchar_t* name : names)
        if (calls[i].Name == name) out.push_back(calls[i].Name + L" " + calls[i].Args);
    return out;
  }
  static std::vector<std::wstring> Cancels(int from = 0) { return CallsNamed({L"put_Cancel"}, from); }
};

using TTexts = std::vector<std::wstring>;

TEST_F(Links, ANavigationElsewhereIsCancelledAndAnAllowedOnePasses) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  ASSERT_EQ(SetLinks(L"https://example.com, *.example.org", L"block", L""), 1) << LastError();
  PageNavigates(L"https://example.com/page", 10);
  PageNavigates(L"https://shop.example.org/cart", 11);
  PageNavigates(L"about:blank", 12);
  EXPECT_EQ(Cancels(), TTexts{});
  PageNavigates(L"https://elsewhere.example/", 13);
  PageNavigates(L"http://example.com/", 14);  // another scheme is another site
  EXPECT_EQ(Cancels(), (TTexts{L"put_Cancel 1", L"put_Cancel 1"}));
  EXPECT_EQ(testhost::DefaultBrowserCalls(), TTexts{});
  EXPECT_TRUE(
      LogHas("Navigation of Rectangle \"Rect1\" to https://elsewhere.example/ cancelled: not among its "
             "allowed sites."));
}

// The other-links word is case-insensitive. The cancelled https link is opened with its query
// intact. The ftp link is cancelled too, but only logged, not opened.
TEST_F(Links, BrowserSendsTheCancelledLinkToTheDefaultBrowser) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  ASSERT_EQ(SetLinks(L"file", L"BROWSER", L""), 1) << LastError();
  PageNavigates(L"https://elsewhere.example/a?b=1", 10);
  EXPECT_EQ(Cancels(), TTexts{L"put_Cancel 1"});
  EXPECT_EQ(testhost::DefaultBrowserCalls(), TTexts{L"open https://elsewhere.example/a?b=1"});
  // Only web links go there: never a file or program that a page names.
  PageNavigates(L"ftp://files.example/setup.exe", 11);
  EXPECT_EQ(Cancels(), (TTexts{L"put_Cancel 1", L"put_Cancel 1"}));
  EXPECT_EQ(testhost::DefaultBrowserCalls(), TTexts{L"open https://elsewhere.example/a?b=1"});
  EXPECT_TRUE(
      LogHas("The default browser did not open ftp://files.example/setup.exe for Rectangle \"Rect1\" (only "
             "http and https links are sent there)."));
}

// Each address fires both a navigation and a new-window request before any message is drained,
// which makes 12 requests. Only the first four are opened: a twice and b twice. Only navigations
// call put_Cancel, so there are 6.
TEST_F(Links, APageOpensNoMoreThanFourAddressesInTheDefaultBrowserAtOnce) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  ASSERT_EQ(SetLinks(L"file", L"browser", L"browser"), 1);
  const wchar_t* const uris[] = {L"https://a.example/", L"https://b.example/", L"https://c.example/",
                                 L"https://d.example/", L"https://e.example/", L"https://f.example/"};
  for (const wchar_t* uri : uris) {
    TEngineEventArgs args{};
    args.Uri = uri;
    engine::Client().Fire(1, engineEventNavigationStarting, args);
    engine::Client().RequestNewWindow(1, uri, false);
  }
  DrainPostedMessages();
  EXPECT_EQ(Cancels().size(), 6u);
  EXPECT_EQ(testhost::DefaultBrowserCalls(), (TTexts{L"open https://a.example/", L"open https://a.example/",
                                                     L"open https://b.example/", L"open https://b.example/"}));
  EXPECT_TRUE(
      LogHas("The default browser is not asked to open https://c.example/ for Rectangle \"Rect1\": the "
             "page asked for more than 4 at once."));
  // Once those are opened, the next ones go again.
  PageNavigates(L"https://g.example/", 30);
  EXPECT_EQ(testhost::DefaultBrowserCalls().size(), 5u);
}

// The publication's Navigate lets navigation id 20 through, including its redirect, which reuses
// id 20. Navigation 21 is the page's own, so it is checked and cancelled.
TEST_F(Links, ThePublicationsOwnNavigationsAndTheirRedirectsPass) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  ASSERT_EQ(SetLinks(L"https://example.com", L"block", L""), 1);
  ASSERT_EQ(Navigate(L"Rect1", L"https://partner.example/start"), 1);
  PageNavigates(L"https://partner.example/start", 20);
  PageNavigates(L"https://login.partner.example/", 20);  // its redirect: the same navigation
  EXPECT_EQ(Cancels(), TTexts{});
  // The page itself may not go there again.
  PageNavigates(L"https://partner.example/other", 21);
  EXPECT_EQ(Cancels(), TTexts{L"put_Cancel 1"});
}

// Navigation 20 ended before the rules existed, so it leaves no allowance behind. Navigation 21 to
// the same site is cancelled.
TEST_F(Links, AnOwnNavigationThatStartedBeforeTheRulesLeavesNothingBehind) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  ASSERT_EQ(Navigate(L"Rect1", L"https://partner.example/"), 1);
  PageNavigates(L"https://partner.example/", 20);
  ASSERT_EQ(SetLinks(L"https://example.com", L"block", L""), 1);
  PageNavigates(L"https://partner.example/", 21);
  EXPECT_EQ(Cancels(), TTexts{L"put_Cancel 1"});
}

// With no sites, the host neither cancels nor asks for the navigation id. With no window word, no
// new-window handler is added.
TEST_F(Links, NoSitesMeansAnywhereAndAsksTheEngineNothing) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  ASSERT_EQ(SetLinks(L"", L"", L""), 1);
  const int from = static_cast<int>(engine::CallsOf(1).size());
  PageNavigates(L"https://anywhere.example/", 10);
  EXPECT_EQ(CallsNamed({L"put_Cancel", L"get_NavigationId"}, from), TTexts{});
  EXPECT_EQ(CallsNamed({L"add_NewWindowRequested"}), TTexts{});  // window: the runtime's own popup
}

// One new-window word, with the put_Handled, Navigate and put_NewWindow calls expected on webview
// 1, and the launches expected in the default browser.
struct TWindowCase {
  const char* Label;
  std::wstring Word;
  TTexts Calls;       // put_Handled and Navigate on webview 1 after the request
  TTexts ShellCalls;  // what reached the default browser
};
void PrintTo(const TWindowCase& c, std::ostream* os) { *os << c.Label; }

class NewWindow : public Links, public ::testing::WithParamInterface<TWindowCase> {};

// Only calls made after SetLinks count, so the handler's own registration is left out.
TEST_P(NewWindow, IsHandledAsChosen) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  ASSERT_EQ(SetLinks(L"", L"", GetParam().Word), 1) << LastError();
  const int from = static_cast<int>(engine::CallsOf(1).size());
  PageOpensWindow(L"https://popup.example/ad");
  EXPECT_EQ(CallsNamed({L"put_Handled", L"Navigate", L"put_NewWindow"}, from), GetParam().Calls);
  EXPECT_EQ(testhost::DefaultBrowserCalls(), GetParam().ShellCalls);
}

// same handles the request and navigates the page itself. browser handles it and opens the address
// outside. Block only handles it. window leaves it to the runtime, so no calls are made. The words
// are case-insensitive.
INSTANTIATE_TEST_SUITE_P(
    Choices, NewWindow,
    ::testing::Values(TWindowCase{"Same", L"same", {L"put_Handled 1", L"Navigate https://popup.example/ad"}, {}},
                      TWindowCase{"Browser", L"browser", {L"put_Handled 1"}, {L"open https://popup.example/ad"}},
                      TWindowCase{"Block", L"Block", {L"put_Handled 1"}, {}},
                      TWindowCase{"Window", L"window", {}, {}}));

// The same-page navigation made for the popup goes through the site check like any navigation the
// page starts.
TEST_F(Links, SameIsAPageNavigationTheAllowedSitesStillCheck) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  ASSERT_EQ(SetLinks(L"https://example.com", L"block", L"same"), 1);
  PageOpensWindow(L"https://popup.example/ad");
  PageNavigates(L"https://popup.example/ad", 30);
  EXPECT_EQ(Cancels(), TTexts{L"put_Cancel 1"});
}

// Rules set before the browser is ready take effect only at readiness, when the handler is added.
// Switching to window removes the handler, and block adds it again, so Destroy removes it a second
// time. A new browser in the same Rectangle starts without the rules.
TEST_F(Links, NewWindowsAreHandledOnceReadyAndEndWithTheBrowser) {
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1"), 1);
  ASSERT_EQ(SetLinks(L"https://example.com", L"block", L"block"), 1);
  EXPECT_EQ(CallsNamed({L"add_NewWindowRequested"}), TTexts{});
  ASSERT_TRUE(WaitReady(1));
  EXPECT_EQ(CallsNamed({L"add_NewWindowRequested"}), TTexts{L"add_NewWindowRequested "});
  PageOpensWindow(L"https://popup.example/");
  EXPECT_EQ(CallsNamed({L"put_Handled"}), TTexts{L"put_Handled 1"});
  // Back to the runtime's own popup: the handler goes.
  ASSERT_EQ(SetLinks(L"", L"", L"window"), 1);
  EXPECT_EQ(CallsNamed({L"remove_NewWindowRequested"}).size(), 1u);
  ASSERT_EQ(SetLinks(L"", L"", L"block"), 1);
  ASSERT_EQ(Destroy(L"Rect1"), 1);
  EXPECT_EQ(CallsNamed({L"remove_NewWindowRequested"}).size(), 2u);
  // A new browser in the same Rectangle starts without the rules.
  ASSERT_EQ(Create(L"Rect1"), 1);
  ASSERT_TRUE(WaitReady(2));
  for (const TEngineCall& call : engine::CallsOf(2)) EXPECT_NE(call.Name, L"add_NewWindowRequested");
}

// A refused set of words, with the exact error expected.
struct TRefusalCase {
  const char* Label;
  std::wstring Sites, Other, Windows;
  std::string Message;
};
void PrintTo(const TRefusalCase& c, std::ostream* os) { *os << c.Label; }

class RefusedWords : public Links, public ::testing::WithParamInterface<TRefusalCase> {};

// A refused call keeps the earlier rules: the site check still cancels, and no window handler is
// added.
TEST_P(RefusedWords, FailAndKeepTheRulesBefore) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  ASSERT_EQ(SetLinks(L"https://example.com", L"block", L""), 1);
  EXPECT_EQ(SetLinks(GetParam().Sites, GetParam().Other, GetParam().Windows), 0);
  EXPECT_EQ(LastError(), GetParam().Message);
  PageNavigates(L"https://elsewhere.example/", 10);
  EXPECT_EQ(Cancels(), TTexts{L"put_Cancel 1"});
  EXPECT_EQ(CallsNamed({L"add_NewWindowRequested"}), TTexts{});
}

// Each case puts its one wrong word in a different slot. A site without a scheme is refused, with
// the valid forms listed in the message.
INSTANTIATE_TEST_SUITE_P(
    Words, RefusedWords,
    ::testing::Values(TRefusalCase{"OtherLinks", L"", L"open", L"block",
                                   "\"open\" is no choice for other links: write block or browser."},
                      TRefusalCase{"NewWindows", L"", L"block", L"popup",
                                   "\"popup\" is no choice for new windows: write window, same, browser or block."},
                      TRefusalCase{"Site", L"example.com", L"block", L"block",
                                   "\"example.com\" is no origin: name its scheme, as in https://example.com. Write "
                                   "scheme://host[:port] (https://example.com), *.example.com for its subdomains, file "
                                   "for local files, or * for every origin."}));

// The error names the Rectangle that has no browser.
TEST_F(Links, ARectangleWithoutABrowserFails) {
  EXPECT_EQ(SetLinks(L"", L"block", L"block", L"Nobody"), 0);
  EXPECT_EQ(LastError(), "No WebView2 instance is attached to \"Nobody\".");
}

}  // namespace
