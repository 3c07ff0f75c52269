#pragma once
// TTamrelEdgeBrowser: the browser host of one Rectangle. A TEdgeBrowser whose window is a
// child of the Rectangle's window and which answers its browser's events itself; it keeps one
// pending navigation until the WebView is ready, holds the per-Rectangle settings the actions
// configure, and forwards browser events and page messages to the host. The registry owns
// every host.
#include <windows.h>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "browser/host_calls.h"
#include "browser/host_delivery_queue.h"
#include "browser/browser_settings.h"
#include "browser/link_rules.h"
#include "browser/page_log_limit.h"
#include "browser/pending_navigation.h"
#include "browser/permission_rules.h"
#include "browser/shortcut_keys.h"
#include "browser/trusted_origins.h"
#include "webview2/browser_events.h"
#include "webview2/edge_browser.h"

// Private window message sent or posted to a host's window from outside the plug-in.
// LParam 1 or 3 hides the host, 2 shows it, 4 refits it to its parent; the result is 0.
constexpr UINT WM_HOSTCONTROL = WM_USER + 250;  // 0x4FA
// Private window message a host posts to its own window: hand the next queued delivery to the
// host (host_delivery_queue.h).
constexpr UINT WM_HOSTDELIVERY = WM_USER + 251;  // 0x4FB
// Private window message a host posts to its own window after a process failure was handed on:
// recover the browser (crash_recovery.cpp) outside the engine's event handler.
constexpr UINT WM_HOSTRECOVERY = WM_USER + 252;  // 0x4FC
// Private window message a host posts to its own window after a page's link or new window was
// sent to the default browser: open them there outside the engine's event handler.
constexpr UINT WM_HOSTOPENLINKS = WM_USER + 260;  // 0x504
// The id of the WM_TIMER a host sets on its own window for the time-outs of host calls and
// awaited scripts.
constexpr UINT_PTR kHostCallTimer = 0x7A31;

// The message for a virtual host mapping the engine refused (hr from QueueServedFolder).
std::wstring ServedFolderFailure(const std::wstring& hostName, HRESULT hr);

// The browser's events come first among the bases: they exist before the browser that is given
// them and outlive it.
class TTamrelEdgeBrowser final : private IBrowserEvents, public TEdgeBrowser {
 public:
  // Builds a host in the Rectangle's window and starts the WebView creation. Raises when
  // starting the creation raises (the half-built host is destroyed); a failure the engine
  // reports later is handed to ReportError and leaves a host that never becomes ready.
  static std::unique_ptr<TTamrelEdgeBrowser> CreateForRectangle(HWND rectangleHandle);
  ~TTamrelEdgeBrowser() override;

  // The Rectangle name exactly as the Create action received it: the registry's key.
  const std::wstring& RectangleName() const { return FRectangleName; }
  void SetRectangleName(const std::wstring& name) { FRectangleName = name; }

  bool IsReady() const { return WebViewCreated(); }

  // Navigate at once when ready and the page scripts are registered; otherwise keep it as the
  // one pending navigation, replacing whatever was pending (URL or HTML). Raise when the engine
  // refuses the navigation, and QueueHTML also for HTML over WebView2's limit (html_limit.h);
  // a refused request leaves the pending navigation as it was.
  void QueueNavigate(const std::wstring& url);
  void QueueHTML(const std::wstring& html);
  // Maps https://<hostName>/ to folder (access of other origins denied), then navigates to url.
  // When navigation is accepted both happen at once and the mapping's HRESULT is returned
  // (nothing is navigated when it failed). Otherwise the two wait together as the one pending
  // navigation, replacing whatever was pending, and are applied in that order when it is
  // delivered; S_OK is returned.
  HRESULT QueueServedFolder(const std::wstring& hostName, const std::wstring& folder, const std::wstring& url);

  // ---- per-host settings written by the actions, read by the event handlers -------------------
  // (A script's result variable is no setting: each ExecuteScript call carries its own.)
  const std::wstring& BridgeVariable() const { return FBridgeVariable; }
  void SetBridgeVariable(const std::wstring& value) { FBridgeVariable = value; }
  void SetBridgeActionScript(const std::wstring& value) { FBridgeActionScript = value; }
  void SetEventName(const std::wstring& value) { FEventName = value; }
  const std::wstring& EventVariable() const { return FEventVariable; }
  void SetEventVariable(const std::wstring& value) { FEventVariable = value; }
  void SetEventActionScript(const std::wstring& value) { FEventActionScript = value; }
  const std::wstring& DebugVariable() const { return FDebugVariable; }
  void SetDebugVariable(const std::wstring& value) { FDebugVariable = value; }
  void SetDebugActionScript(const std::wstring& value) { FDebugActionScript = value; }

