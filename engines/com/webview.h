/*
 * Declares the webview object of the double: one COM class that serves the ICoreWebView2 interface
 * chain up to _16 and is also the EventSink through which the core hands page events back. Host
 * calls come in through the interface methods, which act on a Page shared with the core. The add_
 * and remove_ methods file or drop COM handlers in a single handler list under an integer kind.
 * The Deliver methods copy the handlers of one kind and invoke them. The core posts its download
 * and permission requests as tasks, so their handlers run after the call that raised them has
 * returned.
 */
#pragma once
// ICoreWebView2 of the double: navigation, scripts, messages and the registered event
// handlers. The handlers live here (they are COM references); the page state they act on
// lives in the core.
#include <memory>
#include <vector>

#include "com_object.h"
#include "handler_list.h"
#include "engine_abi.h"
#include "engine_abi_later.h"
#include "engine_core.h"

namespace engine {

// Only declared here: the class reaches it through the TRef in FSettings, so this header needs no
// full type.
class TSettings;

// Handler lists of a webview: the seven events of engine_control.h, then web messages.
constexpr int32_t kWebMessageHandlers = 7;
// Equals kWebMessageHandlers + 1, the seven event kinds plus web messages at 7. New windows,
// permissions and downloads have their own kinds at 20, 40 and 41. FHandlers.Snapshot(kind)
// selects handlers by this number, so any new kind needs a number that none of the others uses.
constexpr int32_t kHandlerKinds = 8;
// NewWindowRequested handlers, a kind apart from the events of engine_control.h.
constexpr int32_t kNewWindowHandlers = 20;
// The handler list of PermissionRequested (webview_permissions.cpp), apart from the kinds above.
constexpr int32_t kPermissionHandlers = 40;
// The handler list of DownloadStarting (webview_downloads.cpp).
constexpr int32_t kDownloadHandlers = 41;

// Serves ICoreWebView2_3 (and so _2 and the base) when the engine offers the mapping, _4 to _7
// and _8 to _16 when it offers printing to PDF and the print dialog (webview_later.cpp).
class TWebView final : public TComObject<engine_abi::ICoreWebView2_16, engine_abi::IID_ICoreWebView2>,
                       public EventSink {
 public:
  // `environment`: the environment that created the webview (get_Environment), held while the webview lives.
  TWebView(std::shared_ptr<Page> page, engine_abi::ICoreWebView2Environment* environment);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;

  HRESULT STDMETHODCALLTYPE get_Settings(engine_abi::ICoreWebView2Settings** settings) override;
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) override;
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override;
  HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR htmlContent) override;
  HRESULT STDMETHODCALLTYPE add_NavigationStarting(
      engine_abi::ICoreWebView2NavigationStartingEventHandler* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_NavigationStarting(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE add_ContentLoading(engine_abi::ICoreWebView2ContentLoadingEventHandler* eventHandler,
                                               EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_ContentLoading(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE add_SourceChanged(engine_abi::ICoreWebView2SourceChangedEventHandler* eventHandler,
                                              EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_SourceChanged(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE add_HistoryChanged(IUnknown* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_HistoryChanged(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE add_NavigationCompleted(
      engine_abi::ICoreWebView2NavigationCompletedEventHandler* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_NavigationCompleted(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE add_FrameNavigationStarting(
      engine_abi::ICoreWebView2NavigationStartingEventHandler* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_FrameNavigationStarting(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE add_FrameNavigationCompleted(
      engine_abi::ICoreWebView2NavigationCompletedEventHandler* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_FrameNavigationCompleted(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE add_ScriptDialogOpening(IUnknown* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_ScriptDialogOpening(EventRegistrationToken token) override;
  // Files the handler under kPermissionHandlers through AddHandler. DeliverPermissionRequested
  // later static_casts the stored IUnknown to ICoreWebView2PermissionRequestedEventHandler without
  // calling QueryInterface, so the pointer passed must already be that interface.
  HRESULT STDMETHODCALLTYPE add_PermissionRequested(IUnknown* eventHandler, EventRegistrationToken* token) override;
  // Goes through RemoveHandler. A delivery already running checks IsRegistered before each call,
  // so a handler that an earlier handler of the same delivery removed is not invoked.
  HRESULT STDMETHODCALLTYPE remove_PermissionRequested(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE add_ProcessFailed(engine_abi::ICoreWebView2ProcessFailedEventHandler* eventHandler,
                                              EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_ProcessFailed(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR javaScript,
      engine_abi::ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE RemoveScriptToExecuteOnDocumentCreated(LPCWSTR id) override;
  HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR javaScript,
                                          engine_abi::ICoreWebView2ExecuteScriptCompletedHandler* handler) override;
  // Accepts only imageFormat 0 or 1 and a non-null stream. It then completes through the handler:
  // with kEngineNothingToCapture while no content has started loading, otherwise with the result
  // of capturing the page and writing it into the stream.
  HRESULT STDMETHODCALLTYPE CapturePreview(INT32 imageFormat, IStream* imageStream, IUnknown* handler) override;
  HRESULT STDMETHODCALLTYPE Reload() override;
  HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR webMessageAsJson) override;
  HRESULT STDMETHODCALLTYPE PostWebMessageAsString(LPCWSTR webMessageAsString) override;
  HRESULT STDMETHODCALLTYPE add_WebMessageReceived(engine_abi::ICoreWebView2WebMessageReceivedEventHandler* handler,
                                                   EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_WebMessageReceived(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE CallDevToolsProtocolMethod(LPCWSTR methodName, LPCWSTR parametersAsJson,
                                                       IUnknown* handler) override;
  HRESULT STDMETHODCALLTYPE get_BrowserProcessId(UINT32* value) override;
  HRESULT STDMETHODCALLTYPE get_CanGoBack(BOOL* canGoBack) override;
  HRESULT STDMETHODCALLTYPE get_CanGoForward(BOOL* canGoForward) override;
  HRESULT STDMETHODCALLTYPE GoBack() override;
  HRESULT STDMETHODCALLTYPE GoForward() override;
  HRESULT STDMETHODCALLTYPE GetDevToolsProtocolEventReceiver(LPCWSTR eventName, IUnknown** receiver) override;
  HRESULT STDMETHODCALLTYPE Stop() override;
  HRESULT STDMETHODCALLTYPE add_NewWindowRequested(IUnknown* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_NewWindowRequested(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE add_DocumentTitleChanged(
      engine_abi::ICoreWebView2DocumentTitleChangedEventHandler* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_DocumentTitleChanged(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE get_DocumentTitle(LPWSTR* title) override;
  HRESULT STDMETHODCALLTYPE AddHostObjectToScript(LPCWSTR name, VARIANT* object) override;
  HRESULT STDMETHODCALLTYPE RemoveHostObjectFromScript(LPCWSTR name) override;
  HRESULT STDMETHODCALLTYPE OpenDevToolsWindow() override;
  HRESULT STDMETHODCALLTYPE add_ContainsFullScreenElementChanged(IUnknown* eventHandler,
                                                                 EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_ContainsFullScreenElementChanged(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE get_ContainsFullScreenElement(BOOL* containsFullScreenElement) override;
  HRESULT STDMETHODCALLTYPE add_WebResourceRequested(IUnknown* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_WebResourceRequested(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(const LPCWSTR uri, INT32 resourceContext) override;
  HRESULT STDMETHODCALLTYPE RemoveWebResourceRequestedFilter(const LPCWSTR uri, INT32 resourceContext) override;
  HRESULT STDMETHODCALLTYPE add_WindowCloseRequested(IUnknown* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_WindowCloseRequested(EventRegistrationToken token) override;
  // ICoreWebView2_2
  HRESULT STDMETHODCALLTYPE add_WebResourceResponseReceived(IUnknown* eventHandler,
                                                            EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_WebResourceResponseReceived(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE NavigateWithWebResourceRequest(IUnknown* request) override;
  HRESULT STDMETHODCALLTYPE add_DOMContentLoaded(IUnknown* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_DOMContentLoaded(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE get_CookieManager(IUnknown** cookieManager) override;
  HRESULT STDMETHODCALLTYPE get_Environment(engine_abi::ICoreWebView2Environment** environment) override;
  // ICoreWebView2_3
  HRESULT STDMETHODCALLTYPE TrySuspend(IUnknown* handler) override;
  HRESULT STDMETHODCALLTYPE Resume() override;
  HRESULT STDMETHODCALLTYPE get_IsSuspended(BOOL* isSuspended) override;
  HRESULT STDMETHODCALLTYPE SetVirtualHostNameToFolderMapping(LPCWSTR hostName, LPCWSTR folderPath,
                                                              INT32 accessKind) override;
  HRESULT STDMETHODCALLTYPE ClearVirtualHostNameToFolderMapping(LPCWSTR hostName) override;
  // Later interfaces (webview_later.cpp): PrintToPdf and ShowPrintUI work, the rest is E_NOTIMPL.
  // ICoreWebView2_4
  HRESULT STDMETHODCALLTYPE add_FrameCreated(IUnknown* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_FrameCreated(EventRegistrationToken token) override;
  // Follows the same pattern as add_PermissionRequested, under kDownloadHandlers. Delivery casts
  // the stored pointer to the DownloadStarting handler interface without calling QueryInterface.
  HRESULT STDMETHODCALLTYPE add_DownloadStarting(IUnknown* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_DownloadStarting(EventRegistrationToken token) override;
  // ICoreWebView2_5
  HRESULT STDMETHODCALLTYPE add_ClientCertificateRequested(IUnknown* eventHandler,
                                                           EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_ClientCertificateRequested(EventRegistrationToken token) override;
  // ICoreWebView2_6
  HRESULT STDMETHODCALLTYPE OpenTaskManagerWindow() override;
  // ICoreWebView2_7
  HRESULT STDMETHODCALLTYPE PrintToPdf(LPCWSTR resultFilePath, engine_abi::ICoreWebView2PrintSettings* printSettings,
                                       engine_abi::ICoreWebView2PrintToPdfCompletedHandler* handler) override;
  // ICoreWebView2_8
  HRESULT STDMETHODCALLTYPE add_IsMutedChanged(IUnknown* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_IsMutedChanged(EventRegistrationToken token) override;
  // Leaves *value unwritten: the implementation ignores its argument and returns what Unsupported
  // returns, so a caller must check the HRESULT before reading it.
  HRESULT STDMETHODCALLTYPE get_IsMuted(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_IsMuted(BOOL value) override;
  HRESULT STDMETHODCALLTYPE add_IsDocumentPlayingAudioChanged(IUnknown* eventHandler,
                                                              EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_IsDocumentPlayingAudioChanged(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE get_IsDocumentPlayingAudio(BOOL* value) override;
  // ICoreWebView2_9
  HRESULT STDMETHODCALLTYPE add_IsDefaultDownloadDialogOpenChanged(IUnknown* handler,
                                                                   EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_IsDefaultDownloadDialogOpenChanged(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE get_IsDefaultDownloadDialogOpen(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE OpenDefaultDownloadDialog() override;
  HRESULT STDMETHODCALLTYPE CloseDefaultDownloadDialog() override;
  HRESULT STDMETHODCALLTYPE get_DefaultDownloadDialogCornerAlignment(INT32* value) override;
  HRESULT STDMETHODCALLTYPE put_DefaultDownloadDialogCornerAlignment(INT32 value) override;
  HRESULT STDMETHODCALLTYPE get_DefaultDownloadDialogMargin(POINT* value) override;
  HRESULT STDMETHODCALLTYPE put_DefaultDownloadDialogMargin(POINT value) override;
  // ICoreWebView2_10
  HRESULT STDMETHODCALLTYPE add_BasicAuthenticationRequested(IUnknown* eventHandler,
                                                             EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_BasicAuthenticationRequested(EventRegistrationToken token) override;
  // ICoreWebView2_11
  HRESULT STDMETHODCALLTYPE CallDevToolsProtocolMethodForSession(LPCWSTR sessionId, LPCWSTR methodName,
                                                                 LPCWSTR parametersAsJson, IUnknown* handler) override;
  HRESULT STDMETHODCALLTYPE add_ContextMenuRequested(IUnknown* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_ContextMenuRequested(EventRegistrationToken token) override;
  // ICoreWebView2_12
  HRESULT STDMETHODCALLTYPE add_StatusBarTextChanged(IUnknown* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_StatusBarTextChanged(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE get_StatusBarText(LPWSTR* value) override;
  // ICoreWebView2_13
  HRESULT STDMETHODCALLTYPE get_Profile(IUnknown** value) override;
  // ICoreWebView2_14
  HRESULT STDMETHODCALLTYPE add_ServerCertificateErrorDetected(IUnknown* eventHandler,
                                                               EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_ServerCertificateErrorDetected(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE ClearServerCertificateErrorActions(IUnknown* handler) override;
  // ICoreWebView2_15
  HRESULT STDMETHODCALLTYPE add_FaviconChanged(IUnknown* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_FaviconChanged(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE get_FaviconUri(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE GetFavicon(INT32 format, IUnknown* completedHandler) override;
  // ICoreWebView2_16
  HRESULT STDMETHODCALLTYPE Print(engine_abi::ICoreWebView2PrintSettings* printSettings,
                                  engine_abi::ICoreWebView2PrintCompletedHandler* handler) override;
  // Accepts printDialogKind 0 or 1 and returns E_INVALIDARG for any other value. The dialog itself
  // is left to the engine behaviour for this page.
  HRESULT STDMETHODCALLTYPE ShowPrintUI(INT32 printDialogKind) override;
  // Goes to Unsupported even when the engine offers _16, so PDF output is available only as a file
  // through PrintToPdf.
  HRESULT STDMETHODCALLTYPE PrintToPdfStream(engine_abi::ICoreWebView2PrintSettings* printSettings,
                                             IUnknown* handler) override;
  // EventSink
  void DeliverEvent(int32_t event, const TEventData& data) override;
  void DeliverWebMessage(const std::wstring& source, const std::wstring& text, bool isString) override;
  void DeliverNewWindow(const std::wstring& uri, BOOL isUserInitiated, TNewWindowDone done) override;
  // Whether webView is the webview object whose page's sink is `sink` (no call is made on it).
  static bool Serves(const EventSink* sink, const engine_abi::ICoreWebView2* webView);
  // Invokes every handler that is registered under kPermissionHandlers when the call starts,
  // skipping any removed meanwhile and all of them once the page is closed. `decided` is moved
  // into a shared TPermissionDecision that the args also reference, so a handler's deferral can
  // keep it alive after this returns.
  void DeliverPermissionRequested(const TPermissionRequest& request, TPermissionDecided decided) override;
  // Called with an operation that page->Downloads keeps alive. `decided` goes into a shared
  // TDownloadHold whose Decision starts from the operation's current result path.
  void DeliverDownloadStarting(TDownloadOperation* operation, TDownloadDecided decided) override;
  int32_t HandlerCount() const override;
  void DropHandlers() override;

 private:
  // Private, so outside code can neither delete a TWebView nor place one on the stack; its end is
  // left to AddRef and Release.
  ~TWebView() override;
  // Runs before the argument checks in CapturePreview, PrintToPdf and ShowPrintUI. A failed result
  // is returned at once, even for a call whose arguments would also have been rejected.
  HRESULT Enter(const wchar_t* name, const std::wstring& args = std::wstring());
  // Same name and argument text as Enter. The later slots return its result directly, without
  // touching their parameters.
  HRESULT Unsupported(const wchar_t* name, const std::wstring& args = std::wstring());
  // QueryInterface for the later interfaces the engine offers.
  bool AnswerLaterInterface(REFIID riid, void** object);
  // Shared body of the add_ methods: each passes its kind constant and its own name, for example
  // kDownloadHandlers (41) and L"add_DownloadStarting". The token set here is the one that
  // IsRegistered checks during a delivery.
  HRESULT AddHandler(int32_t kind, const wchar_t* name, IUnknown* handler, EventRegistrationToken* token);
  // The kind and name must match those of the matching add_ method, as remove_DownloadStarting
  // passes kDownloadHandlers.
  HRESULT RemoveHandler(int32_t kind, const wchar_t* name, EventRegistrationToken token);

  // Shared with the core: StartDownload and RequestPermission capture the same Page in posted
  // tasks, and the PrintToPdf completion keeps its own copy, so the page can outlive this object.
  // Closed stops deliveries, ContentLoading decides whether CapturePreview captures, and Printing
  // allows one PrintToPdf at a time.
  std::shared_ptr<Page> FPage;
  TRef<engine_abi::ICoreWebView2Environment> FEnvironment;
  TRef<TSettings> FSettings;
  // One list for all kinds. Snapshot(kind) copies a kind's registrations and IsRegistered(token)
  // checks a single one, so a handler can add or remove handlers during Invoke without disturbing
  // the loop that calls it.
  THandlerList FHandlers;
};

}  // namespace engine
