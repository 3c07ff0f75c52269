// NavigationStarting's Cancel and NewWindowRequested, as WebView2 documents them. A served
// folder gives the pages an https origin whose requests the engine answers itself.
#include <string>
#include <vector>

#include "conformance.h"
#include "webview2/com_handler.h"
#include "webview2/engine_string.h"

namespace conformance {
namespace {

// One NavigationCompleted as seen by the handler; the defaults TRUE and -1 remain if a getter
// fails.
struct TCompletion {
  BOOL Success = TRUE;
  COREWEBVIEW2_WEB_ERROR_STATUS Status = -1;
};

// ICoreWebView2Deferral, which the plug-in's declarations leave out.
struct IDeferralOfARequest : public IUnknown {
  // The only slot used here. The test casts a plain IUnknown to this type, so Complete must sit
  // right after IUnknown's three methods, as in the runtime's deferral.
  virtual HRESULT STDMETHODCALLTYPE Complete() = 0;
};

class PageRequests : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // A fatal failure in the base SetUp leaves no usable client, so the rest is skipped.
    if (HasFatalFailure()) return;
    FSite.Write(L"index.html",
                "<title>first</title><a id=other href='other.html'>other</a>"
                "<a id=blank target=_blank href='popup.html'>popup</a>");
    FSite.Write(L"other.html", "<title>other</title>");
    FSite.Write(L"popup.html", "<title>popup</title>");
    ComPtr<ICoreWebView2_3> webview3;
    ASSERT_EQ(S_OK, FClient.WebView()->QueryInterface(ICoreWebView2_3::Iid(), &webview3));
    // With DENY, other origins cannot reach the folder's files, but pages from pages.example
    // itself are served.
    ASSERT_EQ(S_OK, webview3->SetVirtualHostNameToFolderMapping(L"pages.example", FSite.Path().c_str(),
                                                                COREWEBVIEW2_HOST_RESOURCE_ACCESS_KIND_DENY));
    // Loaded before the completion handler is added, so FCompletions holds only navigations that a
    // test starts.
    ASSERT_TRUE(FClient.NavigateAndWait(L"https://pages.example/index.html"));
    EventRegistrationToken token{};
    // The token is dropped: this handler stays registered for the fixture's whole life.
    ASSERT_EQ(S_OK, FClient.WebView()->add_NavigationCompleted(
                        TNavigationCompletedHandler::Make(
                            L"completed",
                            [this](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* args) {
                              TCompletion c;
                              args->get_IsSuccess(&c.Success);
                              args->get_WebErrorStatus(&c.Status);
                              FCompletions.push_back(c);
                            })
                            .Get(),
                        &token));
  }
  // The webview's current Source, received through TEngineString.
  std::wstring Source() {
    TEngineString source;
    FClient.WebView()->get_Source(source.Receive());
    return source.Text();
  }
  // The engine's own popups for this client's page (ChromiumEngine_Popups).
  int Popups(std::wstring* urls = nullptr) {
    using TPopups = int32_t(__cdecl*)(HWND, wchar_t*, int32_t);
    // The export is looked up by name in the loaded WebView2Loader.dll on each call; -2 signals
    // that the module or export is missing, a value no popup count can match.
    const auto popups = reinterpret_cast<TPopups>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"WebView2Loader.dll"), "ChromiumEngine_Popups")));
    if (!popups) return -2;
    // Up to 512 wide characters of URLs; the tests expect each URL to end in a newline.
    wchar_t text[512] = {};
    const int count = popups(FClient.Window(), text, 512);
    if (urls) *urls = text;
    return count;
  }

  // The served folder, removed with the fixture.
  TTempFolder FSite{L"requests"};
  std::vector<TCompletion> FCompletions;
};

struct TCancelRow {
  const char* Label;
  bool ByPage;  // the page's link, or the client's Navigate
};
void PrintTo(const TCancelRow& row, std::ostream* out) { *out << row.Label; }

class CancelledNavigation : public PageRequests, public ::testing::WithParamInterface<TCancelRow> {};

