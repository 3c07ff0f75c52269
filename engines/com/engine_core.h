#pragma once
// The behaviour behind the double's COM objects: the record of every call, the failure
// settings, the page state of each webview, script completion and the posting of events.
// The COM classes (environment.h, controller.h, webview.h, ...) only translate the ABI into
// calls on EngineBehaviour (engine_behaviour.h), which this core implements for the double,
// so that another engine can stand behind the same objects.
// Everything runs on the thread that drives the double (the UI thread of the test).
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine_behaviour.h"
#include "engine_control.h"
#include "new_window_args.h"
#include "download_objects.h"
#include "permission_args.h"

namespace engine {

// What methods called after Close() return (the runtime does not document a code).
constexpr HRESULT kClosedError = HRESULT_FROM_WIN32(ERROR_INVALID_STATE);  // 0x8007139F

// A text that may also be null (a null LPCWSTR / a null result string).
struct TNullableText {
  bool IsNull = true;
  std::wstring Text;
  static TNullableText Of(const wchar_t* p) { return p ? TNullableText{false, p} : TNullableText{}; }
  const wchar_t* Ptr() const { return IsNull ? nullptr : Text.c_str(); }
};

// Arguments of one browser event, owned (copied from the test's EngineEventArgs).
struct TEventData {
  TNullableText Uri;
  BOOL IsSuccess = FALSE;
  int32_t WebErrorStatus = 0;
  BOOL IsErrorPage = FALSE;
  uint64_t NavigationId = 0;
  BOOL IsNewDocument = FALSE;
  int32_t ProcessFailedKind = 0;
  int32_t ProcessFailedReason = 0;
  int32_t ExitCode = 0;
};

// Arguments of one controller event, copied from the test's EngineControllerEventArgs.
struct TControllerEventData {
  int32_t MoveFocusReason = 0;
  int32_t KeyEventKind = 0;
  uint32_t VirtualKey = 0;
  BOOL IsMenuKeyDown = FALSE;
  BOOL WasKeyDown = FALSE;
};

// Implemented by the controller COM object: it owns the controller's handlers.
class ControllerSink {
 public:
  // Returns the Handled flag the handlers left (FALSE for events without one).
  virtual BOOL DeliverControllerEvent(int32_t event, const TControllerEventData& data) = 0;
  virtual void DropControllerHandlers() = 0;

 protected:
  ~ControllerSink() = default;
};

// Implemented by the webview COM object: it owns the registered handlers.
class EventSink {
 public:
  virtual void DeliverEvent(int32_t event, const TEventData& data) = 0;
  virtual void DeliverWebMessage(const std::wstring& source, const std::wstring& text, bool isString) = 0;
  // A page asks for a new window: the NewWindowRequested handlers decide, and done hears how
  // (at once when there are none: not handled).
  virtual void DeliverNewWindow(const std::wstring& uri, BOOL isUserInitiated, TNewWindowDone done) = 0;
  // PermissionRequested (permission_args.h): decided gets the state exactly once, at once when
  // no handler is registered (DEFAULT) or the webview is closed.
  virtual void DeliverPermissionRequested(const TPermissionRequest& request, TPermissionDecided decided) = 0;
  // DownloadStarting (download_objects.h): decided gets the decision exactly once, at once
  // (nothing decided) when no handler is registered or the webview is closed.
  virtual void DeliverDownloadStarting(TDownloadOperation* operation, TDownloadDecided decided) = 0;
  virtual int32_t HandlerCount() const = 0;
  virtual void DropHandlers() = 0;  // Close(): release every handler reference
 protected:
  ~EventSink() = default;
};

// State of one webview, shared by its controller, webview and settings objects.
// The switches of a page's settings (ICoreWebView2Settings to Settings4) besides web messages.
enum TPageSwitch {
  kScript,
  kDialogs,
  kStatusBar,
  kDevTools,
  kContextMenus,
  kHostObjects,
  kZoomControl,
  kErrorPage,
  kAcceleratorKeys,
  kPasswordAutosave,
  kGeneralAutofill,
  kPageSwitchCount
};

struct Page {
  int32_t Number = 0;
  HWND Parent = nullptr;
  RECT Bounds{};
  BOOL Visible = TRUE;
  double Zoom = 1.0;
  bool Closed = false;
  BOOL WebMessageEnabled = FALSE;  // TRUE once the plug-in enabled it
  std::wstring Source = L"about:blank";
  std::wstring Title;
  BOOL CanGoBack = FALSE;
  BOOL CanGoForward = FALSE;
  std::vector<std::pair<std::wstring, std::wstring>> DocumentScripts;  // id, script
  int NextScriptId = 1;
  // Ids of the scripts whose registration's completion was delivered: only these run in the
  // documents of navigations that start from then on (the runtime guarantees no more).
  std::vector<std::wstring> SettledScriptIds;
  // For each navigation started (Navigate, NavigateToString): the scripts that applied to it.
  std::vector<std::vector<std::wstring>> NavigationScripts;
  // Virtual host mappings in force: host name as given -> folder.
  std::vector<std::pair<std::wstring, std::wstring>> VirtualHosts;
  EventSink* Sink = nullptr;  // the live webview object, null once it is gone
  // Set by the first ContentLoading delivered: CapturePreview fails before it.
  bool ContentLoading = false;
  // A PrintToPdf is running: another one completes at once, unsuccessful.
  bool Printing = false;
  // ShowPrintUI requests, by dialog kind, in order (no dialog is ever shown).
  std::vector<int32_t> PrintDialogs;
  ControllerSink* ControllerSink = nullptr;  // the live controller object
  int32_t LastHandled = -1;                  // see Engine_LastHandled
  // Cancel as the handlers of the last NavigationStarting left it: an engine stops that navigation.
  bool NavigationCancelled = false;
  // The decision on each permission request posted to the page, in order; -1 while undecided.
  std::vector<int32_t> PermissionDecisions;
  // The downloads the page started, in order, with the decision on each once it is made.
  struct TDownload {
    TRef<TDownloadOperation> Operation;
    bool Decided = false;
    TDownloadDecision Decision;
  };
  std::vector<TDownload> Downloads;
  bool Focused = false;  // MoveFocus gave the page the focus (Chromium engine)
  // The runtime's defaults: every switch on but password autosave.
  BOOL Switches[kPageSwitchCount] = {TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, FALSE, TRUE};
};

struct TCallRecord {
  std::wstring Name;
  std::wstring Args;
  int32_t Webview = 0;
};

struct TEnvironmentOptions {
  bool Given = false;  // an options object was passed
  std::wstring BrowserFolder = L"(null)", UserDataFolder = L"(null)", AdditionalArgs = L"(null)", Language = L"(null)",
               TargetVersion = L"(null)";
  BOOL AllowSso = FALSE;
};

class TEngineCore final : public EngineBehaviour {
 public:
  static TEngineCore& Instance();

