#include "download_objects.h"

#include "com_strings.h"
#include "deferral.h"
#include "delivery_queue.h"
#include "engine_core.h"

namespace engine {
namespace {

template <typename T>
HRESULT Give(int32_t webview, const wchar_t* name, T* out, T value) {
  Behaviour().Record(name, L"", webview);
  if (!out) return E_POINTER;
  *out = value;
  return S_OK;
}

constexpr int32_t kStateHandlers = 1;

}  // namespace

DownloadOperation::DownloadOperation(int32_t webview, DownloadInfo info)
    : webview_(webview), info_(std::move(info)), resultFilePath_(info_.suggestedPath) {}

HRESULT DownloadOperation::add_BytesReceivedChanged(IUnknown*, EventRegistrationToken*) {
  Behaviour().Record(L"add_BytesReceivedChanged", L"", webview_);
  return E_NOTIMPL;
}
HRESULT DownloadOperation::remove_BytesReceivedChanged(EventRegistrationToken) {
  Behaviour().Record(L"remove_BytesReceivedChanged", L"", webview_);
  return E_NOTIMPL;
}
HRESULT DownloadOperation::add_EstimatedEndTimeChanged(IUnknown*, EventRegistrationToken*) {
  Behaviour().Record(L"add_EstimatedEndTimeChanged", L"", webview_);
  return E_NOTIMPL;
}
HRESULT DownloadOperation::remove_EstimatedEndTimeChanged(EventRegistrationToken) {
  Behaviour().Record(L"remove_EstimatedEndTimeChanged", L"", webview_);
  return E_NOTIMPL;
}
HRESULT DownloadOperation::add_StateChanged(IUnknown* handler, EventRegistrationToken* token) {
  Behaviour().Record(L"add_StateChanged", L"", webview_);
  return handlers_.Add(kStateHandlers, handler, token);
}
HRESULT DownloadOperation::remove_StateChanged(EventRegistrationToken token) {
  Behaviour().Record(L"remove_StateChanged", std::to_wstring(token.value), webview_);
  handlers_.Remove(kStateHandlers, token);
  return S_OK;
}
HRESULT DownloadOperation::get_Uri(LPWSTR* uri) {
  Behaviour().Record(L"get_Uri", L"", webview_);
  return CopyOutString(info_.uri, uri);
}
HRESULT DownloadOperation::get_ContentDisposition(LPWSTR* value) {
  Behaviour().Record(L"get_ContentDisposition", L"", webview_);
  return CopyOutString(L"", value);
}
HRESULT DownloadOperation::get_MimeType(LPWSTR* value) {
  Behaviour().Record(L"get_MimeType", L"", webview_);
  return CopyOutString(info_.mimeType, value);
}
HRESULT DownloadOperation::get_TotalBytesToReceive(INT64* value) {
  return Give<INT64>(webview_, L"get_TotalBytesToReceive", value, info_.totalBytes);
}
HRESULT DownloadOperation::get_BytesReceived(INT64* value) {
  return Give<INT64>(webview_, L"get_BytesReceived", value, bytesReceived_);
}
HRESULT DownloadOperation::get_EstimatedEndTime(LPWSTR* value) {
  Behaviour().Record(L"get_EstimatedEndTime", L"", webview_);
  return CopyOutString(L"", value);
}
HRESULT DownloadOperation::get_ResultFilePath(LPWSTR* value) {
  Behaviour().Record(L"get_ResultFilePath", L"", webview_);
  return CopyOutString(resultFilePath_, value);
}
HRESULT DownloadOperation::get_State(INT32* value) { return Give<INT32>(webview_, L"get_State", value, state_); }
HRESULT DownloadOperation::get_InterruptReason(INT32* value) {
  return Give<INT32>(webview_, L"get_InterruptReason", value, reason_);
}
HRESULT DownloadOperation::Cancel() {
  Behaviour().Record(L"Cancel", L"", webview_);
  if (state_ != kDownloadInProgress) return S_OK;
  if (onCancel) {
    onCancel();
    return S_OK;
  }
  auto self = Ref<DownloadOperation>::Share(this);
  Post([self] { self->End(kDownloadInterrupted, kDownloadUserCanceled, self->bytesReceived_); });
  return S_OK;
}
HRESULT DownloadOperation::Pause() {
  Behaviour().Record(L"Pause", L"", webview_);
  return E_NOTIMPL;
}
HRESULT DownloadOperation::Resume() {
  Behaviour().Record(L"Resume", L"", webview_);
  return E_NOTIMPL;
}
HRESULT DownloadOperation::get_CanResume(BOOL* value) { return Give<BOOL>(webview_, L"get_CanResume", value, FALSE); }

void DownloadOperation::End(int32_t state, int32_t reason, int64_t bytes) {
  if (state_ != kDownloadInProgress || state == kDownloadInProgress) return;
  auto self = Ref<DownloadOperation>::Share(this);  // a handler may release the last outside reference
  state_ = state;
  reason_ = state == kDownloadInterrupted ? reason : 0;
  bytesReceived_ = bytes;
  for (const HandlerList::Registration& r : handlers_.Snapshot(kStateHandlers)) {
    if (!handlers_.IsRegistered(r.token)) continue;
    static_cast<engine_abi::ICoreWebView2StateChangedEventHandler*>(r.handler.get())->Invoke(this, nullptr);
  }
  handlers_.Drop();  // an ended download raises nothing more
}

void DownloadHold::Release() {
  if (holds <= 0 || --holds > 0) return;
  DownloadDecided done = std::move(decided);
  decided = nullptr;
  if (done) done(decision);
}

HRESULT DownloadStartingArgs::get_DownloadOperation(engine_abi::ICoreWebView2DownloadOperation** operation) {
  Behaviour().Record(L"get_DownloadOperation", L"", webview_);
  if (!operation) return E_POINTER;
  *operation = operation_.get();
  operation_->AddRef();
  return S_OK;
}
HRESULT DownloadStartingArgs::get_Cancel(BOOL* value) {
  return Give<BOOL>(webview_, L"get_Cancel", value, hold_->decision.cancel);
}
HRESULT DownloadStartingArgs::put_Cancel(BOOL cancel) {
  Behaviour().Record(L"put_Cancel", cancel ? L"1" : L"0", webview_);
  if (hold_->holds > 0) hold_->decision.cancel = cancel ? TRUE : FALSE;
  return S_OK;
}
HRESULT DownloadStartingArgs::get_ResultFilePath(LPWSTR* value) {
  Behaviour().Record(L"get_ResultFilePath", L"", webview_);
  return CopyOutString(hold_->decision.resultFilePath, value);
}
HRESULT DownloadStartingArgs::put_ResultFilePath(LPCWSTR path) {
  Behaviour().Record(L"put_ResultFilePath", path ? path : L"(null)", webview_);
  if (!path || !*path) return E_INVALIDARG;
  if (hold_->holds > 0) hold_->decision.resultFilePath = path;
  return S_OK;
}
HRESULT DownloadStartingArgs::get_Handled(BOOL* value) {
  return Give<BOOL>(webview_, L"get_Handled", value, hold_->decision.handled);
}
HRESULT DownloadStartingArgs::put_Handled(BOOL handled) {
  Behaviour().Record(L"put_Handled", handled ? L"1" : L"0", webview_);
  if (hold_->holds > 0) hold_->decision.handled = handled ? TRUE : FALSE;
  return S_OK;
}
HRESULT DownloadStartingArgs::GetDeferral(engine_abi::ICoreWebView2Deferral** deferral) {
  Behaviour().Record(L"GetDeferral", L"", webview_);
  if (!deferral) return E_POINTER;
  *deferral = nullptr;
  if (hold_->holds <= 0) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
  ++hold_->holds;
  std::shared_ptr<DownloadHold> hold = hold_;
  *deferral = new Deferral(webview_, [hold] { hold->Release(); });
  return S_OK;
}

}  // namespace engine
