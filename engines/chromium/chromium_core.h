#pragma once
// The behaviour behind the shared COM objects when a real browser stands behind them: each
// webview is one page target of a headless Chromium, driven over the DevTools protocol on
// the thread that created it. Protocol events are turned into WebView2's events, in
// WebView2's order, and delivered through that thread's message loop.
#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "browser_process.h"
#include "engine_core.h"

namespace chromium {

class TChromiumCore final : public engine::EngineBehaviour {
 public:
  static TChromiumCore& Instance();

  // Lets this core hear the browser's events (again after it is handed out anew).
  void Listen(const std::shared_ptr<TBrowserProcess>& browser);
  // A new page target for a controller whose parent is `parent`; null on failure.
  std::shared_ptr<engine::Page> OpenPage(const std::shared_ptr<TBrowserProcess>& browser, HWND parent, HRESULT* error);
  // Writes a PNG of the page whose controller's parent is `window` or lies inside it.
  HRESULT CapturePng(HWND window, const std::wstring& path);
  // A key pressed in the page of that window (key_input.cpp, ChromiumEngine_PressKey).
  HRESULT PressKey(HWND window, UINT virtualKey, UINT modifiers);
  int32_t PageCount() const { return static_cast<int32_t>(FPages.size()); }

  // EngineBehaviour
  void Record(const std::wstring&, const std::wstring&, int32_t) override {}
  HRESULT Failure(int32_t) const override { return S_OK; }
  void ClosePage(engine::Page& page) override;
  HRESULT Navigate(engine::Page& page, const std::wstring& uri) override;
  HRESULT NavigateToString(engine::Page& page, const std::wstring& html) override;
  void Reload(engine::Page& page) override;
  void GoBack(engine::Page& page) override { History(page, -1); }
  void GoForward(engine::Page& page) override { History(page, +1); }
  void Stop(engine::Page& page) override;
  void PostMessageToPage(engine::Page& page, const std::wstring& text) override;
  // Fails with web messages off, and for JSON that does not parse; JSON reaches the page's
  // "message" listeners parsed.
  HRESULT PostWebMessage(engine::Page& page, const std::wstring& text, bool isJson) override;
  void SetBounds(engine::Page& page, const RECT& bounds) override;
  void SetVisible(engine::Page& page, BOOL visible) override { page.Visible = visible ? TRUE : FALSE; }
  HRESULT SetZoom(engine::Page& page, double factor) override;
  void SetParentWindow(engine::Page& page, HWND parent) override { page.Parent = parent; }
  HRESULT EnableWebMessages(engine::Page& page, BOOL enabled) override;
  // Focus emulation on, and GotFocus the first time.
  void MoveFocus(engine::Page& page, int32_t reason) override;
  HRESULT SwitchChanged(engine::Page& page, int32_t pageSwitch) override;
  void AddDocumentScript(engine::Page& page, const std::wstring& script,
                         engine::TDocumentScriptCompletion done) override;
  void RemoveDocumentScript(engine::Page& page, const std::wstring& id) override;
  void StartScript(engine::Page& page, const std::wstring& script, engine::TScriptCompletion done) override;
  // Virtual hosts (virtual_hosts.cpp): requests to http(s)://<host>/ are paused and answered
  // with the files of the mapped folder.
  bool OffersVirtualHostMapping() const override { return true; }
  HRESULT SetVirtualHostMapping(engine::Page& page, const std::wstring& host, const std::wstring& folder,
                                int32_t accessKind) override;
  HRESULT ClearVirtualHostMapping(engine::Page& page, const std::wstring& host) override;
  // Printing and pictures (page_output.cpp): Page.printToPDF and Page.captureScreenshot; a
  // headless browser shows no print dialog, so ShowPrintUI only records the request.
  bool Offers(engine::TLaterInterface) const override { return true; }
  HRESULT PrintToPdf(engine::Page& page, const std::wstring& path, const engine::TPrintSettingsData& settings,
                     engine::TPdfCompletion done) override;
  HRESULT CapturePicture(engine::Page& page, int32_t format, engine::TPictureCompletion done) override;
  HRESULT ShowPrintUI(engine::Page& page, int32_t kind) override;
  // The ShowPrintUI requests of the page whose controller's parent is `window` or lies inside
  // it, by kind, in order; false when there is no such page.
  bool PrintDialogRequests(HWND window, std::vector<int32_t>& kinds) const;
  // The engine's own PDF of that page with WebView2's default settings, made at once (the
  // benchmark's measure for PrintToPdf through the plug-in).
  HRESULT PrintPdfNow(HWND window, const std::wstring& path);

