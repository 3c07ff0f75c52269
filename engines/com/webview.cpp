/*
 * Implements the webview COM object over a Page shared with its settings object. Each public
 * method passes its name and arguments through Enter, which records the call and refuses it with
 * kClosedError once the page is closed. The method then answers from Page fields, hands the work
 * to Behaviour(), or returns E_NOTIMPL through Unsupported. The constructor makes the object the
 * page's Sink. DeliverEvent, DeliverWebMessage and DeliverNewWindow snapshot the handlers held in
 * FHandlers and invoke them with one freshly built arguments object per delivery. QueryInterface
 * adds ICoreWebView2_2 and _3 when Behaviour() offers virtual host mapping.
 */
#include "webview.h"

#include "com_strings.h"
#include "engine_control.h"
#include "event_args.h"
#include "settings.h"
#include "web_message_args.h"

namespace engine {

using namespace engine_abi;

namespace {
// Gives the token value as decimal text for the call record, so a token of 7 is recorded as 7.
std::wstring TokenText(EventRegistrationToken token) { return std::to_wstring(token.value); }
}  // namespace

// Share keeps a reference to the environment, which get_Environment later hands out with one more
// AddRef.
TWebView::TWebView(std::shared_ptr<Page> page, ICoreWebView2Environment* environment)
    : FPage(std::move(page)), FEnvironment(TRef<ICoreWebView2Environment>::Share(environment)) {
  // Makes this webview the page's Sink, replacing any earlier one; the destructor clears it again.
  FPage->Sink = this;
}

TWebView::~TWebView() {
  // Cleared only if it still points at this object, so a newer webview that took over the page
  // keeps its place.
  if (FPage->Sink == this) FPage->Sink = nullptr;
}

HRESULT TWebView::Enter(const wchar_t* name, const std::wstring& args) {
  // The record is written before the closed check, so refused calls are still recorded.
  Behaviour().Record(name, args, FPage->Number);
  return FPage->Closed ? kClosedError : S_OK;
}

HRESULT TWebView::Unsupported(const wchar_t* name, const std::wstring& args) {
  // On a closed page, kClosedError wins over E_NOTIMPL.
  const HRESULT hr = Enter(name, args);
  return FAILED(hr) ? hr : E_NOTIMPL;
}

// --- handlers -----------------------------------------------------------------------------

HRESULT TWebView::AddHandler(int32_t kind, const wchar_t* name, IUnknown* handler, EventRegistrationToken* token) {
  // Only the call name is recorded. FHandlers.Add stores the handler under kind and fills token.
  if (HRESULT hr = Enter(name); FAILED(hr)) return hr;
  return FHandlers.Add(kind, handler, token);
}

HRESULT TWebView::RemoveHandler(int32_t kind, const wchar_t* name, EventRegistrationToken token) {
  if (HRESULT hr = Enter(name, TokenText(token)); FAILED(hr)) return hr;
  // The outcome of Remove is not checked, so an unknown or already removed token still gives S_OK.
  FHandlers.Remove(kind, token);
  return S_OK;
}

int32_t TWebView::HandlerCount() const { return static_cast<int32_t>(FHandlers.Count()); }

// Removes every registration at once; unlike RemoveHandler, nothing is recorded.
void TWebView::DropHandlers() { FHandlers.Drop(); }

void TWebView::DeliverEvent(int32_t event, const TEventData& data) {
  auto self = TRef<TWebView>::Share(this);  // a handler may release the last outside reference
  // The handler list is copied before any handler runs, so a handler added during this delivery
  // does not get this event.
  const std::vector<THandlerList::TRegistration> targets = FHandlers.Snapshot(event);
  const int32_t n = FPage->Number;
  // One arguments object is built and shared by all handlers of this delivery, so a change one
  // handler makes is visible to the next.
  TRef<IUnknown> args;
  switch (event) {
    // Each arguments object gets the page number and the event data.
    case engineEventNavigationStarting: args = TRef<IUnknown>::Adopt(new TNavigationStartingArgs(n, data)); break;
    case engineEventNavigationCompleted: args = TRef<IUnknown>::Adopt(new TNavigationCompletedArgs(n, data)); break;
    case engineEventContentLoading:
      FPage->ContentLoading = true;  // from now on there is a page to capture
      args = TRef<IUnknown>::Adopt(new TContentLoadingArgs(n, data));
      break;
    case engineEventSourceChanged: args = TRef<IUnknown>::Adopt(new TSourceChangedArgs(n, data)); break;
    case engineEventProcessFailed: args = TRef<IUnknown>::Adopt(new TProcessFailedArgs(n, data)); break;
    case engineEventDocumentTitleChanged:
    case engineEventHistoryChanged: break;  // carry no arguments object
    // An event kind not listed here returns before any handler is called.
    default: return;
  }
  for (const THandlerList::TRegistration& r : targets) {
    // A handler removed (or the webview closed) by an earlier handler of this delivery is skipped.
    if (FPage->Closed || !FHandlers.IsRegistered(r.Token)) continue;
    IUnknown* h = r.Handler.Get();
    // Each handler receives this webview as its ICoreWebView2 sender.
    ICoreWebView2* sender = this;
    switch (event) {
      case engineEventNavigationStarting:
        static_cast<ICoreWebView2NavigationStartingEventHandler*>(h)->Invoke(
            sender, static_cast<TNavigationStartingArgs*>(args.Get()));
        break;
      case engineEventNavigationCompleted:
        static_cast<ICoreWebView2NavigationCompletedEventHandler*>(h)->Invoke(
            sender, static_cast<TNavigationCompletedArgs*>(args.Get()));
        break;
      case engineEventContentLoading:
        static_cast<ICoreWebView2ContentLoadingEventHandler*>(h)->Invoke(sender,
                                                                         static_cast<TContentLoadingArgs*>(args.Get()));
        break;
      case engineEventDocumentTitleChanged:
        // Title and history handlers get a null arguments pointer.
        static_cast<ICoreWebView2DocumentTitleChangedEventHandler*>(h)->Invoke(sender, nullptr);
        break;
      case engineEventHistoryChanged:
        static_cast<ICoreWebView2HistoryChangedEventHandler*>(h)->Invoke(sender, nullptr);
        break;
      case engineEventSourceChanged:
        static_cast<ICoreWebView2SourceChangedEventHandler*>(h)->Invoke(sender,
                                                                        static_cast<TSourceChangedArgs*>(args.Get()));
        break;
      case engineEventProcessFailed:
        static_cast<ICoreWebView2ProcessFailedEventHandler*>(h)->Invoke(sender,
                                                                        static_cast<TProcessFailedArgs*>(args.Get()));
        break;
    }
  }
  // Read after the loop, so every handler that ran has had its say. This line also runs when the
  // page closed during delivery or no handler was registered.
  if (event == engineEventNavigationStarting)
    FPage->NavigationCancelled = static_cast<TNavigationStartingArgs*>(args.Get())->Cancelled();
}

void TWebView::DeliverWebMessage(const std::wstring& source, const std::wstring& text, bool isString) {
  // Keeps this webview alive while handlers run, as in DeliverEvent.
  auto self = TRef<TWebView>::Share(this);
  const std::vector<THandlerList::TRegistration> targets = FHandlers.Snapshot(kWebMessageHandlers);
  // isString decides whether TryGetWebMessageAsString succeeds for the handlers or fails with
  // E_INVALIDARG.
  auto args = TRef<TWebMessageArgs>::Adopt(new TWebMessageArgs(FPage->Number, source, text, isString));
  for (const THandlerList::TRegistration& r : targets) {
    // Same skip rule as DeliverEvent: a closed page or a removed token.
    if (FPage->Closed || !FHandlers.IsRegistered(r.Token)) continue;
    static_cast<ICoreWebView2WebMessageReceivedEventHandler*>(r.Handler.Get())->Invoke(this, args.Get());
  }
}

void TWebView::DeliverNewWindow(const std::wstring& uri, BOOL isUserInitiated, TNewWindowDone done) {
  auto self = TRef<TWebView>::Share(this);
  const std::vector<THandlerList::TRegistration> targets = FHandlers.Snapshot(kNewWindowHandlers);
  // done moves into the shared arguments object.
  auto args = TRef<TNewWindowArgs>::Adopt(new TNewWindowArgs(FPage->Number, uri, isUserInitiated, std::move(done)));
  for (const THandlerList::TRegistration& r : targets) {
    if (FPage->Closed || !FHandlers.IsRegistered(r.Token)) continue;
    static_cast<ICoreWebView2NewWindowRequestedEventHandler*>(r.Handler.Get())->Invoke(this, args.Get());
  }
  // Called once after the loop, whether or not any handler ran or the page closed.
  args->HandlersReturned();
}

// Compares sink, viewed as a TWebView, with webView at the ICoreWebView2 base. The comparison
// therefore uses the same adjusted pointer that handlers receive as sender. A null for either
// gives false.
bool TWebView::Serves(const EventSink* sink, const ICoreWebView2* webView) {
  if (!sink || !webView) return false;
  const TWebView* object = static_cast<const TWebView*>(sink);
  return static_cast<const ICoreWebView2*>(object) == webView;
}

// --- ICoreWebView2 ------------------------------------------------------------------------

HRESULT TWebView::get_Settings(ICoreWebView2Settings** settings) {
  // Cleared first, so every failing path leaves the caller with null.
  if (settings) *settings = nullptr;
  if (HRESULT hr = Enter(L"get_Settings"); FAILED(hr)) return hr;
  // A failure from Behaviour().Failure for this step is returned before the null-pointer check, so
  // it wins over E_POINTER.
  if (HRESULT hr = Behaviour().Failure(engineStepGetSettings); FAILED(hr)) return hr;
  if (!settings) return E_POINTER;
  // There is one settings object per webview, made on first use and sharing the Page. Later calls
  // return the same object, together with its user agent.
  if (!FSettings) FSettings = TRef<TSettings>::Adopt(new TSettings(FPage));
  // This is the caller's reference; FSettings keeps its own.
  FSettings->AddRef();
  *settings = FSettings.Get();
  return S_OK;
}

HRESULT TWebView::get_Source(LPWSTR* uri) {
  if (uri) *uri = nullptr;
  if (HRESULT hr = Enter(L"get_Source"); FAILED(hr)) return hr;
  return CopyOutString(FPage->Source, uri);
}

HRESULT TWebView::Navigate(LPCWSTR uri) {
  // The order is record, then step failure, then null check. A null uri is therefore still
  // recorded, and a step failure outranks E_INVALIDARG.
  if (HRESULT hr = Enter(L"Navigate", ArgText(uri)); FAILED(hr)) return hr;
  if (HRESULT hr = Behaviour().Failure(engineStepNavigate); FAILED(hr)) return hr;
  if (!uri) return E_INVALIDARG;
  return Behaviour().Navigate(*FPage, uri);
}

HRESULT TWebView::NavigateToString(LPCWSTR htmlContent) {
  if (HRESULT hr = Enter(L"NavigateToString", ArgText(htmlContent)); FAILED(hr)) return hr;
  if (HRESULT hr = Behaviour().Failure(engineStepNavigateToString); FAILED(hr)) return hr;
  if (!htmlContent) return E_INVALIDARG;
  return Behaviour().NavigateToString(*FPage, htmlContent);
}

HRESULT TWebView::add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* h, EventRegistrationToken* t) {
  return AddHandler(engineEventNavigationStarting, L"add_NavigationStarting", h, t);
}
HRESULT TWebView::remove_NavigationStarting(EventRegistrationToken t) {
  return RemoveHandler(engineEventNavigationStarting, L"remove_NavigationStarting", t);
}
HRESULT TWebView::add_ContentLoading(ICoreWebView2ContentLoadingEventHandler* h, EventRegistrationToken* t) {
  return AddHandler(engineEventContentLoading, L"add_ContentLoading", h, t);
}
HRESULT TWebView::remove_ContentLoading(EventRegistrationToken t) {
  return RemoveHandler(engineEventContentLoading, L"remove_ContentLoading", t);
}
HRESULT TWebView::add_SourceChanged(ICoreWebView2SourceChangedEventHandler* h, EventRegistrationToken* t) {
  return AddHandler(engineEventSourceChanged, L"add_SourceChanged", h, t);
}
HRESULT TWebView::remove_SourceChanged(EventRegistrationToken t) {
  return RemoveHandler(engineEventSourceChanged, L"remove_SourceChanged", t);
}
HRESULT TWebView::add_HistoryChanged(IUnknown* h, EventRegistrationToken* t) {
  return AddHandler(engineEventHistoryChanged, L"add_HistoryChanged", h, t);
}
HRESULT TWebView::remove_HistoryChanged(EventRegistrationToken t) {
  return RemoveHandler(engineEventHistoryChanged, L"remove_HistoryChanged", t);
}
HRESULT TWebView::add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* h, EventRegistrationToken* t) {
  return AddHandler(engineEventNavigationCompleted, L"add_NavigationCompleted", h, t);
}
HRESULT TWebView::remove_NavigationCompleted(EventRegistrationToken t) {
  return RemoveHandler(engineEventNavigationCompleted, L"remove_NavigationCompleted", t);
}
// Frame events share the handler interfaces of the top-level ones; the double never raises them,
// so a handler registered here by mistake stays silent, as it would for a page without frames.
HRESULT TWebView::add_FrameNavigationStarting(ICoreWebView2NavigationStartingEventHandler*, EventRegistrationToken*) {
  // Nothing is registered and the token is left untouched; the caller gets E_NOTIMPL or
  // kClosedError.
  return Unsupported(L"add_FrameNavigationStarting");
}
HRESULT TWebView::remove_FrameNavigationStarting(EventRegistrationToken t) {
  return Unsupported(L"remove_FrameNavigationStarting", TokenText(t));
}
HRESULT TWebView::add_FrameNavigationCompleted(ICoreWebView2NavigationCompletedEventHandler*, EventRegistrationToken*) {
  return Unsupported(L"add_FrameNavigationCompleted");
}
HRESULT TWebView::remove_FrameNavigationCompleted(EventRegistrationToken t) {
  return Unsupported(L"remove_FrameNavigationCompleted", TokenText(t));
}
HRESULT TWebView::add_ScriptDialogOpening(IUnknown*, EventRegistrationToken*) {
  return Unsupported(L"add_ScriptDialogOpening");
}
HRESULT TWebView::remove_ScriptDialogOpening(EventRegistrationToken t) {
  return Unsupported(L"remove_ScriptDialogOpening", TokenText(t));
}
HRESULT TWebView::add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* h, EventRegistrationToken* t) {
  return AddHandler(engineEventProcessFailed, L"add_ProcessFailed", h, t);
}
HRESULT TWebView::remove_ProcessFailed(EventRegistrationToken t) {
  return RemoveHandler(engineEventProcessFailed, L"remove_ProcessFailed", t);
}