  void Reset();

  // Records.
  void Record(const std::wstring& name, const std::wstring& args, int32_t webview) override;
  const std::vector<TCallRecord>& Calls() const { return FCalls; }

  // Failure settings (EngineStep).
  void SetFailure(int32_t step, HRESULT hr);
  HRESULT Failure(int32_t step) const override;

  void SetLastOptions(const TEnvironmentOptions& options) { FOptions = options; }
  const TEnvironmentOptions& LastOptions() const { return FOptions; }

  void SetBrowserVersion(HRESULT hr, const TNullableText& version) {
    FVersionHr = hr;
    FVersion = version;
  }
  HRESULT BrowserVersionResult() const { return FVersionHr; }
  const TNullableText& BrowserVersion() const { return FVersion; }

  // Webviews, numbered from 1 in order of creation since the last reset.
  std::shared_ptr<Page> OpenPage(HWND parent);
  std::shared_ptr<Page> FindPage(int32_t number) const;
  int32_t PageCount() const { return static_cast<int32_t>(FPages.size()); }
  // Close(): handlers and document scripts are dropped; later calls fail.
  void ClosePage(Page& page) override;

  // What the engine does for each call the COM objects pass on. The double only keeps the
  // state that the getters report; another engine would drive a browser here.
  HRESULT Navigate(Page& page, const std::wstring& uri) override;
  HRESULT NavigateToString(Page& page, const std::wstring& html) override;
  void Reload(Page&) override {}
  void GoBack(Page&) override {}
  void GoForward(Page&) override {}
  void Stop(Page&) override {}
  void PostMessageToPage(Page&, const std::wstring&) override {}
  void SetBounds(Page& page, const RECT& bounds) override { page.Bounds = bounds; }
  void SetVisible(Page& page, BOOL visible) override { page.Visible = visible ? TRUE : FALSE; }
  HRESULT SetZoom(Page& page, double factor) override;
  void SetParentWindow(Page& page, HWND parent) override { page.Parent = parent; }
  HRESULT EnableWebMessages(Page& page, BOOL enabled) override;
  HRESULT SwitchChanged(Page&, int32_t) override { return S_OK; }

  // Document-created scripts. A script applies to navigations that start after its completion
  // was delivered (posted with S_OK and the new id, or with the failure set for that step).
  void AddDocumentScript(Page& page, const std::wstring& script, TDocumentScriptCompletion done) override;
  void RemoveDocumentScript(Page& page, const std::wstring& id) override;

