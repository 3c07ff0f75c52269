// The cdecl control exports of the double (declared in engine_control.h).
#include "engine_control.h"

#include <cstring>
#include <string>

#include "delivery_queue.h"
#include "engine_core.h"
#include "live_objects.h"

using engine::TEngineCore;
using engine::TNullableText;

namespace {

// Copies at most cap-1 characters plus a terminator, and only when buf is non-null and cap is
// positive. It always returns the full length, so a caller can pass a null buffer to ask the size,
// or detect truncation when the result is cap or more. For example, "hello" with cap 3 writes "he"
// and a terminator, and returns 5.
int32_t CopyText(const std::wstring& text, wchar_t* buf, int32_t cap) {
  if (buf && cap > 0) {
    const size_t n = text.size() < static_cast<size_t>(cap - 1) ? text.size() : static_cast<size_t>(cap - 1);
    memcpy(buf, text.data(), n * sizeof(wchar_t));
    buf[n] = L'\0';
  }
  return static_cast<int32_t>(text.size());
}

// Returns nullptr for a negative index or one at or past the number of recorded calls; the callers
// below turn that into -1.
const engine::TCallRecord* CallAt(int32_t index) {
  const auto& calls = TEngineCore::Instance().Calls();
  if (index < 0 || index >= static_cast<int32_t>(calls.size())) return nullptr;
  return &calls[index];
}

}  // namespace

// The double's behaviour is its scripted core.
engine::EngineBehaviour& engine::Behaviour() { return TEngineCore::Instance(); }