HRESULT TWebView::AddScriptToExecuteOnDocumentCreated(
    LPCWSTR javaScript, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) {
  // Unlike ExecuteScript, there is no step failure here, and S_OK is returned whatever
  // AddDocumentScript does.
  if (HRESULT hr = Enter(L"AddScriptToExecuteOnDocumentCreated", ArgText(javaScript)); FAILED(hr)) return hr;
  if (!javaScript) return E_INVALIDARG;
  TDocumentScriptCompletion completion;
  if (handler) {
    // The lambda holds its own reference to handler, which keeps it alive as long as the
    // completion does. With no handler, completion stays empty.
    auto done = TRef<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>::Share(handler);
    completion = [done](HRESULT hr, const wchar_t* id) { done->Invoke(hr, id); };
  }
  Behaviour().AddDocumentScript(*FPage, javaScript, std::move(completion));
  return S_OK;
}

HRESULT TWebView::RemoveScriptToExecuteOnDocumentCreated(LPCWSTR id) {
  if (HRESULT hr = Enter(L"RemoveScriptToExecuteOnDocumentCreated", ArgText(id)); FAILED(hr)) return hr;
  if (!id) return E_INVALIDARG;
  Behaviour().RemoveDocumentScript(*FPage, id);
  return S_OK;
}