// The same check for a cancel from the page's link and from the client's Navigate.
TEST_P(CancelledNavigation, CompletesUnsuccessfulAsCanceledAndThePageStays) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2NavigationStartingEventArgs::put_Cancel: TRUE cancels the navigation; "
      "COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED: 'also reported when the app cancels the navigation in "
      "NavigationStarting' (NavigationCompleted with IsSuccess FALSE)");
  EventRegistrationToken token{};
  ASSERT_EQ(S_OK,
            FClient.WebView()->add_NavigationStarting(
                TNavigationStartingHandler::Make(L"starting",
                                                 [](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
                                                   // Only navigations to other.html are cancelled;
                                                   // index.html was loaded in SetUp, before this
                                                   // handler existed.
                                                   TEngineString uri;
                                                   args->get_Uri(uri.Receive());
                                                   if (uri.Text().find(L"other.html") != std::wstring::npos)
                                                     args->put_Cancel(TRUE);
                                                 })
                    .Get(),
                &token));
  // Clicking from Eval goes through the page's own link, while the other row calls Navigate on the
  // client side.
  if (GetParam().ByPage)
    FClient.Eval(L"document.getElementById('other').click()");
  else
    ASSERT_EQ(S_OK, FClient.WebView()->Navigate(L"https://pages.example/other.html"));
  // The first completion after SetUp is the one for the cancelled navigation.
  ASSERT_TRUE(PumpUntil([&] { return !FCompletions.empty(); }));
  EXPECT_FALSE(FCompletions[0].Success);
  // The web error status the completion must carry for this cancel.
  EXPECT_EQ(14, FCompletions[0].Status);
  // The page stays: both Source and title are still those of index.html.
  EXPECT_EQ(L"https://pages.example/index.html", Source());
  EXPECT_EQ(L"\"first\"", FClient.Eval(L"document.title"));
  // Unregisters the cancel handler before the fixture is torn down.
  FClient.WebView()->remove_NavigationStarting(token);
}

INSTANTIATE_TEST_SUITE_P(Rows, CancelledNavigation,
                         ::testing::Values(TCancelRow{"ThePagesLink", true}, TCancelRow{"Navigate", false}));

// What the handlers of one request did and saw.
struct TRequest {
  std::wstring Uri;
  // Defaults to TRUE, so a FALSE here can only come from get_IsUserInitiated.
  BOOL UserInitiated = TRUE;
};

struct TWindowRow {
  const char* Label;
  const wchar_t* Script;  // how the page asks
};
void PrintTo(const TWindowRow& row, std::ostream* out) { *out << row.Label; }

// Each row asks for popup.html in its own way, through window.open or through the target=_blank
// link.
class NewWindow : public PageRequests, public ::testing::WithParamInterface<TWindowRow> {
 protected:
  // Registers a handler that records the request and then does `decide`.
  void Handle(std::function<void(ICoreWebView2NewWindowRequestedEventArgs*)> decide) {
    // Each call adds another handler; the token is dropped, so none is removed.
    EventRegistrationToken token{};
    ASSERT_EQ(S_OK, FClient.WebView()->add_NewWindowRequested(
                        TNewWindowRequestedHandler::Make(
                            L"new window",
                            [this, decide](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
                              TRequest r;
                              TEngineString uri;
                              args->get_Uri(uri.Receive());
                              r.Uri = uri.Text();
                              args->get_IsUserInitiated(&r.UserInitiated);
                              FRequests.push_back(r);
                              // The request is recorded before decide runs, so FRequests grows
                              // even when decide takes a deferral and returns.
                              decide(args);
                            })
                            .Get(),
                        &token));
  }
  // In the window.open row the comma makes the script's value 1 instead of the opened window.
  void Ask() { FClient.Eval(GetParam().Script); }
  std::vector<TRequest> FRequests;
};

TEST_P(NewWindow, IsRaisedWithTheUriAndNoUserGestureForAScript) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2::add_NewWindowRequested: raised when content inside the WebView requests to open a new window, "
      "such as through window.open or a link with target=_blank; get_Uri is the target URI; get_IsUserInitiated is "
      "TRUE only when a user gesture caused the request");
  // Handled TRUE stops the runtime from opening a popup; only the recorded fields are checked.
  Handle([](ICoreWebView2NewWindowRequestedEventArgs* args) { args->put_Handled(TRUE); });
  Ask();
  ASSERT_TRUE(PumpUntil([&] { return !FRequests.empty(); }));
  EXPECT_EQ(L"https://pages.example/popup.html", FRequests[0].Uri);
  // A click or window.open run from Eval comes with no user gesture, so IsUserInitiated must be
  // FALSE.
  EXPECT_FALSE(FRequests[0].UserInitiated);
}

