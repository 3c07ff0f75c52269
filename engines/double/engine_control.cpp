// The cdecl control exports of the double (declared in engine_control.h).
#include "engine_control.h"

#include <cstring>
#include <string>

#include "delivery_queue.h"
#include "engine_core.h"
#include "live_objects.h"

using engine::EngineCore;
using engine::NullableText;

namespace {

int32_t CopyText(const std::wstring& text, wchar_t* buf, int32_t cap) {
  if (buf && cap > 0) {
    const size_t n = text.size() < static_cast<size_t>(cap - 1) ? text.size() : static_cast<size_t>(cap - 1);
    memcpy(buf, text.data(), n * sizeof(wchar_t));
    buf[n] = L'\0';
  }
  return static_cast<int32_t>(text.size());
}

const engine::CallRecord* CallAt(int32_t index) {
  const auto& calls = EngineCore::Instance().Calls();
  if (index < 0 || index >= static_cast<int32_t>(calls.size())) return nullptr;
  return &calls[index];
}

}  // namespace

// The double's behaviour is its scripted core.
engine::EngineBehaviour& engine::Behaviour() { return EngineCore::Instance(); }

extern "C" {

void __cdecl Engine_Reset(void) { EngineCore::Instance().Reset(); }

void __cdecl Engine_FailStep(int32_t step, HRESULT hr) { EngineCore::Instance().SetFailure(step, hr); }

int32_t __cdecl Engine_LiveObjects(void) { return engine::LiveObjectCount(); }

int32_t __cdecl Engine_WebViewCount(void) { return EngineCore::Instance().PageCount(); }

int32_t __cdecl Engine_CallCount(void) { return static_cast<int32_t>(EngineCore::Instance().Calls().size()); }

int32_t __cdecl Engine_CallName(int32_t index, wchar_t* buf, int32_t cap) {
  const engine::CallRecord* call = CallAt(index);
  return call ? CopyText(call->name, buf, cap) : -1;
}

int32_t __cdecl Engine_CallArgs(int32_t index, wchar_t* buf, int32_t cap) {
  const engine::CallRecord* call = CallAt(index);
  return call ? CopyText(call->args, buf, cap) : -1;
}

int32_t __cdecl Engine_CallWebView(int32_t index) {
  const engine::CallRecord* call = CallAt(index);
  return call ? call->webview : -1;
}

int32_t __cdecl Engine_LastOptions(wchar_t* browserFolder, wchar_t* userDataFolder, wchar_t* additionalArgs,
                                   wchar_t* language, wchar_t* targetVersion, BOOL* allowSso, int32_t cap) {
  const engine::EnvironmentOptions& o = EngineCore::Instance().LastOptions();
  CopyText(o.browserFolder, browserFolder, cap);
  CopyText(o.userDataFolder, userDataFolder, cap);
  CopyText(o.additionalArgs, additionalArgs, cap);
  CopyText(o.language, language, cap);
  CopyText(o.targetVersion, targetVersion, cap);
  if (allowSso) *allowSso = o.allowSso;
  return o.given ? TRUE : FALSE;
}

HWND __cdecl Engine_ParentWindow(int32_t webview) {
  auto page = EngineCore::Instance().FindPage(webview);
  return page ? page->parent : nullptr;
}

BOOL __cdecl Engine_GetBounds(int32_t webview, RECT* bounds) {
  auto page = EngineCore::Instance().FindPage(webview);
  if (!page || !bounds) return FALSE;
  *bounds = page->bounds;
  return TRUE;
}

BOOL __cdecl Engine_IsVisible(int32_t webview) {
  auto page = EngineCore::Instance().FindPage(webview);
  return page ? page->visible : FALSE;
}

double __cdecl Engine_GetZoom(int32_t webview) {
  auto page = EngineCore::Instance().FindPage(webview);
  return page ? page->zoom : 0.0;
}

BOOL __cdecl Engine_IsClosed(int32_t webview) {
  auto page = EngineCore::Instance().FindPage(webview);
  return page && page->closed ? TRUE : FALSE;
}

BOOL __cdecl Engine_WebMessageEnabled(int32_t webview) {
  auto page = EngineCore::Instance().FindPage(webview);
  return page ? page->webMessageEnabled : FALSE;
}

int32_t __cdecl Engine_HandlerCount(int32_t webview) {
  auto page = EngineCore::Instance().FindPage(webview);
  return page && page->sink ? page->sink->HandlerCount() : 0;
}

int32_t __cdecl Engine_DocumentScriptCount(int32_t webview) {
  auto page = EngineCore::Instance().FindPage(webview);
  return page ? static_cast<int32_t>(page->documentScripts.size()) : 0;
}

int32_t __cdecl Engine_DocumentScript(int32_t webview, int32_t i, wchar_t* buf, int32_t cap) {
  auto page = EngineCore::Instance().FindPage(webview);
  if (!page || i < 0 || i >= static_cast<int32_t>(page->documentScripts.size())) return -1;
  return CopyText(page->documentScripts[i].second, buf, cap);
}

int32_t __cdecl Engine_NavigationCount(int32_t webview) {
  auto page = EngineCore::Instance().FindPage(webview);
  return page ? static_cast<int32_t>(page->navigationScripts.size()) : 0;
}

int32_t __cdecl Engine_NavigationScriptCount(int32_t webview, int32_t navigation) {
  auto page = EngineCore::Instance().FindPage(webview);
  if (!page || navigation < 0 || navigation >= static_cast<int32_t>(page->navigationScripts.size())) return 0;
  return static_cast<int32_t>(page->navigationScripts[navigation].size());
}

int32_t __cdecl Engine_NavigationScript(int32_t webview, int32_t navigation, int32_t i, wchar_t* buf, int32_t cap) {
  auto page = EngineCore::Instance().FindPage(webview);
  if (!page || navigation < 0 || navigation >= static_cast<int32_t>(page->navigationScripts.size())) return -1;
  const auto& scripts = page->navigationScripts[navigation];
  if (i < 0 || i >= static_cast<int32_t>(scripts.size())) return -1;
  return CopyText(scripts[i], buf, cap);
}

void __cdecl Engine_SetSource(int32_t webview, const wchar_t* uri) {
  if (auto page = EngineCore::Instance().FindPage(webview)) page->source = uri ? uri : L"";
}

void __cdecl Engine_SetTitle(int32_t webview, const wchar_t* title) {
  if (auto page = EngineCore::Instance().FindPage(webview)) page->title = title ? title : L"";
}

void __cdecl Engine_SetHistory(int32_t webview, BOOL canGoBack, BOOL canGoForward) {
  if (auto page = EngineCore::Instance().FindPage(webview)) {
    page->canGoBack = canGoBack ? TRUE : FALSE;
    page->canGoForward = canGoForward ? TRUE : FALSE;
  }
}

void __cdecl Engine_SetZoom(int32_t webview, double factor) {
  if (auto page = EngineCore::Instance().FindPage(webview)) page->zoom = factor;
}

void __cdecl Engine_FireEvent(int32_t webview, int32_t event, const EngineEventArgs* args) {
  engine::EventData data;
  if (args) {
    data.uri = NullableText::Of(args->uri);
    data.isSuccess = args->isSuccess;
    data.webErrorStatus = args->webErrorStatus;
    data.isErrorPage = args->isErrorPage;
    data.navigationId = args->navigationId;
    data.isNewDocument = args->isNewDocument;
    data.processFailedKind = args->processFailedKind;
    data.processFailedReason = args->processFailedReason;
    data.exitCode = args->exitCode;
  }
  EngineCore::Instance().FireEvent(webview, event, data);
}

void __cdecl Engine_PostWebMessage(int32_t webview, const wchar_t* text, BOOL isString) {
  EngineCore::Instance().PostWebMessage(webview, text ? text : L"", isString != FALSE);
}

void __cdecl Engine_PostWebMessageOfLength(int32_t webview, const wchar_t* text, int32_t length, BOOL isString) {
  const std::wstring whole = text && length > 0 ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
  EngineCore::Instance().PostWebMessage(webview, whole, isString != FALSE);
}

void __cdecl Engine_RequestNewWindow(int32_t webview, const wchar_t* uri, BOOL isUserInitiated) {
  EngineCore::Instance().RequestNewWindow(webview, uri ? uri : L"", isUserInitiated);
}

void __cdecl Engine_SetManualScripts(BOOL manual) { EngineCore::Instance().SetManualScripts(manual != FALSE); }

void __cdecl Engine_SetScriptResult(HRESULT hr, const wchar_t* json) {
  EngineCore::Instance().SetScriptResult(hr, NullableText::Of(json));
}

int32_t __cdecl Engine_PendingScriptCount(void) { return EngineCore::Instance().PendingScriptCount(); }

BOOL __cdecl Engine_CompleteScript(int32_t index, HRESULT hr, const wchar_t* json) {
  return EngineCore::Instance().CompleteScript(index, hr, NullableText::Of(json)) ? TRUE : FALSE;
}

void __cdecl Engine_SetVirtualHostMapping(BOOL offered, HRESULT result) {
  EngineCore::Instance().SetVirtualHostMapping(offered != FALSE, result);
}

int32_t __cdecl Engine_VirtualHostFolder(int32_t webview, const wchar_t* host, wchar_t* buf, int32_t cap) {
  auto page = EngineCore::Instance().FindPage(webview);
  if (!page || !host) return -1;
  for (const auto& mapping : page->virtualHosts)
    if (mapping.first == host) return CopyText(mapping.second, buf, cap);
  return -1;
}

int32_t __cdecl Engine_PendingDeliveries(void) { return engine::PendingDeliveries(); }

void __cdecl Engine_FireControllerEvent(int32_t webview, int32_t event, const EngineControllerEventArgs* args) {
  engine::ControllerEventData data;
  if (args) {
    data.moveFocusReason = args->moveFocusReason;
    data.keyEventKind = args->keyEventKind;
    data.virtualKey = args->virtualKey;
    data.isMenuKeyDown = args->isMenuKeyDown;
    data.wasKeyDown = args->wasKeyDown;
  }
  EngineCore::Instance().FireControllerEvent(webview, event, data);
}

int32_t __cdecl Engine_LastHandled(int32_t webview) {
  auto page = EngineCore::Instance().FindPage(webview);
  return page ? page->lastHandled : -1;
}

void __cdecl Engine_EndBrowserProcess(int32_t webview, int32_t reason, int32_t exitCode) {
  EngineCore::Instance().EndBrowserProcess(webview, reason, exitCode);
}

int32_t __cdecl Engine_RequestPermission(int32_t webview, const wchar_t* uri, int32_t kind, BOOL isUserInitiated) {
  auto page = EngineCore::Instance().FindPage(webview);
  if (!page) return -1;
  engine::PermissionRequest request;
  request.uri = uri ? uri : L"";
  request.kind = kind;
  request.isUserInitiated = isUserInitiated ? TRUE : FALSE;
  const int32_t index = static_cast<int32_t>(page->permissionDecisions.size());
  EngineCore::Instance().RequestPermission(webview, request);
  return index;
}

int32_t __cdecl Engine_PermissionDecision(int32_t webview, int32_t index) {
  auto page = EngineCore::Instance().FindPage(webview);
  if (!page || index < 0 || index >= static_cast<int32_t>(page->permissionDecisions.size())) return -1;
  return page->permissionDecisions[static_cast<size_t>(index)];
}

int32_t __cdecl Engine_StartDownload(int32_t webview, const wchar_t* uri, const wchar_t* suggestedPath,
                                     int64_t totalBytes) {
  auto page = EngineCore::Instance().FindPage(webview);
  if (!page) return -1;
  engine::DownloadInfo info;
  info.uri = uri ? uri : L"";
  info.suggestedPath = suggestedPath ? suggestedPath : L"";
  info.totalBytes = totalBytes;
  const int32_t index = static_cast<int32_t>(page->downloads.size());
  EngineCore::Instance().StartDownload(webview, info);
  return index;
}

int32_t __cdecl Engine_DownloadDecision(int32_t webview, int32_t index, wchar_t* path, int32_t cap, BOOL* cancel,
                                        BOOL* handled) {
  auto page = EngineCore::Instance().FindPage(webview);
  if (!page || index < 0 || index >= static_cast<int32_t>(page->downloads.size())) return -1;
  const engine::Page::Download& download = page->downloads[static_cast<size_t>(index)];
  if (!download.decided) return 0;
  if (path && cap > 0) lstrcpynW(path, download.decision.resultFilePath.c_str(), cap);
  if (cancel) *cancel = download.decision.cancel;
  if (handled) *handled = download.decision.handled;
  return 1;
}

void __cdecl Engine_EndDownload(int32_t webview, int32_t index, int32_t state, int32_t reason, int64_t bytes) {
  auto page = EngineCore::Instance().FindPage(webview);
  if (!page || index < 0 || index >= static_cast<int32_t>(page->downloads.size())) return;
  engine::Ref<engine::DownloadOperation> operation = page->downloads[static_cast<size_t>(index)].operation;
  engine::Post([operation, state, reason, bytes] { operation->End(state, reason, bytes); });
}

void __cdecl Engine_SetBrowserVersion(HRESULT hr, const wchar_t* version) {
  EngineCore::Instance().SetBrowserVersion(hr, NullableText::Of(version));
}

}  // extern "C"