  // The key combinations taken from the page while the browser has the focus
  // (zkTamrelShortcuts): the variable receives the combination, then the script runs.
  void SetShortcuts(std::vector<TShortcut> keys, const std::wstring& variable, const std::wstring& script) {
    FShortcuts = std::move(keys);
    FShortcutVariable = variable;
    FShortcutActionScript = script;
  }
  const std::vector<TShortcut>& Shortcuts() const { return FShortcuts; }
  // Recovery after a process failure (zkTamrelRecovery, on by default). Switching it on also
  // starts it again after it stopped at a second failure within a minute.
  bool RecoveryEnabled() const { return FRecovery; }
  void SetRecoveryEnabled(bool enabled);

  // The origins whose documents may reach the host and receive what the publication sends:
  // those of what the publication loaded (collected by the Queue calls above), or the list
  // of zkTamrelTrust.
  TTrustedOrigins& Trust() { return FTrust; }
  // Empty when the document shown now has a trusted origin; otherwise the failure of an action
  // that would send data into it (the origin read from the engine's Source).
  std::wstring UntrustedDocumentFailure() const;

  // The browser's own switches (zkTamrelSettings): set at once on a ready browser (the failure
  // is returned, empty when every switch was set); before that kept, over those given before,
  // and set when the browser is ready (a failure then is logged).
  std::wstring ApplySwitches(const TBrowserSwitches& switches);

  // Where the pages may lead the browser (zkTamrelLinks): the navigation check applies at once,
  // the handling of new windows is subscribed when the browser is ready (at once when it is).
  void SetLinkRules(TLinkRules rules);
  // The rules for the pages' permission requests (zkTamrelPermissions), replacing those given
  // before. PermissionRequested is subscribed once the browser is ready (at once when it is, and
  // again for a browser made anew after a crash); the failure of a refused subscription on a
  // ready browser is returned, otherwise empty.
  std::wstring SetPermissionRules(const TPermissionRules& rules);

  // Where the pages' downloads go (zkTamrelDownloads): Block refuses them, Folder (a full path of
  // an existing folder; empty: the runtime's default) takes them without a dialog. When one ends,
  // Variable receives its JSON line (download_report.h) and Script runs, through the delivery
  // queue.
  struct TDownloadChoice {
    bool Block = false;
    std::wstring Folder;
    std::wstring Variable;
    std::wstring Script;
  };
  // Replaces the choice given before. DownloadStarting is subscribed once the browser is ready
  // (at once when it is); the failure of a ready browser that cannot take it is returned.
  std::wstring SetDownloads(const TDownloadChoice& choice);

  // The step the browser events share: log, host variables, the configured action script.
  void ForwardBrowserEvent(const std::wstring& name, const std::wstring& details);

  // ---- host functions and awaited scripts (host_call_events.cpp) ------------------------------
  // The names the page may call (zkTamrelHostFunction); kept over navigations.
  THostFunctions& HostFunctions() { return FHostFunctions; }
  // Settles the waiting call id in the page: with the JSON value, the text, or an Error whose
  // message is the text. The failure in words (empty: answered); an id that waits for nothing
  // fails and changes nothing.
  enum class TAnswerKind { Json, Text, Error };
  std::wstring AnswerHostCall(const std::wstring& id, TAnswerKind kind, const std::wstring& value);
  // Runs script as ExecuteScript does on a ready browser; a Promise result is awaited. variable
  // receives the JSON of the value, or {"error": message} when the script throws, its promise is
  // rejected, timeoutMs pass or the page is left. The failure known at once (empty: started).
  std::wstring StartEvaluation(const std::wstring& script, const std::wstring& variable, uint32_t timeoutMs);
  // The token that marks this host's own page messages (page_token.h).
  const std::wstring& PageToken() const { return FPageToken; }

  // ---- deliveries to the host ------------------------------------------------------------------
  // Queues a delivery; the first one in an empty queue asks for delivery with WM_HOSTDELIVERY.
  // One without a script whose turn has come is performed at once instead.
  void QueueDelivery(THostDelivery delivery);
  // Performs the oldest queued delivery, unless one of this host is being performed (its script
  // lets messages through): then nothing, the delivery after that script goes on. Asks again
  // while more remain, so the message loop stays responsive between deliveries.
  void DeliverNext();
  // ---- printing and pictures (page_output.cpp) -------------------------------------------------
  // Each starts the engine's work on a ready browser and returns the failure known at once
  // (empty: started). Once started, the outcome, "True" or the failure in words, reaches
  // variable (when not empty) through the delivery queue and the log.
  // path is full; a PDF's folder must exist (checked by the action).
  std::wstring SavePdf(const std::wstring& path, const TPdfSettings* settings, const std::wstring& variable);
  // A PNG, or with jpeg a JPEG, of what the browser shows, written to path once taken.
  std::wstring SavePicture(const std::wstring& path, bool jpeg, const std::wstring& variable);
  // The engine's print preview or the system's print dialog; without ICoreWebView2_16 the
  // page's window.print(), with a log line.
  std::wstring ShowPrintDialog(COREWEBVIEW2_PRINT_DIALOG_KIND kind);
  // True once a page of this browser started loading (ContentLoading): there is something to
  // capture.
  bool HasShownContent() const { return FContentLoading; }