  // Posted to the thread's message loop; ignored for an unknown webview.
  void FireEvent(int32_t number, int32_t event, const TEventData& data);
  void PostWebMessage(int32_t number, const std::wstring& text, bool isString);
  // A page of webview `number` asks for a new window (Engine_RequestNewWindow); posted.
  void RequestNewWindow(int32_t number, const std::wstring& uri, BOOL isUserInitiated);
  // Posts a permission request of a page; its decision is added to the page's
  // permissionDecisions when it is made (webview_permissions.cpp).
  void RequestPermission(int32_t number, const TPermissionRequest& request);
  // Posts the start of a download of a page, kept in the page's downloads (webview_downloads.cpp).
  void StartDownload(int32_t number, const TDownloadInfo& info);
  void FireControllerEvent(int32_t number, int32_t event, const TControllerEventData& data);
  void EndBrowserProcess(int32_t number, int32_t reason, int32_t exitCode);
  void MoveFocus(Page&, int32_t) override {}

  // ExecuteScript completions.
  void SetManualScripts(bool manual) { FManualScripts = manual; }
  void SetScriptResult(HRESULT hr, const TNullableText& json) {
    FScriptHr = hr;
    FScriptJson = json;
  }
  void StartScript(Page& page, const std::wstring& script, TScriptCompletion completion) override;
  int32_t PendingScriptCount() const { return static_cast<int32_t>(FPendingScripts.size()); }
  bool CompleteScript(int32_t index, HRESULT hr, const TNullableText& json);

  // Virtual host mapping: offered or not (E_NOINTERFACE), and what the mapping call returns.
  void SetVirtualHostMapping(bool offered, HRESULT result) {
    FVirtualHostOffered = offered;
    FVirtualHostResult = result;
  }
  bool OffersVirtualHostMapping() const override { return FVirtualHostOffered; }
  HRESULT SetVirtualHostMapping(Page& page, const std::wstring& host, const std::wstring& folder,
                                int32_t accessKind) override;
  HRESULT ClearVirtualHostMapping(Page& page, const std::wstring& host) override;

  // Printing and pictures (output_core.cpp): the later interfaces offered or not; calls refused
  // at once (EngineOutputCall); completions posted at once, or held for the test.
  void SetLaterInterfaces(bool webView7, bool webView16, bool environment6);
  void SetSettingsInterfaces(bool settings3, bool settings4);
  void FailOutputCall(int32_t call, HRESULT hr);
  HRESULT OutputCallFailure(int32_t call) const;
  void SetManualOutputs(bool manual) { FManualOutputs = manual; }
  int32_t PendingOutputCount() const { return static_cast<int32_t>(FPendingOutputs.size()); }
  bool CompleteOutput(int32_t index, HRESULT hr, BOOL isSuccessful);
  bool Offers(TLaterInterface which) const override;
  HRESULT PrintToPdf(Page& page, const std::wstring& path, const TPrintSettingsData& settings,
                     TPdfCompletion done) override;
  HRESULT CapturePicture(Page& page, int32_t format, TPictureCompletion done) override;
  HRESULT ShowPrintUI(Page& page, int32_t kind) override;

 private:
  void ResetOutputs();

  TEngineCore() { Reset(); }

  std::vector<TCallRecord> FCalls;
  HRESULT FFailures[engineStepCount] = {};  // one per EngineStep
  TEnvironmentOptions FOptions;
  HRESULT FVersionHr = S_OK;
  TNullableText FVersion;
  std::vector<std::shared_ptr<Page>> FPages;
  bool FManualScripts = false;
  HRESULT FScriptHr = S_OK;
  TNullableText FScriptJson;
  std::vector<TScriptCompletion> FPendingScripts;
  bool FVirtualHostOffered = true;
  HRESULT FVirtualHostResult = S_OK;
  bool FLaterOffered[5] = {true, true, true, true, true};  // by LaterInterface
  HRESULT FOutputFailures[4] = {};                         // by EngineOutputCall
  bool FManualOutputs = false;
  // Held completions: success writes the file or hands out the picture.
  std::vector<std::function<void(HRESULT, BOOL)>> FPendingOutputs;
};

// Argument rendering for the call records.
std::wstring ArgText(const wchar_t* text);                         // "(null)" for null
std::wstring ArgBool(BOOL value);                                  // "0" / "1"
std::wstring ArgRect(const RECT& r);                               // "l,t,r,b"
std::wstring ArgDouble(double value);                              // %.17g
std::wstring ArgHandle(const void* handle);                        // eight upper-case hex digits
std::wstring ArgHresult(HRESULT hr);                               // 0x + eight upper-case hex digits
std::wstring JoinArgs(std::initializer_list<std::wstring> parts);  // separated by '|'

}  // namespace engine
