// HistoryChanged and its place among a navigation's events.
#include <string>
#include <vector>

#include "conformance.h"
#include "webview2/com_handler.h"

namespace conformance {
namespace {

// ICoreWebView2HistoryChangedEventHandler, which the plug-in's declarations leave out.
struct IHistoryChangedHandler : public IUnknown {
  // A function-local static gives one IID object to every caller, in the same Iid() form that
  // TComHandlerOf is used with for the other handlers.
  static const IID& Iid() {
    static const IID kIid = {0xc79a420c, 0xefd9, 0x4058, {0x92, 0x95, 0x3e, 0x8b, 0x4b, 0xca, 0xb6, 0x45}};
    return kIid;
  }
  // The same shape as the other event handler interfaces: IUnknown followed by a single Invoke
  // that takes the sender and the arguments.
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, IUnknown* args) = 0;
};
using THistoryChangedHandler = TComHandlerOf<IHistoryChangedHandler, ICoreWebView2*, IUnknown*>;

class History : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    if (HasFatalFailure()) return;
    // Every handler appends its event's name to FEvents in the order the events fire, so the test
    // can compare the whole sequence; one token is reused because nothing is ever removed.
    ICoreWebView2* webview = FClient.WebView();
    EventRegistrationToken token{};
    ASSERT_EQ(S_OK,
              webview->add_NavigationStarting(
                  TNavigationStartingHandler::Make(L"starting",
                                                   [this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs*) {
                                                     FEvents.push_back("NavigationStarting");
                                                   })
                      .Get(),
                  &token));
    ASSERT_EQ(S_OK, webview->add_SourceChanged(
                        TSourceChangedHandler::Make(L"source",
                                                    [this](ICoreWebView2*, ICoreWebView2SourceChangedEventArgs*) {
                                                      FEvents.push_back("SourceChanged");
                                                    })
                            .Get(),
                        &token));
    ASSERT_EQ(S_OK, webview->add_ContentLoading(
                        TContentLoadingHandler::Make(L"loading",
                                                     [this](ICoreWebView2*, ICoreWebView2ContentLoadingEventArgs*) {
                                                       FEvents.push_back("ContentLoading");
                                                     })
                            .Get(),
                        &token));
    ASSERT_EQ(S_OK, webview->add_HistoryChanged(THistoryChangedHandler::Make(L"history",
                                                                             [this](ICoreWebView2* sender, IUnknown*) {
                                                                               BOOL back = FALSE;
                                                                               // CanGoBack is read while HistoryChanged is being
                                                                               // raised, so the entry records what the history was
                                                                               // at that moment.
                                                                               sender->get_CanGoBack(&back);
                                                                               FEvents.push_back(
                                                                                   back ? "HistoryChanged (can go back)"
                                                                                        : "HistoryChanged");
                                                                             })
                                                    .Get(),
                                                &token));
    ASSERT_EQ(S_OK,
              webview->add_NavigationCompleted(
                  TNavigationCompletedHandler::Make(L"completed",
                                                    [this](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs*) {
                                                      FEvents.push_back("NavigationCompleted");
                                                    })
                      .Get(),
                  &token));
  }
  // Holds only the names recorded since the last clear, in arrival order.
  std::vector<std::string> FEvents;
};

TEST_F(History, ChangesAfterSourceChangedAndContentLoadingBeforeNavigationCompleted) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2::add_HistoryChanged: 'raised for changes to joint session history, which consists of "
      "top-level and manual frame navigations. Use HistoryChanged to verify that the CanGoBack or CanGoForward "
      "value has changed'; event order NavigationStarting, SourceChanged, ContentLoading, HistoryChanged, "
      "NavigationCompleted (ICoreWebView2::add_NavigationStarting, webview2-abi.md fact 8)");
  ASSERT_TRUE(FClient.NavigateToStringAndWait(L"<p>first</p>"));
  FEvents.clear();  // (whether the first can go back depends on the page's start, see the README)
  // After the first page, this second navigation should leave an entry to go back to, hence the
  // expected "(can go back)".
  ASSERT_TRUE(FClient.NavigateToStringAndWait(L"<p>second</p>"));
  // The whole vector is compared, so a missing event, an extra one or a change in order all fail
  // the test.
  EXPECT_EQ((std::vector<std::string>{"NavigationStarting", "SourceChanged", "ContentLoading",
                                      "HistoryChanged (can go back)", "NavigationCompleted"}),
            FEvents);
}

}  // namespace
}  // namespace conformance