  // ---- window message --------------------------------------------------------------------------
  LRESULT WMHostControl(WPARAM wParam, LPARAM lParam);
  // Sizes the window to its parent's client area at (0, 0) without showing a hidden host.
  void RefitToParent();

 protected:
  bool HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  TTamrelEdgeBrowser();

  // ---- the browser's events ----------------------------------------------------------------------
  void HandleCreateWebViewCompleted(HRESULT result) override;
  // Delivers the pending navigation, now that new documents get the page scripts.
  void HandleInitScriptRegistered(HRESULT result) override;
  // The event, message and script handlers (browser_events.cpp). Each logs what arrived at
  // once and queues what goes to the host (variables, then the action script) as one delivery.
  void HandleWebMessageReceived(ICoreWebView2WebMessageReceivedEventArgs* args) override;
  // resultVariable: the trimmed result variable of the ExecuteScript call being answered
  // (its context); the result of every script goes to its own call's variable.
  void HandleExecuteScriptCompleted(HRESULT errorCode, LPCWSTR resultObjectAsJson,
                                    const std::wstring& resultVariable) override;
  void HandleNavigationStarting(ICoreWebView2NavigationStartingEventArgs* args) override;
  void HandleNavigationCompleted(ICoreWebView2NavigationCompletedEventArgs* args) override;
  void HandleContentLoading(ICoreWebView2ContentLoadingEventArgs* args) override;
  void HandleDocumentTitleChanged(IUnknown* args) override;
  void HandleSourceChanged(ICoreWebView2SourceChangedEventArgs* args) override;
  void HandleProcessFailed(ICoreWebView2ProcessFailedEventArgs* args) override;
  // Focus and keys (focus_and_keys.cpp).
  void HandleMoveFocusRequested(ICoreWebView2MoveFocusRequestedEventArgs* args) override;
  void HandleGotFocus() override;
  void HandleLostFocus() override;
  void HandleAcceleratorKeyPressed(ICoreWebView2AcceleratorKeyPressedEventArgs* args) override;
  // Permission requests (host_permissions.cpp): decided by the rules inside the event, logged once
  // per kind and origin.
  void HandlePermissionRequested(ICoreWebView2PermissionRequestedEventArgs* args) override;
  // At readiness: the subscription the rules need (a refusal is logged).
  void SubscribePermissionRules();
  // Downloads (host_downloads.cpp): decided inside DownloadStarting, reported when they end.
  void HandleDownloadStarting(ICoreWebView2DownloadStartingEventArgs* args) override;
  void HandleDownloadStateChanged(ICoreWebView2DownloadOperation* operation) override;
  void SubscribeDownloadChoice();
  void ReportDownload(const std::wstring& url, const std::wstring& file, const std::wstring& state, int64_t bytes,
                      const std::wstring& reason);
  // A shortcut of the list taken from the page: true when the key was one of them.
  bool TakeShortcut(UINT modifiers, UINT virtualKey, bool repeated);
  // Alt+F4 and the keys of the host window's menu reach that window: true when it was one.
  bool PassKeyToHostWindow(UINT modifiers, UINT virtualKey, bool repeated);

  // Recovery (crash_recovery.cpp): decides after the failure reached the host, then recovers
  // from WM_HOSTRECOVERY.
  void PlanRecovery(COREWEBVIEW2_PROCESS_FAILED_KIND kind);
  void Recover();
  // What the page showed last, for the browser made again.
  void RememberPage();
  TPendingNavigation LastPage() const;
  void ShowingHTML(const std::wstring& html) {
    FLastHTML = html;
    FLastURL.clear();
  }

