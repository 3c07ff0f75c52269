/*
 * Wraps the control exports of the WebView2 engine double so that tests can set it up, fire events
 * into it and read back what the plug-in asked of it. Each method looks up its export by name on
 * every call through Fn. Fn aborts the process when the module or the export is missing, so no
 * getter returns a made-up value for a broken setup. Text getters use two calls: one with a null
 * buffer returns the length, and a second fills a buffer one slot wider for the terminator.
 * Records are read by index up to a count, and the filtering helpers all build on Calls.
 */
#pragma once
// Test-side access to the WebView2 engine double: loads the same WebView2Loader.dll the
// plug-in loads (testhost::EngineDirectory()) and wraps its Engine_* controls.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "com/engine_control.h"
#include "com/output_control.h"
#include "toolhost/test_env.h"

// One recorded call into the double: its name, its arguments as text, and the webview number the
// double reports for it.
struct TEngineCall {
  std::wstring Name;
  std::wstring Args;
  int32_t Webview = 0;
};

// Filled by LastOptions. Each text holds at most what fits in a 4096-slot buffer.
struct TEngineOptions {
  bool Given = false;  // the last creation passed an options object
  std::wstring BrowserFolder, UserDataFolder, AdditionalArgs, Language, TargetVersion;
  BOOL AllowSso = FALSE;
};

class TEngineClient {
 public:
  // Uses the WebView2Loader.dll already in the process if there is one (the instance the plug-in
  // talks to), otherwise loads the double from the engine folder.
  TEngineClient() {
    // With flags 0, GetModuleHandleExW adds a reference to a module that is already loaded. In
    // both branches this client therefore holds exactly one reference, which the destructor's
    // single FreeLibrary releases.
    if (!GetModuleHandleExW(0, L"WebView2Loader.dll", &FModule)) FModule = LoadLibraryW(Path().c_str());
  }
  // The copy of the double at `path` (the instance of that file the plug-in loads, if it did).
  explicit TEngineClient(const std::wstring& path) { FModule = LoadLibraryW(path.c_str()); }
  // The double stays loaded: it pins itself once it has posted anything.
  ~TEngineClient() {
    // Releases only this client's reference.
    if (FModule) FreeLibrary(FModule);
  }
  // A copy would release the same module reference a second time.
  TEngineClient(const TEngineClient&) = delete;
  TEngineClient& operator=(const TEngineClient&) = delete;

  // False when neither the lookup nor the load found the module. Any other call would then abort
  // in Fn.
  bool Ok() const { return FModule != nullptr; }
  HMODULE Module() const { return FModule; }
  // The file name is appended directly, so EngineDirectory must end in a path separator.
  std::wstring Path() const { return testhost::EngineDirectory() + L"WebView2Loader.dll"; }

  // --- settings -----------------------------------------------------------------------------
  void Reset() { Fn<decltype(&Engine_Reset)>("Engine_Reset")(); }
  void FailStep(TEngineStep step, HRESULT hr) { Fn<decltype(&Engine_FailStep)>("Engine_FailStep")(step, hr); }
  void SetVirtualHostMapping(BOOL offered, HRESULT result) {
    Fn<decltype(&Engine_SetVirtualHostMapping)>("Engine_SetVirtualHostMapping")(offered, result);
  }
  // The folder mapped to host on webview n; empty when host is not mapped.
  std::wstring VirtualHostFolder(int32_t webview, const std::wstring& host) const {
    // First call, without a buffer: it returns the folder's length, or a negative value when host
    // is not mapped. A mapped host with an empty folder also gives the empty text.
    auto fn = Fn<decltype(&Engine_VirtualHostFolder)>("Engine_VirtualHostFolder");
    const int32_t n = fn(webview, host.c_str(), nullptr, 0);
    if (n < 0) return std::wstring();
    // One extra slot for the terminator the double writes. The resize below removes it.
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    fn(webview, host.c_str(), &text[0], n + 1);
    text.resize(static_cast<size_t>(n));
    return text;
  }
  void SetBrowserVersion(HRESULT hr, const wchar_t* version) {
    Fn<decltype(&Engine_SetBrowserVersion)>("Engine_SetBrowserVersion")(hr, version);
  }

