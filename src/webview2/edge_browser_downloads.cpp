// TEdgeBrowser's downloads: DownloadStarting of ICoreWebView2_4, subscribed only when a host asks
// for it (a browser without download settings keeps the runtime's own behaviour), and the
// StateChanged of each download the host watches.
#include "webview2/com_handler.h"
#include "webview2/edge_browser.h"

using Microsoft::WRL::ComPtr;

namespace {
using TDownloadStartingHandler =
    TComHandlerOf<ICoreWebView2DownloadStartingEventHandler, ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs*>;
using TStateChangedHandler =
    TComHandlerOf<ICoreWebView2StateChangedEventHandler, ICoreWebView2DownloadOperation*, IUnknown*>;
}  // namespace

// Fails before the WebView exists, and returns S_OK without adding a handler while
// FDownloadSubscription is already held, so each DownloadStarting reaches the events once.
HRESULT TEdgeBrowser::SubscribeDownloads() {
  if (!FWebView) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
  if (FDownloadSubscription) return S_OK;
  ComPtr<ICoreWebView2_4> webView4;
  HRESULT hr = FWebView->QueryInterface(ICoreWebView2_4::Iid(), reinterpret_cast<void**>(webView4.GetAddressOf()));
  if (FAILED(hr)) return hr;
  // A query that succeeds yet leaves no interface is still reported as a runtime without
  // ICoreWebView2_4.
  if (!webView4) return E_NOINTERFACE;
  // The handler captures the shared link, not this: once the destructor clears Events, a late
  // DownloadStarting reaches nothing.
  std::shared_ptr<TBrowserLink> link = FLink;
  ComPtr<ICoreWebView2DownloadStartingEventHandler> handler = TDownloadStartingHandler::Make(
      L"the DownloadStarting event", [link](ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* args) {
        if (IBrowserEvents* events = link->Events) events->HandleDownloadStarting(args);
      });
  EventRegistrationToken token{};
  hr = webView4->add_DownloadStarting(handler.Get(), &token);
  // On a refused add FDownloadSubscription stays empty, so a later call tries again.
  if (FAILED(hr)) return hr;
  // The token holds webView4 itself, so the removal reaches ICoreWebView2_4 even after FWebView is
  // let go of.
  FDownloadSubscription =
      TEventToken<ICoreWebView2_4>(webView4.Get(), &ICoreWebView2_4::remove_DownloadStarting, token);
  return S_OK;
}

HRESULT TEdgeBrowser::WatchDownload(ICoreWebView2DownloadOperation* operation) {
  if (!operation) return E_POINTER;
  // Keyed by the operation's pointer: a second watch of the same operation keeps the one handler
  // it has.
  if (FDownloadWatches.count(operation)) return S_OK;
  std::shared_ptr<TBrowserLink> link = FLink;
  ComPtr<ICoreWebView2StateChangedEventHandler> handler = TStateChangedHandler::Make(
      L"a download's StateChanged event", [link](ICoreWebView2DownloadOperation* sender, IUnknown*) {
        if (IBrowserEvents* events = link->Events) events->HandleDownloadStateChanged(sender);
      });
  EventRegistrationToken token{};
  const HRESULT hr = operation->add_StateChanged(handler.Get(), &token);
  if (FAILED(hr)) return hr;
  // The token holds its own reference to operation, so the pointer used as the key stays valid
  // while it is watched.
  FDownloadWatches.emplace(operation, TEventToken<ICoreWebView2DownloadOperation>(
                                          operation, &ICoreWebView2DownloadOperation::remove_StateChanged, token));
  return S_OK;
}

void TEdgeBrowser::StopWatchingDownload(ICoreWebView2DownloadOperation* operation) {
  auto it = FDownloadWatches.find(operation);
  if (it == FDownloadWatches.end()) return;
  // Out of the map first: the removal may reach this browser again.
  TEventToken<ICoreWebView2DownloadOperation> watch = std::move(it->second);
  // watch's destructor runs remove_StateChanged when this function returns, with the entry already
  // gone, so a StopWatchingDownload reached from that removal finds nothing and returns.
  FDownloadWatches.erase(it);
}
