/*
 * Hosts a WebView2 in a child window that it creates under the host's parent window, and passes
 * the engine's events and results to an IBrowserEvents. Creation runs asynchronously: environment,
 * then controller, then WebView and settings, then registration of the document script. The state
 * moves None → Creating → Created → Ready, or to Failed. Every handler and completion captures the
 * shared TBrowserLink instead of this. The destructor clears the link, so any callback that
 * arrives later does nothing. The window must exist before the environment completes, or
 * controller creation fails. A watch on the windows above the browser's own window keeps the
 * controller's visibility, position and focus in step with them.
 */
#include "webview2/edge_browser.h"
#include <versionhelpers.h>
#include <new>
#include "webview2/com_handler.h"
#include "webview2/engine_state.h"
#include "webview2/environment_options.h"
#include "webview2/webview2_loader.h"
#include "support/diagnostic_log.h"
#include "support/errors.h"
#include "support/guard.h"
#include "support/module.h"
#include "support/text.h"

using Microsoft::WRL::ComPtr;

namespace {
// Returned by every operation while no WebView is held: before creation has finished, and again
// after ReleaseWebView.
const HRESULT kNotCreated = HRESULT_FROM_WIN32(ERROR_INVALID_STATE);

// The first call returns the size needed, counting the terminating null. For example, "%A%\b" with
// A set to "C:\T" gives size 7 for the 6 characters "C:\T\b", and the resize drops the null. Any
// failure returns the text unexpanded, and empty text stays empty.
std::wstring ExpandEnvironment(const std::wstring& text) {
  if (text.empty()) return text;
  DWORD size = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
  if (size == 0) return text;
  std::wstring expanded(size, L'\0');
  size = ExpandEnvironmentStringsW(text.c_str(), &expanded[0], size);
  if (size == 0) return text;
  expanded.resize(size - 1);
  return expanded;
}

// Gives a zero rectangle when there is no window; a failing GetClientRect also leaves it zero.
RECT ClientRect(HWND window) {
  RECT rect = {0, 0, 0, 0};
  if (window) GetClientRect(window, &rect);
  return rect;
}

// An event handler object that tells the browser's events while the browser exists.
template <class Handler, class Args>
auto MakeEventHandler(const wchar_t* site, const std::shared_ptr<TBrowserLink>& link,
                      void (IBrowserEvents::*handle)(Args*)) {
  // The lambda holds the shared link, not the browser. Once the destructor has cleared Events, an
  // event that still arrives is dropped. The sender argument is ignored.
  return Handler::Make(site, [link, handle](ICoreWebView2*, Args* args) {
    if (IBrowserEvents* events = link->Events) (events->*handle)(args);
  });
}

// The same for the controller's events.
template <class Handler, class Args>
auto MakeControllerHandler(const wchar_t* site, const std::shared_ptr<TBrowserLink>& link,
                           void (IBrowserEvents::*handle)(Args*)) {
  return Handler::Make(site, [link, handle](ICoreWebView2Controller*, Args* args) {
    if (IBrowserEvents* events = link->Events) (events->*handle)(args);
  });
}
// The focus events carry only an IUnknown with nothing in it, so the handler calls a method that
// takes no arguments.
auto MakeFocusHandler(const wchar_t* site, const std::shared_ptr<TBrowserLink>& link,
                      void (IBrowserEvents::*handle)()) {
  return TFocusChangedHandler::Make(site, [link, handle](ICoreWebView2Controller*, IUnknown*) {
    if (IBrowserEvents* events = link->Events) (events->*handle)();
  });
}

// Reads the window's own WS_VISIBLE style rather than IsWindowVisible, because each ancestor is
// tested on its own by ParentsHidden.
bool HiddenOrMinimised(HWND window) {
  return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) == 0 || IsIconic(window);
}
}  // namespace

// The link exists before any handler is made, so every handler can capture it.
TEdgeBrowser::TEdgeBrowser(IBrowserEvents& events) : FEvents(events), FLink(std::make_shared<TBrowserLink>()) {
  FLink->Browser = this;
  FLink->Events = &events;
}