  // --- counts -------------------------------------------------------------------------------
  int32_t LiveObjects() const { return Fn<decltype(&Engine_LiveObjects)>("Engine_LiveObjects")(); }
  int32_t WebViewCount() const { return Fn<decltype(&Engine_WebViewCount)>("Engine_WebViewCount")(); }
  int32_t PendingDeliveries() const { return Fn<decltype(&Engine_PendingDeliveries)>("Engine_PendingDeliveries")(); }

  // --- call records -------------------------------------------------------------------------
  std::vector<TEngineCall> Calls() const {
    std::vector<TEngineCall> out;
    // Every field of every record is a separate export lookup and call, so the list is rebuilt
    // from scratch on each query.
    const int32_t n = Fn<decltype(&Engine_CallCount)>("Engine_CallCount")();
    for (int32_t i = 0; i < n; ++i) {
      TEngineCall call;
      call.Name = Text(Fn<decltype(&Engine_CallName)>("Engine_CallName"), i);
      call.Args = Text(Fn<decltype(&Engine_CallArgs)>("Engine_CallArgs"), i);
      call.Webview = Fn<decltype(&Engine_CallWebView)>("Engine_CallWebView")(i);
      out.push_back(call);
    }
    return out;
  }
  // Names of every call in order, optionally only those concerning one webview.
  std::vector<std::wstring> Names(int32_t webview = -1) const {
    // The default webview of -1 keeps the calls of all webviews. Any value of 0 or more keeps only
    // that webview's calls.
    std::vector<std::wstring> out;
    for (const TEngineCall& c : Calls())
      if (webview < 0 || c.Webview == webview) out.push_back(c.Name);
    return out;
  }
  // Arguments of every call of that name, in order.
  std::vector<std::wstring> ArgsOf(const std::wstring& name, int32_t webview = -1) const {
    // Reads the whole record list again each time, so the result includes every call made up to
    // this moment.
    std::vector<std::wstring> out;
    for (const TEngineCall& c : Calls())
      if (c.Name == name && (webview < 0 || c.Webview == webview)) out.push_back(c.Args);
    return out;
  }
  int CountOf(const std::wstring& name, int32_t webview = -1) const {
    // Counts through ArgsOf, so the same name and webview filter applies.
    return static_cast<int>(ArgsOf(name, webview).size());
  }

  TEngineOptions LastOptions() const {
    // Five zeroed buffers, one per option text, each 4096 slots. The same capacity is passed to
    // the export for all five.
    std::vector<wchar_t> b[5];
    for (auto& v : b) v.assign(4096, L'\0');
    TEngineOptions o;
    // A nonzero return sets Given. AllowSso is written straight into the result.
    o.Given = Fn<decltype(&Engine_LastOptions)>("Engine_LastOptions")(b[0].data(), b[1].data(), b[2].data(),
                                                                      b[3].data(), b[4].data(), &o.AllowSso, 4096) != 0;
    o.BrowserFolder = b[0].data();
    o.UserDataFolder = b[1].data();
    o.AdditionalArgs = b[2].data();
    o.Language = b[3].data();
    o.TargetVersion = b[4].data();
    return o;
  }

  // --- webview state ------------------------------------------------------------------------
  HWND ParentWindow(int32_t wv) const { return Fn<decltype(&Engine_ParentWindow)>("Engine_ParentWindow")(wv); }
  RECT Bounds(int32_t wv) const {
    // Starts zeroed, so any field that Engine_GetBounds does not write reads as 0.
    RECT r{};
    Fn<decltype(&Engine_GetBounds)>("Engine_GetBounds")(wv, &r);
    return r;
  }
  bool IsVisible(int32_t wv) const { return Fn<decltype(&Engine_IsVisible)>("Engine_IsVisible")(wv) != FALSE; }
  double Zoom(int32_t wv) const { return Fn<decltype(&Engine_GetZoom)>("Engine_GetZoom")(wv); }
  bool IsClosed(int32_t wv) const { return Fn<decltype(&Engine_IsClosed)>("Engine_IsClosed")(wv) != FALSE; }
  bool WebMessageEnabled(int32_t wv) const {
    return Fn<decltype(&Engine_WebMessageEnabled)>("Engine_WebMessageEnabled")(wv) != FALSE;
  }
  int32_t HandlerCount(int32_t wv) const { return Fn<decltype(&Engine_HandlerCount)>("Engine_HandlerCount")(wv); }
  std::vector<std::wstring> DocumentScripts(int32_t wv) const {
    std::vector<std::wstring> out;
    const int32_t n = Fn<decltype(&Engine_DocumentScriptCount)>("Engine_DocumentScriptCount")(wv);
    auto get = Fn<decltype(&Engine_DocumentScript)>("Engine_DocumentScript");
    for (int32_t i = 0; i < n; ++i) {
      const int32_t len = get(wv, i, nullptr, 0);
      // A negative length is treated as 0, so the buffer is never sized from a negative number.
      std::wstring s(static_cast<size_t>(len < 0 ? 0 : len) + 1, L'\0');
      get(wv, i, &s[0], static_cast<int32_t>(s.size()));
      // Removes the terminator slot, leaving len characters.
      s.resize(s.size() - 1);
      out.push_back(s);
    }
    return out;
  }