extern "C" {

void __cdecl Engine_Reset(void) { TEngineCore::Instance().Reset(); }

// Stores the HRESULT that the core's Failure(step) later reports. For example, at the
// controller-call step CreateCoreWebView2Controller returns it at once, and at the completion step
// the completion handler receives it.
void __cdecl Engine_FailStep(int32_t step, HRESULT hr) { TEngineCore::Instance().SetFailure(step, hr); }

int32_t __cdecl Engine_LiveObjects(void) { return engine::LiveObjectCount(); }

int32_t __cdecl Engine_WebViewCount(void) { return TEngineCore::Instance().PageCount(); }

// This count is the exclusive upper bound for the indexes taken by Engine_CallName,
// Engine_CallArgs and Engine_CallWebView.
int32_t __cdecl Engine_CallCount(void) { return static_cast<int32_t>(TEngineCore::Instance().Calls().size()); }

// Returns -1 for a bad index, otherwise the full name length, which may exceed what fit in buf.
int32_t __cdecl Engine_CallName(int32_t index, wchar_t* buf, int32_t cap) {
  const engine::TCallRecord* call = CallAt(index);
  return call ? CopyText(call->Name, buf, cap) : -1;
}

int32_t __cdecl Engine_CallArgs(int32_t index, wchar_t* buf, int32_t cap) {
  const engine::TCallRecord* call = CallAt(index);
  return call ? CopyText(call->Args, buf, cap) : -1;
}

// Returns -1 for a bad index, otherwise the webview number recorded with the call.
int32_t __cdecl Engine_CallWebView(int32_t index) {
  const engine::TCallRecord* call = CallAt(index);
  return call ? call->Webview : -1;
}

// All five texts share one cap, and their lengths are discarded, so truncation goes unreported; a
// null buffer skips its text. Returns TRUE only when an options object was passed to environment
// creation.
int32_t __cdecl Engine_LastOptions(wchar_t* browserFolder, wchar_t* userDataFolder, wchar_t* additionalArgs,
                                   wchar_t* language, wchar_t* targetVersion, BOOL* allowSso, int32_t cap) {
  const engine::TEnvironmentOptions& o = TEngineCore::Instance().LastOptions();
  CopyText(o.BrowserFolder, browserFolder, cap);
  CopyText(o.UserDataFolder, userDataFolder, cap);
  CopyText(o.AdditionalArgs, additionalArgs, cap);
  CopyText(o.Language, language, cap);
  CopyText(o.TargetVersion, targetVersion, cap);
  if (allowSso) *allowSso = o.AllowSso;
  return o.Given ? TRUE : FALSE;
}

// Returns a null window for an unknown webview.
HWND __cdecl Engine_ParentWindow(int32_t webview) {
  auto page = TEngineCore::Instance().FindPage(webview);
  return page ? page->Parent : nullptr;
}

// Returns FALSE without touching *bounds when the webview is unknown or bounds is null.
BOOL __cdecl Engine_GetBounds(int32_t webview, RECT* bounds) {
  auto page = TEngineCore::Instance().FindPage(webview);
  if (!page || !bounds) return FALSE;
  *bounds = page->Bounds;
  return TRUE;
}

BOOL __cdecl Engine_IsVisible(int32_t webview) {
  auto page = TEngineCore::Instance().FindPage(webview);
  return page ? page->Visible : FALSE;
}

// An unknown webview reads as zoom 0.0.
double __cdecl Engine_GetZoom(int32_t webview) {
  auto page = TEngineCore::Instance().FindPage(webview);
  return page ? page->Zoom : 0.0;
}

// An unknown webview reads as not closed.
BOOL __cdecl Engine_IsClosed(int32_t webview) {
  auto page = TEngineCore::Instance().FindPage(webview);
  return page && page->Closed ? TRUE : FALSE;
}

BOOL __cdecl Engine_WebMessageEnabled(int32_t webview) {
  auto page = TEngineCore::Instance().FindPage(webview);
  return page ? page->WebMessageEnabled : FALSE;
}

// Returns 0 both for an unknown webview and for a page without a sink.
int32_t __cdecl Engine_HandlerCount(int32_t webview) {
  auto page = TEngineCore::Instance().FindPage(webview);
  return page && page->Sink ? page->Sink->HandlerCount() : 0;
}

int32_t __cdecl Engine_DocumentScriptCount(int32_t webview) {
  auto page = TEngineCore::Instance().FindPage(webview);
  return page ? static_cast<int32_t>(page->DocumentScripts.size()) : 0;
}

// The scripts are held as pairs, and the second member is the text copied. Returns -1 for an
// unknown webview or an index out of range.
int32_t __cdecl Engine_DocumentScript(int32_t webview, int32_t i, wchar_t* buf, int32_t cap) {
  auto page = TEngineCore::Instance().FindPage(webview);
  if (!page || i < 0 || i >= static_cast<int32_t>(page->DocumentScripts.size())) return -1;
  return CopyText(page->DocumentScripts[i].second, buf, cap);
}

// This count bounds the navigation index of the next two exports.
int32_t __cdecl Engine_NavigationCount(int32_t webview) {
  auto page = TEngineCore::Instance().FindPage(webview);
  return page ? static_cast<int32_t>(page->NavigationScripts.size()) : 0;
}

// Returns 0 for an unknown webview or a navigation out of range, the same value as a navigation
// with no scripts.
int32_t __cdecl Engine_NavigationScriptCount(int32_t webview, int32_t navigation) {
  auto page = TEngineCore::Instance().FindPage(webview);
  if (!page || navigation < 0 || navigation >= static_cast<int32_t>(page->NavigationScripts.size())) return 0;
  return static_cast<int32_t>(page->NavigationScripts[navigation].size());
}

// Both indexes are checked before copying: the navigation against the page, then i against that
// navigation's scripts. Either check failing gives -1.
int32_t __cdecl Engine_NavigationScript(int32_t webview, int32_t navigation, int32_t i, wchar_t* buf, int32_t cap) {
  auto page = TEngineCore::Instance().FindPage(webview);
  if (!page || navigation < 0 || navigation >= static_cast<int32_t>(page->NavigationScripts.size())) return -1;
  const auto& scripts = page->NavigationScripts[navigation];
  if (i < 0 || i >= static_cast<int32_t>(scripts.size())) return -1;
  return CopyText(scripts[i], buf, cap);
}

// A null uri is stored as an empty text; an unknown webview is ignored.
void __cdecl Engine_SetSource(int32_t webview, const wchar_t* uri) {
  if (auto page = TEngineCore::Instance().FindPage(webview)) page->Source = uri ? uri : L"";
}

void __cdecl Engine_SetTitle(int32_t webview, const wchar_t* title) {
  if (auto page = TEngineCore::Instance().FindPage(webview)) page->Title = title ? title : L"";
}

// Any nonzero BOOL is stored as TRUE, so a later read compares equal to TRUE.
void __cdecl Engine_SetHistory(int32_t webview, BOOL canGoBack, BOOL canGoForward) {
  if (auto page = TEngineCore::Instance().FindPage(webview)) {
    page->CanGoBack = canGoBack ? TRUE : FALSE;
    page->CanGoForward = canGoForward ? TRUE : FALSE;
  }
}

void __cdecl Engine_SetZoom(int32_t webview, double factor) {
  if (auto page = TEngineCore::Instance().FindPage(webview)) page->Zoom = factor;
}

// A null args still fires the event, with default-constructed data.
void __cdecl Engine_FireEvent(int32_t webview, int32_t event, const TEngineEventArgs* args) {
  engine::TEventData data;
  if (args) {
    data.Uri = TNullableText::Of(args->Uri);
    data.IsSuccess = args->IsSuccess;
    data.WebErrorStatus = args->WebErrorStatus;
    data.IsErrorPage = args->IsErrorPage;
    data.NavigationId = args->NavigationId;
    data.IsNewDocument = args->IsNewDocument;
    data.ProcessFailedKind = args->ProcessFailedKind;
    data.ProcessFailedReason = args->ProcessFailedReason;
    data.ExitCode = args->ExitCode;
  }
  TEngineCore::Instance().FireEvent(webview, event, data);
}

void __cdecl Engine_PostWebMessage(int32_t webview, const wchar_t* text, BOOL isString) {
  TEngineCore::Instance().PostWebMessage(webview, text ? text : L"", isString != FALSE);
}

// The text is taken by its explicit length, so embedded nulls survive: length 3 over L"a\0b" posts
// all three characters. A null text or a length of zero or less posts an empty message.
void __cdecl Engine_PostWebMessageOfLength(int32_t webview, const wchar_t* text, int32_t length, BOOL isString) {
  const std::wstring whole = text && length > 0 ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
  TEngineCore::Instance().PostWebMessage(webview, whole, isString != FALSE);
}

void __cdecl Engine_RequestNewWindow(int32_t webview, const wchar_t* uri, BOOL isUserInitiated) {
  TEngineCore::Instance().RequestNewWindow(webview, uri ? uri : L"", isUserInitiated);
}

void __cdecl Engine_SetManualScripts(BOOL manual) { TEngineCore::Instance().SetManualScripts(manual != FALSE); }

// Unlike the uri setters, a null json is not replaced by an empty text; it goes to
// TNullableText::Of as given.
void __cdecl Engine_SetScriptResult(HRESULT hr, const wchar_t* json) {
  TEngineCore::Instance().SetScriptResult(hr, TNullableText::Of(json));
}

int32_t __cdecl Engine_PendingScriptCount(void) { return TEngineCore::Instance().PendingScriptCount(); }

// Returns TRUE when the core reports that it completed the pending script at index.
BOOL __cdecl Engine_CompleteScript(int32_t index, HRESULT hr, const wchar_t* json) {
  return TEngineCore::Instance().CompleteScript(index, hr, TNullableText::Of(json)) ? TRUE : FALSE;
}

void __cdecl Engine_SetVirtualHostMapping(BOOL offered, HRESULT result) {
  TEngineCore::Instance().SetVirtualHostMapping(offered != FALSE, result);
}

// Searches the page's mappings in order and copies the folder of the first one whose host compares
// exactly equal. Returns -1 for an unknown webview, a null host or no match.
int32_t __cdecl Engine_VirtualHostFolder(int32_t webview, const wchar_t* host, wchar_t* buf, int32_t cap) {
  auto page = TEngineCore::Instance().FindPage(webview);
  if (!page || !host) return -1;
  for (const auto& mapping : page->VirtualHosts)
    if (mapping.first == host) return CopyText(mapping.second, buf, cap);
  return -1;
}

int32_t __cdecl Engine_PendingDeliveries(void) { return engine::PendingDeliveries(); }

// A null args fires the controller event with default-constructed data.
void __cdecl Engine_FireControllerEvent(int32_t webview, int32_t event, const TEngineControllerEventArgs* args) {
  engine::TControllerEventData data;
  if (args) {
    data.MoveFocusReason = args->MoveFocusReason;
    data.KeyEventKind = args->KeyEventKind;
    data.VirtualKey = args->VirtualKey;
    data.IsMenuKeyDown = args->IsMenuKeyDown;
    data.WasKeyDown = args->WasKeyDown;
  }
  TEngineCore::Instance().FireControllerEvent(webview, event, data);
}

// Returns -1 for an unknown webview.
int32_t __cdecl Engine_LastHandled(int32_t webview) {
  auto page = TEngineCore::Instance().FindPage(webview);
  return page ? page->LastHandled : -1;
}

void __cdecl Engine_EndBrowserProcess(int32_t webview, int32_t reason, int32_t exitCode) {
  TEngineCore::Instance().EndBrowserProcess(webview, reason, exitCode);
}

// The index is read before the request is passed on, so it names the position that this request's
// decision takes if the core appends one. Returns -1 for an unknown webview.
int32_t __cdecl Engine_RequestPermission(int32_t webview, const wchar_t* uri, int32_t kind, BOOL isUserInitiated) {
  auto page = TEngineCore::Instance().FindPage(webview);
  if (!page) return -1;
  engine::TPermissionRequest request;
  request.Uri = uri ? uri : L"";
  request.Kind = kind;
  request.IsUserInitiated = isUserInitiated ? TRUE : FALSE;
  const int32_t index = static_cast<int32_t>(page->PermissionDecisions.size());
  TEngineCore::Instance().RequestPermission(webview, request);
  return index;
}

// Returns -1 for an unknown webview or an index that holds no decision yet.
int32_t __cdecl Engine_PermissionDecision(int32_t webview, int32_t index) {
  auto page = TEngineCore::Instance().FindPage(webview);
  if (!page || index < 0 || index >= static_cast<int32_t>(page->PermissionDecisions.size())) return -1;
  return page->PermissionDecisions[static_cast<size_t>(index)];
}

// Follows the permission pattern: the returned index is the download count before StartDownload
// runs, and -1 means an unknown webview.
int32_t __cdecl Engine_StartDownload(int32_t webview, const wchar_t* uri, const wchar_t* suggestedPath,
                                     int64_t totalBytes) {
  auto page = TEngineCore::Instance().FindPage(webview);
  if (!page) return -1;
  engine::TDownloadInfo info;
  info.Uri = uri ? uri : L"";
  info.SuggestedPath = suggestedPath ? suggestedPath : L"";
  info.TotalBytes = totalBytes;
  const int32_t index = static_cast<int32_t>(page->Downloads.size());
  TEngineCore::Instance().StartDownload(webview, info);
  return index;
}

// Returns -1 for a bad webview or index, and 0 while the download is undecided, leaving every
// output untouched. Otherwise it fills the outputs given and returns 1; lstrcpynW truncates the
// path to cap-1 characters without reporting it.
int32_t __cdecl Engine_DownloadDecision(int32_t webview, int32_t index, wchar_t* path, int32_t cap, BOOL* cancel,
                                        BOOL* handled) {
  auto page = TEngineCore::Instance().FindPage(webview);
  if (!page || index < 0 || index >= static_cast<int32_t>(page->Downloads.size())) return -1;
  const engine::Page::TDownload& download = page->Downloads[static_cast<size_t>(index)];
  if (!download.Decided) return 0;
  if (path && cap > 0) lstrcpynW(path, download.Decision.ResultFilePath.c_str(), cap);
  if (cancel) *cancel = download.Decision.Cancel;
  if (handled) *handled = download.Decision.Handled;
  return 1;
}

void __cdecl Engine_EndDownload(int32_t webview, int32_t index, int32_t state, int32_t reason, int64_t bytes) {
  auto page = TEngineCore::Instance().FindPage(webview);
  if (!page || index < 0 || index >= static_cast<int32_t>(page->Downloads.size())) return;
  // The copied reference keeps the operation alive until the posted call runs.
  engine::TRef<engine::TDownloadOperation> operation = page->Downloads[static_cast<size_t>(index)].Operation;
  // End runs later, through the delivery queue, not within this call.
  engine::Post([operation, state, reason, bytes] { operation->End(state, reason, bytes); });
}

// The version text, null included, goes to TNullableText::Of as given, alongside the HRESULT.
void __cdecl Engine_SetBrowserVersion(HRESULT hr, const wchar_t* version) {
  TEngineCore::Instance().SetBrowserVersion(hr, TNullableText::Of(version));
}

}  // extern "C"