TEdgeBrowser::~TEdgeBrowser() {
  // From here on no completion or event reaches this object, also not one that the engine
  // delivers synchronously while the controller is closed or the window destroyed.
  FLink->Browser = nullptr;
  FLink->Events = nullptr;
  // Stopped first, so messages to the windows above no longer reach this object while it is being
  // torn down.
  FParentWatch.Stop();
  if (FWebView) {
    UnsubscribeEvents();
    // Removed only when registration returned an id. This happens while the WebView is still held
    // and before the controller closes.
    if (!FInitScriptId.empty()) FWebView->RemoveScriptToExecuteOnDocumentCreated(FInitScriptId.c_str());
  }
  if (FController) FController->Close();
  FSettings.Reset();
  FWebView.Reset();
  FController.Reset();
  FEnvironment.Reset();
  // FHandle and the user data are cleared before DestroyWindow. The messages sent during
  // destruction then reach DefWindowProc through WindowProc's null test, not this object.
  if (FHandle) {
    HWND window = FHandle;
    FHandle = nullptr;
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
  }
}

// ---- window ------------------------------------------------------------------------------------

void TEdgeBrowser::SetParentWindow(HWND parent) {
  // A window that already exists is only reparented. The watch is restarted because the chain of
  // ancestors has changed.
  if (FHandle) {
    SetParent(FHandle, parent);
    WatchParents();
    return;
  }
  // Ensure registers the class once per module; later calls return true at once.
  if (!EngineState().WindowClass.Ensure(&TEdgeBrowser::WindowProc))
    Fail(L"Could not register the browser window class (error " + DecimalText(GetLastError()) + L").");
  // Created with zero size; WM_SIZE, and UpdateBounds after controller creation, give the WebView
  // its bounds.
  HWND window =
      CreateWindowExW(0, kBrowserWindowClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                      0, 0, parent, nullptr, EngineState().WindowClass.Instance(), nullptr);
  if (!window) Fail(L"Could not create the browser window (error " + DecimalText(GetLastError()) + L").");
  FHandle = window;
  // Set only after CreateWindowExW returns, so the messages sent during creation go to
  // DefWindowProc.
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  WatchParents();
}

void TEdgeBrowser::WatchParents() {
  // The callback uses this. The watch is stopped in the destructor and on WM_NCDESTROY, before the
  // object or its window goes away.
  FParentWatch.Watch(FHandle, [this](HWND window, bool parent, UINT message, WPARAM, LPARAM lParam) {
    ParentWindowMessage(window, parent, message, lParam);
  });
  // Only what the windows above say from now on counts: a window that is never shown (a host
  // that keeps its Rectangles off screen) leaves the browser as its own window is.
  FParentsHidden = false;
  // Remembered so that ParentWindowMessage can tell when minimising or restoring changes this
  // value.
  FParentsMinimised = ParentsMinimised();
}

// Counts only minimised windows; ParentsHidden also counts windows without WS_VISIBLE.
bool TEdgeBrowser::ParentsMinimised() const {
  for (HWND window : FParentWatch.Windows())
    if (IsIconic(window)) return true;
  return false;
}

bool TEdgeBrowser::ParentsHidden() const {
  for (HWND window : FParentWatch.Windows())
    if (HiddenOrMinimised(window)) return true;
  return false;
}

// Windows tells a child window nothing when a window above it is shown, hidden, minimised or
// moved, or when its parent (the Rectangle) receives the focus: the watch hears the
// WM_WINDOWPOSCHANGED and WM_SETFOCUS those windows receive.
void TEdgeBrowser::ParentWindowMessage(HWND, bool parent, UINT message, LPARAM lParam) {
  // The window may already be destroyed while the watch still reports.
  if (!FHandle) return;
  if (message == WM_SETFOCUS) {
    if (parent) TakeFocus();
    return;
  }
  if (message != WM_WINDOWPOSCHANGED) return;
  const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
  // Show, hide, minimise and restore all pass here (a move or resize alone says nothing about
  // visibility); the controller hears only a change.
  const bool iconic = ParentsMinimised();
  const bool showOrHide = position && (position->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW));
  // A minimise need not carry SWP_HIDEWINDOW, hence the second test. Example: a parent is
  // minimised, so iconic is true while FParentsMinimised is false. Then wasShown is true,
  // FParentsHidden becomes true, shown is false, and put_IsVisible(FALSE) is called. On restore
  // the same path leads to put_IsVisible(TRUE).
  if (showOrHide || iconic != FParentsMinimised) {
    FParentsMinimised = iconic;
    const bool wasShown = Visible() && !FParentsHidden;
    FParentsHidden = ParentsHidden();
    const bool shown = Visible() && !FParentsHidden;
    if (FController && shown != wasShown) FController->put_IsVisible(shown ? TRUE : FALSE);
  }
  // A window above this one moved: the WebView's place on the screen changed with it.
  if (FController && position && !(position->flags & SWP_NOMOVE)) FController->NotifyParentWindowPositionChanged();
}