  int32_t NavigationCount(int32_t wv) const {
    return Fn<decltype(&Engine_NavigationCount)>("Engine_NavigationCount")(wv);
  }
  // The document scripts that ran in the document of navigation `navigation` of webview wv.
  std::vector<std::wstring> NavigationScripts(int32_t wv, int32_t navigation) const {
    std::vector<std::wstring> out;
    const int32_t n = Fn<decltype(&Engine_NavigationScriptCount)>("Engine_NavigationScriptCount")(wv, navigation);
    auto get = Fn<decltype(&Engine_NavigationScript)>("Engine_NavigationScript");
    // The same two-call read as DocumentScripts, with the navigation number as an extra key.
    for (int32_t i = 0; i < n; ++i) {
      const int32_t len = get(wv, navigation, i, nullptr, 0);
      std::wstring s(static_cast<size_t>(len < 0 ? 0 : len) + 1, L'\0');
      get(wv, navigation, i, &s[0], static_cast<int32_t>(s.size()));
      s.resize(s.size() - 1);
      out.push_back(s);
    }
    return out;
  }

  // --- page state the getters report --------------------------------------------------------
  void SetSource(int32_t wv, const std::wstring& uri) {
    Fn<decltype(&Engine_SetSource)>("Engine_SetSource")(wv, uri.c_str());
  }
  void SetTitle(int32_t wv, const std::wstring& title) {
    Fn<decltype(&Engine_SetTitle)>("Engine_SetTitle")(wv, title.c_str());
  }
  void SetHistory(int32_t wv, bool back, bool forward) {
    Fn<decltype(&Engine_SetHistory)>("Engine_SetHistory")(wv, back ? TRUE : FALSE, forward ? TRUE : FALSE);
  }
  void SetZoom(int32_t wv, double factor) { Fn<decltype(&Engine_SetZoom)>("Engine_SetZoom")(wv, factor); }