 private:
  // The navigation WebView2 reports on: one id from NavigationStarting to NavigationCompleted.
  struct TNavigation {
    uint64_t Id = 0;
    std::string LoaderId;
    bool SameDocument = false;
    bool Reload = false;
    bool Committed = false;
    bool ErrorPage = false;
    int32_t ErrorStatus = -1;  // from the navigate command's error text
    bool Completed = true;
  };

  struct TPageState {
    std::shared_ptr<engine::Page> Page;
    std::shared_ptr<TBrowserProcess> Browser;
    std::string TargetId, SessionId;
    TNavigation Nav;
    uint64_t NextNavigationId = 1;
    bool AwaitingCommit = false;  // a navigation command was sent and has not committed
    // Document scripts whose completion was delivered while an earlier navigation was still
    // on its way: they apply from the next navigation on, as WebView2 documents.
    std::vector<std::pair<std::wstring, std::string>> DeferredScripts;
    std::map<std::wstring, std::string> ScriptIdentifiers;  // id -> protocol identifier ("" until known)
    std::set<std::wstring> RemovedEarly;
    int NextScriptId = 1;
    std::map<std::string, std::string> StringDocuments;  // made-up URL -> UTF-8 HTML
    int NextStringDocument = 1;
    bool FetchEnabled = false;
    bool FilesIntercepted = false;                     // file: requests go through Fetch (file_pages.cpp)
    std::map<std::string, std::wstring> VirtualHosts;  // lower-case host -> Windows folder
    std::map<std::string, int32_t> VirtualHostAccess;  // lower-case host -> access kind
    std::map<std::string, std::string> FrameOrigins;   // frame id -> host of its document's origin
    std::map<std::string, std::string> FrameParents;   // frame id -> id of the frame around it
    std::string CancelledLoader;                       // the navigation NavigationStarting's Cancel stopped
    // The engine's own popups of new windows nobody handled: target ids and the URLs asked for.
    std::vector<std::string> PopupTargets;
    std::vector<std::wstring> PopupUrls;

    void Send(const std::string& method, const nlohmann::json& params, TCdpConnection::TReply reply = nullptr) {
      Browser->Cdp().Send(method, params, SessionId, std::move(reply));
    }
    bool NavigationInFlight() const { return AwaitingCommit || (!Nav.Completed && !Nav.Committed); }
  };
  using TState = std::shared_ptr<TPageState>;

  TChromiumCore() = default;
  TState StateOf(engine::Page& page) const;
  TState ByWindow(HWND window) const;
  TState BySession(const TBrowserProcess* browser, const std::string& session) const;

  // Commands.
  void SendNavigation(const TState& s, const std::string& method, const nlohmann::json& params);
  void OnNavigationAnswer(const TState& s, const nlohmann::json& answer);
  void History(engine::Page& page, int step);
  void RegisterScript(const TState& s, const std::wstring& id, const std::string& source);
  void FlushDeferredScripts(const TState& s);
  void ApplyMetrics(const TState& s);
  void RefreshHistory(const TState& s);