// Reads only this window's own style, not its ancestors'; false when there is no window.
bool TEdgeBrowser::Visible() const { return FHandle && (GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_VISIBLE) != 0; }

// SW_SHOWNA shows the window without activating it. The controller stays hidden while a window
// above is hidden or minimised.
void TEdgeBrowser::SetVisible(bool visible) {
  if (FHandle) ShowWindow(FHandle, visible ? SW_SHOWNA : SW_HIDE);
  if (FController) FController->put_IsVisible(visible && !FParentsHidden ? TRUE : FALSE);
}

// GetKeyState is negative while the key is down. If Tab brought the focus, the WebView is told
// NEXT, or PREVIOUS with Shift, so the page can focus its first or last element rather than a
// programmatic target.
void TEdgeBrowser::TakeFocus() {
  if (!FController) return;
  COREWEBVIEW2_MOVE_FOCUS_REASON reason = COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC;
  if (GetKeyState(VK_TAB) < 0)
    reason = GetKeyState(VK_SHIFT) < 0 ? COREWEBVIEW2_MOVE_FOCUS_REASON_PREVIOUS : COREWEBVIEW2_MOVE_FOCUS_REASON_NEXT;
  FController->MoveFocus(reason);
}

// The user data is null until SetParentWindow stores this, and again once it has been cleared on
// destruction.
LRESULT CALLBACK TEdgeBrowser::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* browser = reinterpret_cast<TEdgeBrowser*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Nothing may unwind into the window manager.
  if (!browser) return DefWindowProcW(window, message, wParam, lParam);
  LRESULT result = 0;
  // If the call throws, the exception is logged and the result stays 0.
  GuardedCall(L"the browser window procedure", [&] { result = browser->OwnWindowMessage(message, wParam, lParam); });
  return result;
}

LRESULT TEdgeBrowser::OwnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // HandleWindowMessage answers first. When it returns true, the handling below is skipped; this
  // class's version always returns false.
  if (HandleWindowMessage(message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_SIZE: UpdateBounds(); break;
    case WM_SETFOCUS: TakeFocus(); break;
    case WM_NCDESTROY:
      // Destroyed with its parent: forget the handle and the windows above; the WebView objects
      // stay until destruction.
      FParentWatch.Stop();
      // Cleared before DefWindowProc, so nothing after this last message calls back into this
      // object.
      SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
      result = DefWindowProcW(FHandle, message, wParam, lParam);
      // With FHandle null, Visible returns false, UpdateBounds does nothing, and a later
      // SetParentWindow creates a new window.
      FHandle = nullptr;
      return result;
    default: break;
  }
  return DefWindowProcW(FHandle, message, wParam, lParam);
}

bool TEdgeBrowser::HandleWindowMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

void TEdgeBrowser::UpdateBounds() {
  // The controller's parent is FHandle, so its bounds are this window's client rectangle.
  if (FController && FHandle) FController->put_Bounds(ClientRect(FHandle));
}

void TEdgeBrowser::MatchControllerVisibility() {
  // A controller starts visible; a window hidden while the WebView was being created stays so.
  if (FController && (!Visible() || FParentsHidden)) FController->put_IsVisible(FALSE);
}

// ---- creation ----------------------------------------------------------------------------------

void TEdgeBrowser::CreateWebView() {
  // Returns with the state unchanged, and HandleCreateWebViewCompleted is never called.
  if (!IsWindows7OrGreater()) return;  // no completion will ever come
  if (FWebView || FBrowserControlState == TBrowserControlState::Creating) return;
  // Set before the loader call, so a completion that is delivered during that call still passes
  // EnvironmentCompleted's state test.
  FBrowserControlState = TBrowserControlState::Creating;

  const std::wstring browserFolder = ExpandEnvironment(BrowserExecutableFolder);
  const std::wstring userDataFolder = ExpandEnvironment(UserDataFolder);
  ComPtr<ICoreWebView2EnvironmentOptions> options =
      TEnvironmentOptions::Make(L"", L"", kTargetCompatibleBrowserVersion, false);
  std::shared_ptr<TBrowserLink> link = FLink;
  ComPtr<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> handler = TEnvironmentCompletedHandler::Make(
      L"the environment creation completion", [link](HRESULT result, ICoreWebView2Environment* environment) {
        if (link->Browser) link->Browser->EnvironmentCompleted(result, environment);
      });

  const HRESULT hr =
      CreateEnvironmentThroughLoader(browserFolder.c_str(), userDataFolder.c_str(), options.Get(), handler.Get());
  // A failing call is final; a completion that might still come is ignored by the state test
  // in EnvironmentCompleted.
  if (FAILED(hr) && link->Browser && FBrowserControlState == TBrowserControlState::Creating && !FEnvironment) {
    FBrowserControlState = TBrowserControlState::Failed;
    NotifyCreateWebViewCompleted(hr);
  }
}

