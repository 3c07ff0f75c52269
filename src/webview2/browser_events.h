#pragma once
// IBrowserEvents: what a browser control (edge_browser.h) tells the object that hosts it: the
// outcome of the WebView's creation, the registration of its document script, the WebView's
// events and every script result, with the engine's raw arguments. Each call may end in code
// that destroys the browser (and its host with it); the browser touches itself afterwards only
// when it still exists.
#include <windows.h>
#include <string>
#include "webview2/webview2.h"
#include "webview2/webview2_downloads.h"
#include "webview2/webview2_permissions.h"

class IBrowserEvents {
 public:
  // Every outcome of CreateWebView: S_OK once the WebView and its settings are held.
  virtual void HandleCreateWebViewCompleted(HRESULT result) = 0;
  // Once per created WebView, after HandleCreateWebViewCompleted: the document script is
  // registered (or its registration failed with result, or there was none, S_OK).
  virtual void HandleInitScriptRegistered(HRESULT result) = 0;
  virtual void HandleWebMessageReceived(ICoreWebView2WebMessageReceivedEventArgs* args) = 0;
  // context: the text that the ExecuteScript call being answered was given.
  virtual void HandleExecuteScriptCompleted(HRESULT errorCode, LPCWSTR resultObjectAsJson,
                                            const std::wstring& context) = 0;
  virtual void HandleNavigationStarting(ICoreWebView2NavigationStartingEventArgs* args) = 0;
  virtual void HandleNavigationCompleted(ICoreWebView2NavigationCompletedEventArgs* args) = 0;
  virtual void HandleContentLoading(ICoreWebView2ContentLoadingEventArgs* args) = 0;
  virtual void HandleDocumentTitleChanged(IUnknown* args) = 0;
  virtual void HandleSourceChanged(ICoreWebView2SourceChangedEventArgs* args) = 0;
  virtual void HandleProcessFailed(ICoreWebView2ProcessFailedEventArgs* args) = 0;
  // The controller's events: the user tabs out of the page (the host may move the focus on
  // and set Handled), the WebView got or lost the keyboard focus, a key with Ctrl or Alt, a
  // function key or the like is about to reach the page (Handled keeps it from the page).
  virtual void HandleMoveFocusRequested(ICoreWebView2MoveFocusRequestedEventArgs* args) = 0;
  virtual void HandleGotFocus() = 0;
  virtual void HandleLostFocus() = 0;
  virtual void HandleAcceleratorKeyPressed(ICoreWebView2AcceleratorKeyPressedEventArgs* args) = 0;
  // A page asks for a permission; the host may put_State before it returns. Subscribed only on
  // request (TEdgeBrowser::SubscribePermissionRequests).
  virtual void HandlePermissionRequested(ICoreWebView2PermissionRequestedEventArgs* args) = 0;
  // A download begins (the host may cancel it or choose its file and hide the dialog before it
  // returns), and a watched download's state changed (TEdgeBrowser::SubscribeDownloads and
  // WatchDownload).
  virtual void HandleDownloadStarting(ICoreWebView2DownloadStartingEventArgs* args) = 0;
  virtual void HandleDownloadStateChanged(ICoreWebView2DownloadOperation* operation) = 0;

 protected:
  // Never destroyed through this interface: the browser only calls it.
  ~IBrowserEvents() = default;
};