  // Events (page_events.cpp).
  void OnEvent(const TBrowserProcess* browser, const std::string& session, const std::string& method,
               const nlohmann::json& params);
  void OnBrowserClosed(const TBrowserProcess* browser);
  void OnStartedNavigating(const TState& s, const nlohmann::json& params);
  void OnFrameNavigated(const TState& s, const nlohmann::json& frame);
  void OnNavigatedWithinDocument(const TState& s, const nlohmann::json& params);
  void OnLoaded(const TState& s);
  void OnBinding(const TState& s, const nlohmann::json& params);
  // A page opened alert, confirm, prompt or beforeunload (page_switches.cpp).
  void OnDialogOpening(const TState& s);
  void OnRequestPaused(const TState& s, const nlohmann::json& params);
  // File pages under their Windows URL (file_pages.cpp): the navigation goes to file:///C:/...
  // itself, and each file: request is continued to the file's Unix URL, which the page never sees.
  void NavigateToFile(const TState& s, const std::string& windowsUrl);
  // Continues a paused file: request at its Unix URL; false when the URL is no file URL.
  bool ContinueFileRequest(const TState& s, const std::string& requestId, const std::string& url);
  // Fetch.enable with the patterns of string documents, of file pages and of every mapped host.
  // Permission requests of a page (page_permissions.cpp): the shim and its binding at the page's
  // start, a report of the shim, the decisions set on the origin, and the page's call let go on.
  void SetUpPermissions(const TState& s);
  void OnPermissionBinding(const TState& s, const std::string& payload);
  void ApplyPermissionSettings(const TState& s, const std::string& origin, int64_t number,
                               const std::vector<std::pair<std::string, std::string>>& settings);
  void LetPermissionCallGoOn(const TState& s, int64_t number);
  // Downloads of the pages (page_downloads.cpp): the browser saves each under its guid in a
  // folder of the profile; DownloadStarting decides; a completed file is moved to its result file.
  struct TDownloadRun {
    TState Page;
    engine::TRef<engine::TDownloadOperation> Operation;
    bool Decided = false;
    bool Cancelled = false;
    int32_t EndState = -1;  // the browser's end while the decision was still open
    int64_t EndBytes = 0;
  };
  void SetUpDownloads(const TState& s);
  void OnBrowserEvent(const TBrowserProcess* browser, const std::string& method, const nlohmann::json& params);
  void OnDownloadWillBegin(const TBrowserProcess* browser, const nlohmann::json& params);
  void OnDownloadProgress(const nlohmann::json& params);
  void FinishDownload(const std::string& guid);
  std::string DownloadFolder(const TState& s) const;
  std::map<std::string, TDownloadRun> FDownloads;  // by the browser's guid
  void UpdateFetchPatterns(const TState& s);
  // Answers a paused request to a mapped host; false when the URL is on no mapped host.
  bool ServeVirtualHost(const TState& s, const std::string& requestId, const nlohmann::json& request,
                        const std::string& resourceType, const std::string& frameId);
  // The origins of the page's frames, by frame id (the host; "" for an opaque origin): who asks
  // for a served file when the request names no Origin.
  void NoteFrameOrigin(const TState& s, const nlohmann::json& frame);
  const std::string* FrameHost(const TState& s, const std::string& frameId) const;
  std::string ParentFrame(const TState& s, const std::string& frameId) const;  // "" when unknown
  bool StartNavigation(const TState& s, const std::string& loaderId, const std::string& url, const std::string& type);
  bool Complete(const TState& s, bool success, int32_t status);
  // New windows and cancelled navigations (new_windows.cpp). DeliverStarting hands a
  // NavigationStarting to the handlers and stops the navigation when they cancelled it: false
  // then, or once the page is closed.
  bool DeliverStarting(const TState& s, const engine::TEventData& data);
  // A paused request of the cancelled navigation's document fails (the page stays); false for
  // any other request.
  bool FailCancelledDocument(const TState& s, const nlohmann::json& params);
  void OnNewWindow(const TState& s, const std::string& payload);
  void ClosePopups(const TState& s);

 public:
  // The URLs of the popups the engine opened for the page of `window` (new windows no handler
  // handled), in order; false when there is no such page.
  bool PopupUrls(HWND window, std::vector<std::wstring>& urls) const;

 private:
  // Hands one event to the webview's handlers; false once the page is closed.
  bool Deliver(const TState& s, int32_t event, const engine::TEventData& data);
  std::wstring ShownUrl(const std::string& browserUrl) const;

  std::map<const engine::Page*, TState> FPages;
  int32_t FNextPageNumber = 1;
};

// WebView2's COREWEBVIEW2_WEB_ERROR_STATUS for a network error text ("net::ERR_...").
int32_t WebErrorStatusOf(const std::string& errorText);
// The JSON text WebView2 gives for a script result (Runtime.evaluate's RemoteObject);
// empty when the value is an object that must be serialised in the page.
std::string ScriptResultJson(const nlohmann::json& remoteObject);
// Compact JSON text, invalid UTF-8 replaced.
std::string JsonText(const nlohmann::json& value);

// The address under which NavigateToString documents are served; reported as about:blank.
constexpr char kStringDocumentOrigin[] = "http://navigate-to-string.invalid/";
// Their policy: a sandbox with everything but the same origin, so that the document's origin is
// opaque as that of WebView2's about:blank document is (window.origin "null", no localStorage,
// no cookies, every other origin's CORS rules apply to it).
constexpr char kStringDocumentSandbox[] =
    "sandbox allow-scripts allow-forms allow-modals allow-popups allow-popups-to-escape-sandbox "
    "allow-pointer-lock allow-downloads allow-presentation allow-orientation-lock allow-top-navigation";

}  // namespace chromium