void TEdgeBrowser::RecreateWebView() {
  // ReleaseWebView resets the state to None, so the guard in CreateWebView lets the new creation
  // through.
  ReleaseWebView();
  CreateWebView();
}

void TEdgeBrowser::ReleaseWebView() {
  // The engine's objects of a browser process that ended: nothing to remove from them.
  UnsubscribeEvents();
  FInitScriptId.clear();
  if (FController) FController->Close();
  FSettings.Reset();
  FWebView.Reset();
  FController.Reset();
  FEnvironment.Reset();
  FBrowserControlState = TBrowserControlState::None;
}

void TEdgeBrowser::EnvironmentCompleted(HRESULT result, ICoreWebView2Environment* environment) {
  // Ignores completions that arrive after a release, a failure or a second answer.
  if (FBrowserControlState != TBrowserControlState::Creating || FEnvironment) return;
  if (FAILED(result) || !environment) {
    FBrowserControlState = TBrowserControlState::Failed;
    // A success that brings no environment is reported as E_POINTER.
    NotifyCreateWebViewCompleted(FAILED(result) ? result : E_POINTER);
    return;
  }
  FEnvironment = environment;

  std::shared_ptr<TBrowserLink> link = FLink;
  // Reported if no window exists by the time the environment arrives.
  HRESULT hr = HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
  if (FHandle) {
    ComPtr<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler> handler = TControllerCompletedHandler::Make(
        L"the controller creation completion", [link](HRESULT result, ICoreWebView2Controller* controller) {
          if (link->Browser) link->Browser->ControllerCompleted(result, controller);
        });
    hr = FEnvironment->CreateCoreWebView2Controller(FHandle, handler.Get());
  }
  // The same guard as in CreateWebView, for a controller completion that ran during the call.
  if (FAILED(hr) && link->Browser && FBrowserControlState == TBrowserControlState::Creating && !FController) {
    FBrowserControlState = TBrowserControlState::Failed;
    NotifyCreateWebViewCompleted(hr);
  }
}

void TEdgeBrowser::ControllerCompleted(HRESULT result, ICoreWebView2Controller* controller) {
  if (FBrowserControlState != TBrowserControlState::Creating || FController) return;
  if (FAILED(result) || !controller) {
    FBrowserControlState = TBrowserControlState::Failed;
    NotifyCreateWebViewCompleted(FAILED(result) ? result : E_POINTER);
    return;
  }
  FController = controller;

  // Getting the WebView or its settings can fail; the state then stays Creating.
  ComPtr<ICoreWebView2> webView;
  HRESULT hr = FController->get_CoreWebView2(&webView);
  if (SUCCEEDED(hr) && !webView) hr = E_POINTER;
  if (FAILED(hr)) {
    NotifyCreateWebViewCompleted(hr);
    return;
  }
  FWebView = webView;
  ComPtr<ICoreWebView2Settings> settings;
  hr = FWebView->get_Settings(&settings);
  if (SUCCEEDED(hr) && !settings) hr = E_POINTER;
  if (FAILED(hr)) {
    NotifyCreateWebViewCompleted(hr);
    return;
  }
  FSettings = settings;

  FBrowserControlState = TBrowserControlState::Created;
  // Returns false when the host destroyed the browser inside HandleCreateWebViewCompleted; no
  // member may be touched after that.
  if (!NotifyCreateWebViewCompleted(result)) return;
  // The document script runs only in documents started after its registration completed, so
  // HandleInitScriptRegistered (where the first navigation may go out) waits for that completion.
  SubscribeEvents();
  HRESULT registered = S_OK;
  const bool settled = RegisterInitScript(registered);
  UpdateBounds();
  MatchControllerVisibility();
  // settled is true when no completion will come: there is no script, or the call was refused.
  // InitScriptCompleted is then called directly with a null id; otherwise the asynchronous
  // completion calls it.
  if (settled) InitScriptCompleted(registered, nullptr);
}