  // --- events and messages (arrive while the thread pumps) -----------------------------------
  void Fire(int32_t wv, TEngineEvent event, const TEngineEventArgs& args = TEngineEventArgs{}) {
    // The default argument is an all-zero TEngineEventArgs, so any field an event does not use
    // reaches the double as zero.
    Fn<decltype(&Engine_FireEvent)>("Engine_FireEvent")(wv, event, &args);
  }
  void RequestNewWindow(int32_t wv, const wchar_t* uri, bool isUserInitiated) {
    Fn<decltype(&Engine_RequestNewWindow)>("Engine_RequestNewWindow")(wv, uri, isUserInitiated ? TRUE : FALSE);
  }
  void FireNavigationStarting(int32_t wv, const wchar_t* uri) {
    // Only the field this event uses is set; every other field stays zero from a{}.
    TEngineEventArgs a{};
    a.Uri = uri;
    Fire(wv, engineEventNavigationStarting, a);
  }
  void FireNavigationCompleted(int32_t wv, bool success, int32_t webErrorStatus = 0) {
    TEngineEventArgs a{};
    a.IsSuccess = success ? TRUE : FALSE;
    a.WebErrorStatus = webErrorStatus;
    Fire(wv, engineEventNavigationCompleted, a);
  }
  void FireContentLoading(int32_t wv, bool isErrorPage, uint64_t navigationId) {
    TEngineEventArgs a{};
    a.IsErrorPage = isErrorPage ? TRUE : FALSE;
    a.NavigationId = navigationId;
    Fire(wv, engineEventContentLoading, a);
  }
  void FireDocumentTitleChanged(int32_t wv) { Fire(wv, engineEventDocumentTitleChanged); }
  void FireSourceChanged(int32_t wv, bool isNewDocument) {
    TEngineEventArgs a{};
    a.IsNewDocument = isNewDocument ? TRUE : FALSE;
    Fire(wv, engineEventSourceChanged, a);
  }
  void FireProcessFailed(int32_t wv, int32_t kind) {
    // This short form leaves ProcessFailedReason and ExitCode zero; the overload below sets them.
    TEngineEventArgs a{};
    a.ProcessFailedKind = kind;
    Fire(wv, engineEventProcessFailed, a);
  }
  void FireProcessFailed(int32_t wv, int32_t kind, int32_t reason, int32_t exitCode) {
    TEngineEventArgs a{};
    a.ProcessFailedKind = kind;
    a.ProcessFailedReason = reason;
    a.ExitCode = exitCode;
    Fire(wv, engineEventProcessFailed, a);
  }
  void EndBrowserProcess(int32_t wv, int32_t reason, int32_t exitCode) {
    Fn<decltype(&Engine_EndBrowserProcess)>("Engine_EndBrowserProcess")(wv, reason, exitCode);
  }
  // The controller's events.
  void FireController(int32_t wv, TEngineControllerEvent event, const TEngineControllerEventArgs& args = {}) {
    Fn<decltype(&Engine_FireControllerEvent)>("Engine_FireControllerEvent")(wv, event, &args);
  }
  void FireMoveFocusRequested(int32_t wv, int32_t reason) {
    TEngineControllerEventArgs a{};
    a.MoveFocusReason = reason;
    FireController(wv, engineControllerMoveFocusRequested, a);
  }
  void FireKey(int32_t wv, int32_t kind, uint32_t virtualKey, bool menuKeyDown = false, bool repeated = false) {
    TEngineControllerEventArgs a{};
    a.KeyEventKind = kind;
    a.VirtualKey = virtualKey;
    a.IsMenuKeyDown = menuKeyDown ? TRUE : FALSE;
    // repeated is passed as WasKeyDown, and menuKeyDown as IsMenuKeyDown.
    a.WasKeyDown = repeated ? TRUE : FALSE;
    FireController(wv, engineControllerAcceleratorKeyPressed, a);
  }
  // Handled as the plug-in left it on the last MoveFocusRequested or key; -1 none.
  int32_t LastHandled(int32_t wv) const { return Fn<decltype(&Engine_LastHandled)>("Engine_LastHandled")(wv); }

  // A page asks for a permission; the request's index for PermissionDecision.
  int32_t RequestPermission(int32_t wv, const std::wstring& uri, int32_t kind, bool userInitiated = false) {
    return Fn<decltype(&Engine_RequestPermission)>("Engine_RequestPermission")(wv, uri.c_str(), kind,
                                                                               userInitiated ? TRUE : FALSE);
  }
  // The state the handlers left on that request; -1 while undecided.
  int32_t PermissionDecision(int32_t wv, int32_t index) const {
    return Fn<decltype(&Engine_PermissionDecision)>("Engine_PermissionDecision")(wv, index);
  }

  // A page starts a download; its index for DownloadDecision and EndDownload.
  int32_t StartDownload(int32_t wv, const std::wstring& uri, const std::wstring& suggestedPath,
                        int64_t totalBytes = -1) {
    // totalBytes defaults to -1 when the caller gives no size.
    return Fn<decltype(&Engine_StartDownload)>("Engine_StartDownload")(wv, uri.c_str(), suggestedPath.c_str(),
                                                                       totalBytes);
  }
  // What the handlers decided: 1 (path, cancel, handled set), 0 undecided, -1 unknown.
  int32_t DownloadDecision(int32_t wv, int32_t index, std::wstring& path, bool& cancel, bool& handled) const {
    // 1024 is passed as the buffer's capacity, so the path read back holds at most what fits
    // there.
    wchar_t buffer[1024] = {};
    BOOL c = FALSE, h = FALSE;
    const int32_t r =
        Fn<decltype(&Engine_DownloadDecision)>("Engine_DownloadDecision")(wv, index, buffer, 1024, &c, &h);
    // path, cancel and handled are written whatever r is, so check r before relying on them.
    path = buffer;
    cancel = c != FALSE;
    handled = h != FALSE;
    return r;
  }
  void EndDownload(int32_t wv, int32_t index, int32_t state, int32_t reason, int64_t bytes) {
    Fn<decltype(&Engine_EndDownload)>("Engine_EndDownload")(wv, index, state, reason, bytes);
  }