HRESULT TWebView::ExecuteScript(LPCWSTR javaScript, ICoreWebView2ExecuteScriptCompletedHandler* handler) {
  if (HRESULT hr = Enter(L"ExecuteScript", ArgText(javaScript)); FAILED(hr)) return hr;
  // A refused call neither keeps nor invokes the handler: the caller's reference is the last.
  if (HRESULT hr = Behaviour().Failure(engineStepExecuteScript); FAILED(hr)) return hr;
  if (!javaScript) return E_INVALIDARG;
  // Without a handler the script still runs; nobody hears its result.
  auto done = TRef<ICoreWebView2ExecuteScriptCompletedHandler>::Share(handler);
  // done is captured by value, keeping the handler alive as long as Behaviour() holds the
  // callback.
  Behaviour().StartScript(*FPage, javaScript, [done](HRESULT hr, const wchar_t* json) {
    if (done) done->Invoke(hr, json);
  });
  return S_OK;
}

HRESULT TWebView::Reload() {
  if (HRESULT hr = Enter(L"Reload"); FAILED(hr)) return hr;
  // S_OK is returned whatever Reload does; the same holds for GoBack, GoForward and Stop below.
  Behaviour().Reload(*FPage);
  return S_OK;
}
HRESULT TWebView::PostWebMessageAsJson(LPCWSTR json) {
  if (HRESULT hr = Enter(L"PostWebMessageAsJson", ArgText(json)); FAILED(hr)) return hr;
  if (!json) return E_INVALIDARG;
  // Unlike the string variant, there is no step failure check. The last argument is true here and
  // false in PostWebMessageAsString.
  return Behaviour().PostWebMessage(*FPage, json, true);
}
HRESULT TWebView::PostWebMessageAsString(LPCWSTR text) {
  if (HRESULT hr = Enter(L"PostWebMessageAsString", ArgText(text)); FAILED(hr)) return hr;
  if (HRESULT hr = Behaviour().Failure(engineStepPostWebMessageAsString); FAILED(hr)) return hr;
  // Here too a step failure outranks the null check, as in Navigate.
  if (!text) return E_INVALIDARG;
  return Behaviour().PostWebMessage(*FPage, text, false);
}
HRESULT TWebView::add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* h, EventRegistrationToken* t) {
  return AddHandler(kWebMessageHandlers, L"add_WebMessageReceived", h, t);
}
HRESULT TWebView::remove_WebMessageReceived(EventRegistrationToken t) {
  return RemoveHandler(kWebMessageHandlers, L"remove_WebMessageReceived", t);
}
HRESULT TWebView::CallDevToolsProtocolMethod(LPCWSTR methodName, LPCWSTR parametersAsJson, IUnknown*) {
  // JoinArgs puts both arguments into one record entry.
  return Unsupported(L"CallDevToolsProtocolMethod", JoinArgs({ArgText(methodName), ArgText(parametersAsJson)}));
}
HRESULT TWebView::get_BrowserProcessId(UINT32* value) {
  if (HRESULT hr = Enter(L"get_BrowserProcessId"); FAILED(hr)) return hr;
  if (!value) return E_POINTER;
  *value = GetCurrentProcessId();
  return S_OK;
}
HRESULT TWebView::get_CanGoBack(BOOL* canGoBack) {
  if (HRESULT hr = Enter(L"get_CanGoBack"); FAILED(hr)) return hr;
  if (!canGoBack) return E_POINTER;
  *canGoBack = FPage->CanGoBack;
  return S_OK;
}
HRESULT TWebView::get_CanGoForward(BOOL* canGoForward) {
  if (HRESULT hr = Enter(L"get_CanGoForward"); FAILED(hr)) return hr;
  if (!canGoForward) return E_POINTER;
  *canGoForward = FPage->CanGoForward;
  return S_OK;
}
HRESULT TWebView::GoBack() {
  if (HRESULT hr = Enter(L"GoBack"); FAILED(hr)) return hr;
  Behaviour().GoBack(*FPage);
  return S_OK;
}
HRESULT TWebView::GoForward() {
  if (HRESULT hr = Enter(L"GoForward"); FAILED(hr)) return hr;
  Behaviour().GoForward(*FPage);
  return S_OK;
}
HRESULT TWebView::GetDevToolsProtocolEventReceiver(LPCWSTR eventName, IUnknown** receiver) {
  // Cleared before Unsupported, so even the closed-page result leaves null.
  if (receiver) *receiver = nullptr;
  return Unsupported(L"GetDevToolsProtocolEventReceiver", ArgText(eventName));
}
HRESULT TWebView::Stop() {
  if (HRESULT hr = Enter(L"Stop"); FAILED(hr)) return hr;
  Behaviour().Stop(*FPage);
  return S_OK;
}
HRESULT TWebView::add_NewWindowRequested(IUnknown* h, EventRegistrationToken* t) {
  return AddHandler(kNewWindowHandlers, L"add_NewWindowRequested", h, t);
}
HRESULT TWebView::remove_NewWindowRequested(EventRegistrationToken t) {
  return RemoveHandler(kNewWindowHandlers, L"remove_NewWindowRequested", t);
}
HRESULT TWebView::add_DocumentTitleChanged(ICoreWebView2DocumentTitleChangedEventHandler* h,
                                           EventRegistrationToken* t) {
  return AddHandler(engineEventDocumentTitleChanged, L"add_DocumentTitleChanged", h, t);
}
HRESULT TWebView::remove_DocumentTitleChanged(EventRegistrationToken t) {
  return RemoveHandler(engineEventDocumentTitleChanged, L"remove_DocumentTitleChanged", t);
}
HRESULT TWebView::get_DocumentTitle(LPWSTR* title) {
  if (title) *title = nullptr;
  if (HRESULT hr = Enter(L"get_DocumentTitle"); FAILED(hr)) return hr;
  // title was nulled first, so any failure leaves it null.
  return CopyOutString(FPage->Title, title);
}
HRESULT TWebView::AddHostObjectToScript(LPCWSTR name, VARIANT*) {
  return Unsupported(L"AddHostObjectToScript", ArgText(name));
}
HRESULT TWebView::RemoveHostObjectFromScript(LPCWSTR name) {
  return Unsupported(L"RemoveHostObjectFromScript", ArgText(name));
}
HRESULT TWebView::OpenDevToolsWindow() { return Unsupported(L"OpenDevToolsWindow"); }
HRESULT TWebView::add_ContainsFullScreenElementChanged(IUnknown*, EventRegistrationToken*) {
  return Unsupported(L"add_ContainsFullScreenElementChanged");
}
HRESULT TWebView::remove_ContainsFullScreenElementChanged(EventRegistrationToken t) {
  return Unsupported(L"remove_ContainsFullScreenElementChanged", TokenText(t));
}
HRESULT TWebView::get_ContainsFullScreenElement(BOOL* value) {
  if (HRESULT hr = Enter(L"get_ContainsFullScreenElement"); FAILED(hr)) return hr;
  if (!value) return E_POINTER;
  *value = FALSE;
  return S_OK;
}
HRESULT TWebView::add_WebResourceRequested(IUnknown*, EventRegistrationToken*) {
  return Unsupported(L"add_WebResourceRequested");
}
HRESULT TWebView::remove_WebResourceRequested(EventRegistrationToken t) {
  return Unsupported(L"remove_WebResourceRequested", TokenText(t));
}
HRESULT TWebView::AddWebResourceRequestedFilter(const LPCWSTR uri, INT32 context) {
  // The context is recorded as a decimal number next to the uri.
  return Unsupported(L"AddWebResourceRequestedFilter", JoinArgs({ArgText(uri), std::to_wstring(context)}));
}
HRESULT TWebView::RemoveWebResourceRequestedFilter(const LPCWSTR uri, INT32 context) {
  return Unsupported(L"RemoveWebResourceRequestedFilter", JoinArgs({ArgText(uri), std::to_wstring(context)}));
}
HRESULT TWebView::add_WindowCloseRequested(IUnknown*, EventRegistrationToken*) {
  return Unsupported(L"add_WindowCloseRequested");
}
HRESULT TWebView::remove_WindowCloseRequested(EventRegistrationToken t) {
  return Unsupported(L"remove_WindowCloseRequested", TokenText(t));
}