bool TEdgeBrowser::NotifyCreateWebViewCompleted(HRESULT result) {
  // The copy keeps the link alive even if the handler destroys this object, so reading Browser
  // afterwards is valid.
  std::shared_ptr<TBrowserLink> link = FLink;
  FEvents.HandleCreateWebViewCompleted(result);
  return link->Browser != nullptr;
}

void TEdgeBrowser::SubscribeEvents() {
  if (!FWebView) return;
  ICoreWebView2* webView = FWebView.Get();
  auto& s = FSubscriptions;
  // Each SubscribeEvent result is kept; resetting it in UnsubscribeEvents removes the handler
  // again. The temporary ComPtr from Make lets go of its reference once the engine holds the
  // handler.
  s.push_back(SubscribeEvent(webView, &ICoreWebView2::add_NavigationStarting, &ICoreWebView2::remove_NavigationStarting,
                             MakeEventHandler<TNavigationStartingHandler>(L"the NavigationStarting event", FLink,
                                                                          &IBrowserEvents::HandleNavigationStarting)
                                 .Get()));
  s.push_back(SubscribeEvent(webView, &ICoreWebView2::add_NavigationCompleted,
                             &ICoreWebView2::remove_NavigationCompleted,
                             MakeEventHandler<TNavigationCompletedHandler>(L"the NavigationCompleted event", FLink,
                                                                           &IBrowserEvents::HandleNavigationCompleted)
                                 .Get()));
  s.push_back(SubscribeEvent(webView, &ICoreWebView2::add_ContentLoading, &ICoreWebView2::remove_ContentLoading,
                             MakeEventHandler<TContentLoadingHandler>(L"the ContentLoading event", FLink,
                                                                      &IBrowserEvents::HandleContentLoading)
                                 .Get()));
  s.push_back(SubscribeEvent(webView, &ICoreWebView2::add_DocumentTitleChanged,
                             &ICoreWebView2::remove_DocumentTitleChanged,
                             MakeEventHandler<TDocumentTitleChangedHandler>(L"the DocumentTitleChanged event", FLink,
                                                                            &IBrowserEvents::HandleDocumentTitleChanged)
                                 .Get()));
  s.push_back(SubscribeEvent(
      webView, &ICoreWebView2::add_SourceChanged, &ICoreWebView2::remove_SourceChanged,
      MakeEventHandler<TSourceChangedHandler>(L"the SourceChanged event", FLink, &IBrowserEvents::HandleSourceChanged)
          .Get()));
  s.push_back(SubscribeEvent(
      webView, &ICoreWebView2::add_ProcessFailed, &ICoreWebView2::remove_ProcessFailed,
      MakeEventHandler<TProcessFailedHandler>(L"the ProcessFailed event", FLink, &IBrowserEvents::HandleProcessFailed)
          .Get()));
  s.push_back(SubscribeEvent(webView, &ICoreWebView2::add_WebMessageReceived, &ICoreWebView2::remove_WebMessageReceived,
                             MakeEventHandler<TWebMessageReceivedHandler>(L"the WebMessageReceived event", FLink,
                                                                          &IBrowserEvents::HandleWebMessageReceived)
                                 .Get()));
  // The controller's events are subscribed only when a controller is held.
  if (!FController) return;
  ICoreWebView2Controller* controller = FController.Get();
  auto& c = FControllerSubscriptions;
  c.push_back(SubscribeEvent(controller, &ICoreWebView2Controller::add_MoveFocusRequested,
                             &ICoreWebView2Controller::remove_MoveFocusRequested,
                             MakeControllerHandler<TMoveFocusRequestedHandler>(
                                 L"the MoveFocusRequested event", FLink, &IBrowserEvents::HandleMoveFocusRequested)
                                 .Get()));
  c.push_back(SubscribeEvent(controller, &ICoreWebView2Controller::add_GotFocus,
                             &ICoreWebView2Controller::remove_GotFocus,
                             MakeFocusHandler(L"the GotFocus event", FLink, &IBrowserEvents::HandleGotFocus).Get()));
  c.push_back(SubscribeEvent(controller, &ICoreWebView2Controller::add_LostFocus,
                             &ICoreWebView2Controller::remove_LostFocus,
                             MakeFocusHandler(L"the LostFocus event", FLink, &IBrowserEvents::HandleLostFocus).Get()));
  c.push_back(
      SubscribeEvent(controller, &ICoreWebView2Controller::add_AcceleratorKeyPressed,
                     &ICoreWebView2Controller::remove_AcceleratorKeyPressed,
                     MakeControllerHandler<TAcceleratorKeyPressedHandler>(L"the AcceleratorKeyPressed event", FLink,
                                                                          &IBrowserEvents::HandleAcceleratorKeyPressed)
                         .Get()));
}

