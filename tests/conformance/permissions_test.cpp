// PermissionRequested: a page's request for a permission reaches the client, whose State decides
// what the page's call and navigator.permissions.query see. The page is served from a virtual
// host: these features need a secure origin.
#include "conformance.h"
#include "webview2/com_handler.h"
#include "webview2/webview2_permissions.h"

namespace conformance {
namespace {

using TPermissionHandler = TComHandlerOf<ICoreWebView2PermissionRequestedEventHandler, ICoreWebView2*,
                                         ICoreWebView2PermissionRequestedEventArgs*>;

// One PermissionRequested as the client saw it.
struct TAsked {
  std::wstring Uri;
  COREWEBVIEW2_PERMISSION_KIND Kind = -1;
};

class Permissions : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // Nothing to map without a started client.
    if (HasFatalFailure()) return;
    FSite.Write(L"index.html", "<title>asks</title><p>asks for permissions</p>");
    ComPtr<ICoreWebView2_3> webview3;
    ASSERT_EQ(S_OK, FClient.WebView()->QueryInterface(ICoreWebView2_3::Iid(), &webview3));
    // The virtual host gives the page the secure origin that notifications and geolocation
    // require.
    ASSERT_EQ(S_OK, webview3->SetVirtualHostNameToFolderMapping(L"asks.example", FSite.Path().c_str(),
                                                                COREWEBVIEW2_HOST_RESOURCE_ACCESS_KIND_DENY));
  }
  // Handles PermissionRequested with decide(args) from now on.
  void Handle(std::function<void(ICoreWebView2PermissionRequestedEventArgs*)> decide) {
    EventRegistrationToken token{};
    // The token is dropped; the handler lives as long as the client.
    ASSERT_EQ(S_OK, FClient.WebView()->add_PermissionRequested(
                        TPermissionHandler::Make(
                            L"permission",
                            [this, decide](ICoreWebView2*, ICoreWebView2PermissionRequestedEventArgs* args) {
                              TAsked asked;
                              LPWSTR uri = nullptr;
                              args->get_Uri(&uri);
                              // The caller owns get_Uri's string; a null leaves Uri empty, and
                              // CoTaskMemFree on null does nothing.
                              if (uri) asked.Uri = uri;
                              CoTaskMemFree(uri);
                              args->get_PermissionKind(&asked.Kind);
                              FAsked.push_back(asked);
                              // The request is recorded first, so the count is right even when
                              // decide only takes a deferral.
                              decide(args);
                            })
                            .Get(),
                        &token));
  }
  void Open() { ASSERT_TRUE(FClient.NavigateAndWait(L"https://asks.example/index.html")); }

  TTempFolder FSite{L"asks"};
  std::vector<TAsked> FAsked;
};

TEST_F(Permissions, AllowGrantsTheRequestAndNamesItsKindAndDocument) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2::add_PermissionRequested: raised when content requests a permission; "
      "ICoreWebView2PermissionRequestedEventArgs: Uri of the content, PermissionKind, State ALLOW grants it");
  // Each request is granted.
  Handle([](ICoreWebView2PermissionRequestedEventArgs* args) { args->put_State(COREWEBVIEW2_PERMISSION_STATE_ALLOW); });
  Open();
  // Await waits for the promise and returns its settled value as JSON.
  EXPECT_EQ(L"\"granted\"", FClient.Await(L"Notification.requestPermission()"));
  ASSERT_EQ(1u, FAsked.size());
  // The kind must name notifications.
  EXPECT_EQ(4, FAsked[0].Kind);  // COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS
  EXPECT_EQ(L"https://asks.example/index.html", FAsked[0].Uri);
}

TEST_F(Permissions, DenyRefusesTheRequest) {
  CONFORMANCE_SOURCE("ICoreWebView2PermissionRequestedEventArgs::put_State: DENY denies the permission request");
  Handle([](ICoreWebView2PermissionRequestedEventArgs* args) { args->put_State(COREWEBVIEW2_PERMISSION_STATE_DENY); });
  Open();
  // The page reports the error callback's code, and 0 if a position was obtained; geolocation's
  // PERMISSION_DENIED code is 1.
  EXPECT_EQ(L"1", FClient.Await(L"new Promise(function (done) { navigator.geolocation.getCurrentPosition("
                                L"function () { done(0); }, function (e) { done(e.code); }); })"));
  // After the denial the query reports "denied"; the size check below shows that the query raised
  // no second PermissionRequested.
  EXPECT_EQ(L"\"denied\"", FClient.Await(L"navigator.permissions.query({name: 'geolocation'})"
                                         L".then(function (s) { return s.state; })"));
  ASSERT_EQ(1u, FAsked.size());
  EXPECT_EQ(3, FAsked[0].Kind);  // COREWEBVIEW2_PERMISSION_KIND_GEOLOCATION
}

TEST_F(Permissions, TheRequestWaitsForATakenDeferral) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2PermissionRequestedEventArgs::GetDeferral: the request is completed when the deferral's "
      "Complete is called; the State set until then decides");
  // Filled by the handler; an empty pointer means the request has not reached the client yet.
  ComPtr<ICoreWebView2Deferral> deferral;
  ComPtr<ICoreWebView2PermissionRequestedEventArgs> held;
  Handle([&](ICoreWebView2PermissionRequestedEventArgs* args) {
    // The args are kept so their State can be set after the handler has returned.
    held = args;
    args->GetDeferral(&deferral);
  });
  Open();
  // Eval returns 1 at once; window.answer changes only when the permission promise settles.
  EXPECT_EQ(L"1", FClient.Eval(L"window.answer = 'waiting'; Notification.requestPermission()"
                               L".then(function (s) { window.answer = s; }); 1"));
  ASSERT_TRUE(PumpUntil([&] { return deferral != nullptr; }));
  // The deferral is held, so the promise has not settled.
  EXPECT_EQ(L"\"waiting\"", FClient.Eval(L"window.answer"));
  // The State is set after the handler returned but before Complete, and that State decides the
  // request.
  ASSERT_EQ(S_OK, held->put_State(COREWEBVIEW2_PERMISSION_STATE_ALLOW));
  ASSERT_EQ(S_OK, deferral->Complete());
  // EvalUntil polls until window.answer reads "granted".
  EXPECT_TRUE(FClient.EvalUntil(L"window.answer", L"\"granted\""));
}

}  // namespace
}  // namespace conformance