  // False, with one log line (within the page's log limit), when the message's document has an
  // origin this host does not trust; what names the kind of message ("Web message").
  bool AdmitsMessageFrom(ICoreWebView2WebMessageReceivedEventArgs* args, const wchar_t* what);
  void ApplyPendingSwitches();
  // Links and new windows (link_checks.cpp). The publication's own navigations (Navigate, HTML,
  // files, the served folder) are never checked: NoteOwnNavigation records the origin each one
  // starts with, and its NavigationStarting (and the redirects of that navigation) pass.
  void NoteOwnNavigation(const std::wstring& url);
  // False when the navigation was cancelled (put_Cancel) because it leads where no page may go.
  bool CheckNavigation(ICoreWebView2NavigationStartingEventArgs* args);
  void SubscribeNewWindows();
  void HandleNewWindowRequested(ICoreWebView2NewWindowRequestedEventArgs* args);
  // Queues url for the default browser (http and https only); WM_HOSTOPENLINKS opens it.
  void SendToDefaultBrowser(const std::wstring& url);
  void OpenQueuedLinks();
  // Host calls (host_call_events.cpp). body: what follows the token and "call\n".
  void HandleHostCall(const std::wstring& body);
  // Rejects the call in body at once with an Error that says why (and logs it).
  void RefuseHostCall(const std::wstring& body, const std::wstring& why);
  void PostHostCallAnswer(const std::wstring& pageId, const wchar_t* kind, const std::wstring& valueJson);
  // True when message was the result of an awaited script (which is then written).
  bool FinishEvaluation(const std::wstring& message);
  static bool IsEvaluationContext(const std::wstring& context);
  void EvaluationStarted(HRESULT errorCode, LPCWSTR resultJson, const std::wstring& context);
  // Writes an awaited script's outcome (JSON) to its variable through the delivery queue.
  void DeliverEvaluation(const TWaiting& evaluation, std::wstring json);
  // Rejects every waiting call and awaited script: the page was left or the browser goes.
  void RejectWaiting(const wchar_t* reason, bool browserGoes) noexcept;
  // WM_TIMER: rejects what waited past its time-out, then sets the timer for the next.
  void ExpireWaiting();
  void ScheduleTimeouts();
  void RequestDelivery();
  bool AcceptsNavigation() const { return BrowserControlState() == TBrowserControlState::Ready; }

  TPendingNavigation FPendingNavigation;
  std::wstring FRectangleName;
  std::wstring FBridgeVariable;
  std::wstring FBridgeActionScript;
  std::wstring FEventName;
  std::wstring FEventVariable;
  std::wstring FEventActionScript;
  std::wstring FDebugVariable;
  std::wstring FDebugActionScript;
  std::vector<TShortcut> FShortcuts;
  std::wstring FShortcutVariable;
  std::wstring FShortcutActionScript;
  bool FRecovery = true;
  bool FRecoveryStopped = false;   // a second failure came within a minute
  ULONGLONG FLastFailureTick = 0;  // GetTickCount64 of the last failure that was recovered
  bool FFailedBefore = false;
  int FPendingRecovery = -1;  // the failure kind WM_HOSTRECOVERY will answer; -1 none
  std::wstring FLastURL;      // the page's URL as the last navigation event reported it
  std::wstring FLastHTML;     // the HTML text shown last, while no URL replaced it
  std::wstring FServedHost;   // the served folder's mapping, made again with the browser
  std::wstring FServedFolder;
  THostDeliveryQueue FDeliveries;
  bool FDelivering = false;  // a delivery of this host is being performed
  TPageLogLimit FPageLog;    // the log lines this browser's page makes the plug-in write
  TTrustedOrigins FTrust;
  std::wstring FPageToken;
  THostFunctions FHostFunctions;
  TWaitingList FWaiting;
  uint64_t FTimerDue = 0;  // the deadline the time-out timer is set for; 0: not set
  TBrowserSwitches FPendingSwitches;
  TLinkRules FLinks;
  std::vector<std::wstring> FOwnOrigins;   // origins of own navigations whose start has not come
  UINT64 FOwnNavigationId = 0;             // the navigation id of the last own navigation
  std::vector<std::wstring> FLinksToOpen;  // for the default browser, after the event handler
  TEventToken<ICoreWebView2> FNewWindowSubscription;
  TPermissionRules FPermissionRules;
  TPermissionLog FPermissionLog;
  bool FDownloadsChosen = false;  // zkTamrelDownloads was given
  TDownloadChoice FDownloads;
  // The URL and file of each download being watched, by operation (held by the watch).
  std::map<ICoreWebView2DownloadOperation*, std::pair<std::wstring, std::wstring>> FDownloadsRunning;
  bool FContentLoading = false;
  // PDFs of this browser whose completion has not arrived: the engine runs one at a time. Shared
  // with the completions, which may arrive after this host is gone.
  std::shared_ptr<int> FPdfsRunning = std::make_shared<int>(0);
};