void TEdgeBrowser::UnsubscribeEvents() {
  // In the order of subscription, while the WebView is still held.
  for (auto& subscription : FSubscriptions) subscription.Reset();
  FSubscriptions.clear();
  FPermissionSubscription.Reset();
  FDownloadWatches.clear();
  FDownloadSubscription.Reset();
  for (auto& subscription : FControllerSubscriptions) subscription.Reset();
  FControllerSubscriptions.clear();
}

bool TEdgeBrowser::RegisterInitScript(HRESULT& result) {
  result = S_OK;
  // With no WebView, or no script text (Count is zero), the answer is final and S_OK.
  if (!FWebView || InitScript.Count() == 0) return true;
  const std::wstring script = InitScript.Text();
  std::shared_ptr<TBrowserLink> link = FLink;
  ComPtr<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler> handler = TAddScriptCompletedHandler::Make(
      L"the document script registration completion", [link](HRESULT completed, LPCWSTR id) {
        if (link->Browser) link->Browser->InitScriptCompleted(completed, id);
      });
  result = FWebView->AddScriptToExecuteOnDocumentCreated(script.c_str(), handler.Get());
  return FAILED(result);  // a refused call brings no completion
}

void TEdgeBrowser::InitScriptCompleted(HRESULT result, LPCWSTR id) {
  // Created becomes Ready only once; the synchronous path and a late completion cannot both
  // notify.
  if (FBrowserControlState != TBrowserControlState::Created) return;  // answered once
  FBrowserControlState = TBrowserControlState::Ready;
  // The id is kept only on success, so the destructor can remove the script; the synchronous path
  // passes a null id.
  if (SUCCEEDED(result) && id) FInitScriptId = id;
  FEvents.HandleInitScriptRegistered(result);
}

// ---- operations --------------------------------------------------------------------------------

HRESULT TEdgeBrowser::Navigate(const std::wstring& uri) {
  if (!FWebView) return kNotCreated;
  return FWebView->Navigate(uri.c_str());
}

HRESULT TEdgeBrowser::SetVirtualHostNameToFolderMapping(const std::wstring& hostName, const std::wstring& folder,
                                                        COREWEBVIEW2_HOST_RESOURCE_ACCESS_KIND accessKind) {
  if (!FWebView) return kNotCreated;
  // Asked for on each call: the reference is held only for the call.
  ComPtr<ICoreWebView2_3> webview3;
  const HRESULT hr =
      FWebView->QueryInterface(ICoreWebView2_3::Iid(), reinterpret_cast<void**>(webview3.GetAddressOf()));
  if (FAILED(hr)) return hr;
  // Treats a success that brings no interface as missing support.
  if (!webview3) return E_NOINTERFACE;
  return webview3->SetVirtualHostNameToFolderMapping(hostName.c_str(), folder.c_str(), accessKind);
}

HRESULT TEdgeBrowser::NavigateToString(const std::wstring& html) {
  if (!FWebView) return kNotCreated;
  return FWebView->NavigateToString(html.c_str());
}

HRESULT TEdgeBrowser::ExecuteScript(const std::wstring& script, const std::wstring& context) {
  if (!FWebView) return kNotCreated;
  ComPtr<ICoreWebView2ExecuteScriptCompletedHandler> handler = TExecuteScriptCompletedHandler::Make(
      L"the ExecuteScript completion", [link = FLink, context](HRESULT errorCode, LPCWSTR resultObjectAsJson) {
        IBrowserEvents* events = link->Events;
        if (!events) {
          // A result that was meant for someone must not vanish without a word.
          if (!context.empty()) WriteLog(L"Script result for " + context + L" dropped: its browser was destroyed.");
          return;
        }
        events->HandleExecuteScriptCompleted(errorCode, resultObjectAsJson, context);
      });
  return FWebView->ExecuteScript(script.c_str(), handler.Get());
}
