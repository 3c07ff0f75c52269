/*
 * Implements the getters of the navigation, content-loading, source-changed and process-failed
 * event argument objects. Each getter records its name with the webview number, then hands out a
 * field of the event data the object holds or a fixed value; Give does the shared record, null
 * check and store. Cancel is the one value that can be written: put_Cancel records it and stores
 * it as TRUE or FALSE, and get_Cancel reads it back. Request headers and frame lists are not given
 * out: those getters answer E_NOTIMPL with a null out-pointer.
 */
#include "event_args.h"

#include "com_strings.h"

namespace engine {
namespace {

template <typename T>
HRESULT Give(int32_t webview, const wchar_t* name, T* out, T value) {
  // Recording comes first, so a call with a null out-pointer still shows in the record before
  // E_POINTER.
  Behaviour().Record(name, L"", webview);
  if (!out) return E_POINTER;
  *out = value;
  return S_OK;
}

}  // namespace

HRESULT TNavigationStartingArgs::get_Uri(LPWSTR* uri) {
  Behaviour().Record(L"get_Uri", L"", FWebview);
  // A null Uri in the event data reaches CopyOutString as a null pointer.
  return CopyOutString(FData.Uri.Ptr(), uri);
}
HRESULT TNavigationStartingArgs::get_IsUserInitiated(BOOL* v) {
  // Always FALSE: the event data has no field for this flag.
  return Give<BOOL>(FWebview, L"get_IsUserInitiated", v, FALSE);
}
HRESULT TNavigationStartingArgs::get_IsRedirected(BOOL* v) {
  return Give<BOOL>(FWebview, L"get_IsRedirected", v, FALSE);
}
HRESULT TNavigationStartingArgs::get_RequestHeaders(IUnknown** headers) {
  Behaviour().Record(L"get_RequestHeaders", L"", FWebview);
  if (headers) *headers = nullptr;
  return E_NOTIMPL;
}
HRESULT TNavigationStartingArgs::get_Cancel(BOOL* v) { return Give<BOOL>(FWebview, L"get_Cancel", v, FCancel); }
HRESULT TNavigationStartingArgs::put_Cancel(BOOL cancel) {
  Behaviour().Record(L"put_Cancel", ArgBool(cancel), FWebview);
  // Any nonzero BOOL is stored as TRUE, so get_Cancel returns exactly TRUE or FALSE.
  FCancel = cancel ? TRUE : FALSE;
  return S_OK;
}
HRESULT TNavigationStartingArgs::get_NavigationId(UINT64* v) {
  return Give<UINT64>(FWebview, L"get_NavigationId", v, FData.NavigationId);
}

HRESULT TNavigationCompletedArgs::get_IsSuccess(BOOL* v) {
  return Give<BOOL>(FWebview, L"get_IsSuccess", v, FData.IsSuccess);
}
HRESULT TNavigationCompletedArgs::get_WebErrorStatus(INT32* v) {
  return Give<INT32>(FWebview, L"get_WebErrorStatus", v, FData.WebErrorStatus);
}
HRESULT TNavigationCompletedArgs::get_NavigationId(UINT64* v) {
  return Give<UINT64>(FWebview, L"get_NavigationId", v, FData.NavigationId);
}

HRESULT TContentLoadingArgs::get_IsErrorPage(BOOL* v) {
  return Give<BOOL>(FWebview, L"get_IsErrorPage", v, FData.IsErrorPage);
}
HRESULT TContentLoadingArgs::get_NavigationId(UINT64* v) {
  return Give<UINT64>(FWebview, L"get_NavigationId", v, FData.NavigationId);
}

HRESULT TSourceChangedArgs::get_IsNewDocument(BOOL* v) {
  return Give<BOOL>(FWebview, L"get_IsNewDocument", v, FData.IsNewDocument);
}

HRESULT TProcessFailedArgs::QueryInterface(REFIID riid, void** object) {
  // ProcessFailedEventArgs2 is answered by this same object; other IIDs go to the base.
  if (object && IsEqualGUID(riid, engine_abi::IID_ICoreWebView2ProcessFailedEventArgs2)) {
    *object = static_cast<engine_abi::ICoreWebView2ProcessFailedEventArgs2*>(this);
    AddRef();
    return S_OK;
  }
  return TComObject::QueryInterface(riid, object);
}
HRESULT TProcessFailedArgs::get_ProcessFailedKind(INT32* v) {
  return Give<INT32>(FWebview, L"get_ProcessFailedKind", v, FData.ProcessFailedKind);
}
HRESULT TProcessFailedArgs::get_Reason(INT32* v) {
  return Give<INT32>(FWebview, L"get_Reason", v, FData.ProcessFailedReason);
}
HRESULT TProcessFailedArgs::get_ExitCode(int* v) { return Give<int>(FWebview, L"get_ExitCode", v, FData.ExitCode); }
HRESULT TProcessFailedArgs::get_ProcessDescription(LPWSTR* description) {
  Behaviour().Record(L"get_ProcessDescription", L"", FWebview);
  // Always an empty description, never null.
  return CopyOutString(L"", description);
}
HRESULT TProcessFailedArgs::get_FrameInfosForFailedProcess(IUnknown** frames) {
  Behaviour().Record(L"get_FrameInfosForFailedProcess", L"", FWebview);
  if (frames) *frames = nullptr;
  return E_NOTIMPL;
}

}  // namespace engine
