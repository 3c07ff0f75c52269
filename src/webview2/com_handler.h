#pragma once
// A reference-counted COM object that implements one WebView2 handler interface by
// forwarding Invoke to a callable. The engine keeps the object alive as long as it holds it;
// the callable must carry whatever it needs (never a bare pointer to a browser that may be
// gone by the time the engine calls back).
#include <windows.h>
#include <wrl/client.h>
#include <type_traits>
#include <new>
#include <utility>
#include "support/guard.h"
#include "webview2/webview2.h"
#include "webview2/com_adopt.h"
#include "webview2/com_object.h"

template <class Interface, class Callable, class... Args>
class TComHandler final : public TComObject<Interface, TComHandler<Interface, Callable, Args...>> {
 public:
  // site: what the handler answers, as a failure it catches is logged ("the NavigationStarting
  // event"); a literal, never freed.
  TComHandler(const wchar_t* site, Callable callback) : FSite(site), FCallback(std::move(callback)) {}

  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override {
    // The callable may end in code that makes the engine drop its reference to this very
    // object (a host script destroying the browser); stay alive until Invoke returns.
    Microsoft::WRL::ComPtr<TComHandler> keepAlive(this);
    // Nothing may unwind into the engine; what is caught is logged with the handler's site.
    GuardedCall(FSite, [&] { FCallback(args...); });
    return S_OK;
  }

 private:
  friend class TComObject<Interface, TComHandler>;
  ~TComHandler() = default;

  const wchar_t* FSite;
  Callable FCallback;  // held in the object itself: one heap block per handler
};

// The handler kind of one interface: Make wraps a callable taking the interface's arguments;
// site names the event or completion it answers in the log line of a caught failure.
template <class Interface, class... Args>
struct TComHandlerOf {
  template <class Callable>
  static Microsoft::WRL::ComPtr<Interface> Make(const wchar_t* site, Callable&& callback) {
    return AdoptComObject<Interface>(
        new TComHandler<Interface, std::decay_t<Callable>, Args...>(site, std::forward<Callable>(callback)));
  }
};

using TEnvironmentCompletedHandler =
    TComHandlerOf<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT, ICoreWebView2Environment*>;
using TControllerCompletedHandler =
    TComHandlerOf<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT, ICoreWebView2Controller*>;
using TExecuteScriptCompletedHandler = TComHandlerOf<ICoreWebView2ExecuteScriptCompletedHandler, HRESULT, LPCWSTR>;
using TAddScriptCompletedHandler =
    TComHandlerOf<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, HRESULT, LPCWSTR>;
using TNavigationStartingHandler = TComHandlerOf<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*,
                                                 ICoreWebView2NavigationStartingEventArgs*>;
using TNavigationCompletedHandler = TComHandlerOf<ICoreWebView2NavigationCompletedEventHandler, ICoreWebView2*,
                                                  ICoreWebView2NavigationCompletedEventArgs*>;
using TContentLoadingHandler =
    TComHandlerOf<ICoreWebView2ContentLoadingEventHandler, ICoreWebView2*, ICoreWebView2ContentLoadingEventArgs*>;
using TDocumentTitleChangedHandler =
    TComHandlerOf<ICoreWebView2DocumentTitleChangedEventHandler, ICoreWebView2*, IUnknown*>;
using TSourceChangedHandler =
    TComHandlerOf<ICoreWebView2SourceChangedEventHandler, ICoreWebView2*, ICoreWebView2SourceChangedEventArgs*>;
using TProcessFailedHandler =
    TComHandlerOf<ICoreWebView2ProcessFailedEventHandler, ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs*>;
using TWebMessageReceivedHandler = TComHandlerOf<ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2*,
                                                 ICoreWebView2WebMessageReceivedEventArgs*>;
using TNewWindowRequestedHandler = TComHandlerOf<ICoreWebView2NewWindowRequestedEventHandler, ICoreWebView2*,
                                                 ICoreWebView2NewWindowRequestedEventArgs*>;
using TMoveFocusRequestedHandler = TComHandlerOf<ICoreWebView2MoveFocusRequestedEventHandler, ICoreWebView2Controller*,
                                                 ICoreWebView2MoveFocusRequestedEventArgs*>;
using TFocusChangedHandler = TComHandlerOf<ICoreWebView2FocusChangedEventHandler, ICoreWebView2Controller*, IUnknown*>;
using TAcceleratorKeyPressedHandler =
    TComHandlerOf<ICoreWebView2AcceleratorKeyPressedEventHandler, ICoreWebView2Controller*,
                  ICoreWebView2AcceleratorKeyPressedEventArgs*>;