// --- ICoreWebView2_2 / ICoreWebView2_3 ----------------------------------------------------------

HRESULT TWebView::QueryInterface(REFIID riid, void** object) {
  // Interfaces answered by AnswerLaterInterface take precedence over the checks below.
  if (AnswerLaterInterface(riid, object)) return S_OK;
  // Both _2 and _3 are served by the same ICoreWebView2_3 pointer, and only when Behaviour()
  // offers virtual host mapping. A null object falls through to the base.
  if (object && Behaviour().OffersVirtualHostMapping() &&
      (IsEqualGUID(riid, IID_ICoreWebView2_2) || IsEqualGUID(riid, IID_ICoreWebView2_3))) {
    *object = static_cast<ICoreWebView2_3*>(this);
    AddRef();
    return S_OK;
  }
  return TComObject::QueryInterface(riid, object);
}

HRESULT TWebView::add_WebResourceResponseReceived(IUnknown*, EventRegistrationToken*) {
  return Unsupported(L"add_WebResourceResponseReceived");
}
HRESULT TWebView::remove_WebResourceResponseReceived(EventRegistrationToken t) {
  return Unsupported(L"remove_WebResourceResponseReceived", TokenText(t));
}
HRESULT TWebView::NavigateWithWebResourceRequest(IUnknown*) { return Unsupported(L"NavigateWithWebResourceRequest"); }
HRESULT TWebView::add_DOMContentLoaded(IUnknown*, EventRegistrationToken*) {
  return Unsupported(L"add_DOMContentLoaded");
}
HRESULT TWebView::remove_DOMContentLoaded(EventRegistrationToken t) {
  return Unsupported(L"remove_DOMContentLoaded", TokenText(t));
}
HRESULT TWebView::get_CookieManager(IUnknown** cookieManager) {
  // Cleared first, as in get_Settings.
  if (cookieManager) *cookieManager = nullptr;
  return Unsupported(L"get_CookieManager");
}
HRESULT TWebView::get_Environment(ICoreWebView2Environment** environment) {
  if (environment) *environment = nullptr;
  if (HRESULT hr = Enter(L"get_Environment"); FAILED(hr)) return hr;
  if (!environment) return E_POINTER;
  // Without an environment, the call gives E_NOTIMPL rather than S_OK with a null result.
  if (!FEnvironment) return E_NOTIMPL;
  *environment = FEnvironment.Get();
  (*environment)->AddRef();  // the caller's reference
  return S_OK;
}
HRESULT TWebView::TrySuspend(IUnknown*) { return Unsupported(L"TrySuspend"); }
HRESULT TWebView::Resume() { return Unsupported(L"Resume"); }
HRESULT TWebView::get_IsSuspended(BOOL* isSuspended) {
  if (HRESULT hr = Enter(L"get_IsSuspended"); FAILED(hr)) return hr;
  if (!isSuspended) return E_POINTER;
  *isSuspended = FALSE;
  return S_OK;
}

HRESULT TWebView::SetVirtualHostNameToFolderMapping(LPCWSTR hostName, LPCWSTR folderPath, INT32 accessKind) {
  // Arguments are joined and recorded before validation, so a rejected call is still recorded.
  const std::wstring args = JoinArgs({ArgText(hostName), ArgText(folderPath), std::to_wstring(accessKind)});
  if (HRESULT hr = Enter(L"SetVirtualHostNameToFolderMapping", args); FAILED(hr)) return hr;
  // An empty host name is rejected, but an empty folder path is passed on, and accessKind is not
  // checked.
  if (!hostName || !folderPath || !*hostName) return E_INVALIDARG;
  return Behaviour().SetVirtualHostMapping(*FPage, hostName, folderPath, accessKind);
}

HRESULT TWebView::ClearVirtualHostNameToFolderMapping(LPCWSTR hostName) {
  if (HRESULT hr = Enter(L"ClearVirtualHostNameToFolderMapping", ArgText(hostName)); FAILED(hr)) return hr;
  if (!hostName) return E_INVALIDARG;
  // Only null is rejected here; an empty host name goes on to ClearVirtualHostMapping.
  return Behaviour().ClearVirtualHostMapping(*FPage, hostName);
}

}  // namespace engine