  // text.size() counts UTF-16 units without the terminator, so NULs inside the text are sent as
  // well.
  void PostWebMessage(int32_t wv, const std::wstring& text, bool isString = true) {
    // The whole text, NULs included.
    Fn<decltype(&Engine_PostWebMessageOfLength)>("Engine_PostWebMessageOfLength")(
        wv, text.c_str(), static_cast<int32_t>(text.size()), isString ? TRUE : FALSE);
  }

  // --- ExecuteScript completions ---------------------------------------------------------------
  void SetManualScripts(bool manual) {
    Fn<decltype(&Engine_SetManualScripts)>("Engine_SetManualScripts")(manual ? TRUE : FALSE);
  }
  // json null: the completion receives a null result pointer.
  void SetScriptResult(HRESULT hr, const wchar_t* json) {
    Fn<decltype(&Engine_SetScriptResult)>("Engine_SetScriptResult")(hr, json);
  }
  int32_t PendingScriptCount() const { return Fn<decltype(&Engine_PendingScriptCount)>("Engine_PendingScriptCount")(); }
  bool CompleteScript(int32_t index, HRESULT hr, const wchar_t* json) {
    // True when the export returns nonzero.
    return Fn<decltype(&Engine_CompleteScript)>("Engine_CompleteScript")(index, hr, json) != FALSE;
  }

  // --- printing and pictures (output_control.h) -----------------------------------------------
  void SetLaterInterfaces(bool webView7, bool webView16, bool environment6) {
    Fn<decltype(&Engine_SetLaterInterfaces)>("Engine_SetLaterInterfaces")(webView7, webView16, environment6);
  }
  void SetSettingsInterfaces(bool settings3, bool settings4) {
    Fn<decltype(&Engine_SetSettingsInterfaces)>("Engine_SetSettingsInterfaces")(settings3, settings4);
  }
  void FailOutputCall(TEngineOutputCall call, HRESULT hr) {
    Fn<decltype(&Engine_FailOutputCall)>("Engine_FailOutputCall")(call, hr);
  }
  void SetManualOutputs(bool manual) {
    Fn<decltype(&Engine_SetManualOutputs)>("Engine_SetManualOutputs")(manual ? TRUE : FALSE);
  }
  int32_t PendingOutputCount() const { return Fn<decltype(&Engine_PendingOutputCount)>("Engine_PendingOutputCount")(); }
  bool CompleteOutput(int32_t index, HRESULT hr, bool isSuccessful) {
    // True when the export returns nonzero. isSuccessful is passed as given.
    return Fn<decltype(&Engine_CompleteOutput)>("Engine_CompleteOutput")(index, hr, isSuccessful) != FALSE;
  }
  // The kinds of the print dialog requests of webview n, in order.
  std::vector<int32_t> PrintDialogs(int32_t wv) const {
    std::vector<int32_t> kinds;
    const int32_t n = Fn<decltype(&Engine_PrintDialogCount)>("Engine_PrintDialogCount")(wv);
    // Each kind is read by index from 0 to n-1, with a fresh export lookup for each one.
    for (int32_t i = 0; i < n; ++i)
      kinds.push_back(Fn<decltype(&Engine_PrintDialogKind)>("Engine_PrintDialogKind")(wv, i));
    return kinds;
  }

 private:
  template <typename F>
  F Fn(const char* name) const {
    // The address is cast through void* to F. Because callers use decltype of the declared export,
    // F matches the header's signature exactly.
    F f = FModule ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(FModule, name))) : nullptr;
    if (!f) {
      // A missing double or export is a broken test setup; fail loudly rather than crash later.
      std::string msg = std::string("engine double: missing ") + name + "\n";
      OutputDebugStringA(msg.c_str());
      fprintf(stderr, "%s", msg.c_str());
      // abort ends the process without unwinding or running destructors, which is why the message
      // goes to the debugger and to stderr before it.
      abort();
    }
    return f;
  }
  template <typename F>
  static std::wstring Text(F get, int32_t index) {
    const int32_t len = get(index, nullptr, 0);
    // A length of 0 or less gives the empty text without making the second call.
    if (len <= 0) return std::wstring();
    // len + 1 slots so the double has room for the terminator. The resize below removes it.
    std::wstring s(static_cast<size_t>(len) + 1, L'\0');
    get(index, &s[0], len + 1);
    s.resize(static_cast<size_t>(len));
    return s;
  }

  HMODULE FModule = nullptr;
};
