// TEdgeBrowser's PermissionRequested subscription: made only when a host asks for it, so a
// browser without permission rules leaves every request to the runtime, as before.
#include "webview2/com_handler.h"
#include "webview2/edge_browser.h"

namespace {
using TPermissionRequestedHandler = TComHandlerOf<ICoreWebView2PermissionRequestedEventHandler, ICoreWebView2*,
                                                  ICoreWebView2PermissionRequestedEventArgs*>;
}  // namespace

HRESULT TEdgeBrowser::SubscribePermissionRequests() {
  if (!FWebView) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
  if (FPermissionSubscription) return S_OK;
  std::shared_ptr<TBrowserLink> link = FLink;
  Microsoft::WRL::ComPtr<ICoreWebView2PermissionRequestedEventHandler> handler = TPermissionRequestedHandler::Make(
      L"the PermissionRequested event", [link](ICoreWebView2*, ICoreWebView2PermissionRequestedEventArgs* args) {
        if (IBrowserEvents* events = link->Events) events->HandlePermissionRequested(args);
      });
  EventRegistrationToken token{};
  const HRESULT hr = FWebView->add_PermissionRequested(handler.Get(), &token);
  if (FAILED(hr)) return hr;
  FPermissionSubscription =
      TEventToken<ICoreWebView2>(FWebView.Get(), &ICoreWebView2::remove_PermissionRequested, token);
  return S_OK;
}