TEST_P(NewWindow, HandledWithoutANewWindowOpensNothing) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2NewWindowRequestedEventArgs::put_Handled: TRUE without a NewWindow: 'no WebView is opened'; the "
      "page that asked stays");
  Handle([](ICoreWebView2NewWindowRequestedEventArgs* args) { args->put_Handled(TRUE); });
  Ask();
  ASSERT_TRUE(PumpUntil([&] { return !FRequests.empty(); }));
  EXPECT_EQ(L"\"first\"", FClient.Eval(L"document.title"));
  EXPECT_EQ(0, Popups());
  EXPECT_EQ(L"https://pages.example/index.html", Source());
}

TEST_P(NewWindow, NotHandledOpensTheRuntimesPopup) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2::add_NewWindowRequested: 'If you do not handle the event (Handled FALSE and no NewWindow), the "
      "WebView opens a popup window' with the content (here the engine's own page target)");
  // The handler changes nothing: Handled stays FALSE and no NewWindow is given, so the default
  // must apply.
  Handle([](ICoreWebView2NewWindowRequestedEventArgs*) {});
  Ask();
  std::wstring urls;
  EXPECT_TRUE(PumpUntil([&] { return Popups(&urls) == 1; }));
  // Exactly one URL, ended by a newline.
  EXPECT_EQ(L"https://pages.example/popup.html\n", urls);
  EXPECT_EQ(L"https://pages.example/index.html", Source());
}

TEST_P(NewWindow, ANewWindowGivenShowsTheContent) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2NewWindowRequestedEventArgs::put_NewWindow: the WebView given becomes the new window and the "
      "content requested is shown in it (it must not have navigated before)");
  // A second client on the shared folder that has not navigated, which put_NewWindow requires.
  TClient second;
  ASSERT_EQ(S_OK, second.Start(SharedFolder()));
  Handle([&](ICoreWebView2NewWindowRequestedEventArgs* args) {
    args->put_NewWindow(second.WebView());
    args->put_Handled(TRUE);
  });
  Ask();
  // The popup content completing in the second client shows that it became the new window.
  ASSERT_TRUE(PumpUntil([&] { return second.Completed() > 0; }));
  TEngineString source;
  second.WebView()->get_Source(source.Receive());
  EXPECT_EQ(L"https://pages.example/popup.html", source.Text());
  EXPECT_EQ(0, Popups());
}

TEST_P(NewWindow, ADeferralHoldsTheDecisionUntilItCompletes) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2NewWindowRequestedEventArgs::GetDeferral: the request waits until the deferral is completed; "
      "what the handler set by then decides");
  // Held as IUnknown because the deferral interface is not declared; Complete is reached through
  // IDeferralOfARequest.
  ComPtr<IUnknown> deferral;
  Handle([&](ICoreWebView2NewWindowRequestedEventArgs* args) { args->GetDeferral(&deferral); });
  Ask();
  // The handler has taken the deferral. Until Complete, no popup may open and the page stays.
  ASSERT_TRUE(PumpUntil([&] { return deferral != nullptr; }));
  EXPECT_EQ(L"\"first\"", FClient.Eval(L"document.title"));
  EXPECT_EQ(0, Popups());
  // Handled was never set, so completing the deferral leaves the default: the runtime opens one
  // popup.
  EXPECT_EQ(S_OK, static_cast<IDeferralOfARequest*>(deferral.Get())->Complete());
  EXPECT_TRUE(PumpUntil([&] { return Popups() == 1; }));
}

INSTANTIATE_TEST_SUITE_P(Rows, NewWindow,
                         ::testing::Values(TWindowRow{"WindowOpen", L"window.open('popup.html'), 1"},
                                           TWindowRow{"TargetBlankLink", L"document.getElementById('blank').click()"}));

}  // namespace
}  // namespace conformance
