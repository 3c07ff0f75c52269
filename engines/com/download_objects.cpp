/*
 * Implements the DownloadStarting objects. Every COM method records its name, any argument and the
 * webview number through Behaviour().Record before it checks pointers or state, so even a failing
 * call is recorded. A TDownloadOperation leaves kDownloadInProgress at most once, through End,
 * which raises StateChanged and then drops its handlers. Cancel reaches End through the engine's
 * OnCancel or through a posted closure. The arguments and every deferral they give out share one
 * TDownloadHold: its Holds count gates writes to the decision, and its Release hands the decision
 * to Decided when the count reaches zero.
 */
#include "download_objects.h"

#include "com_strings.h"
#include "deferral.h"
#include "delivery_queue.h"
#include "engine_core.h"

namespace engine {
namespace {

// If the out pointer is null, the call is still recorded and E_POINTER is returned without writing
// anything.
template <typename T>
HRESULT Give(int32_t webview, const wchar_t* name, T* out, T value) {
  Behaviour().Record(name, L"", webview);
  if (!out) return E_POINTER;
  *out = value;
  return S_OK;
}

// This is the key of the StateChanged entries in FHandlers, and End takes its snapshot under the
// same key.
constexpr int32_t kStateHandlers = 1;

}  // namespace

// FResultFilePath is read from FInfo after FInfo has taken the moved info, so FInfo must stay
// declared before FResultFilePath.
TDownloadOperation::TDownloadOperation(int32_t webview, TDownloadInfo info)
    : FWebview(webview), FInfo(std::move(info)), FResultFilePath(FInfo.SuggestedPath) {}

// The byte and end-time events take no handlers: the call is recorded, E_NOTIMPL is returned and
// the token is left unwritten.
HRESULT TDownloadOperation::add_BytesReceivedChanged(IUnknown*, EventRegistrationToken*) {
  Behaviour().Record(L"add_BytesReceivedChanged", L"", FWebview);
  return E_NOTIMPL;
}
HRESULT TDownloadOperation::remove_BytesReceivedChanged(EventRegistrationToken) {
  Behaviour().Record(L"remove_BytesReceivedChanged", L"", FWebview);
  return E_NOTIMPL;
}
HRESULT TDownloadOperation::add_EstimatedEndTimeChanged(IUnknown*, EventRegistrationToken*) {
  Behaviour().Record(L"add_EstimatedEndTimeChanged", L"", FWebview);
  return E_NOTIMPL;
}
HRESULT TDownloadOperation::remove_EstimatedEndTimeChanged(EventRegistrationToken) {
  Behaviour().Record(L"remove_EstimatedEndTimeChanged", L"", FWebview);
  return E_NOTIMPL;
}
HRESULT TDownloadOperation::add_StateChanged(IUnknown* handler, EventRegistrationToken* token) {
  Behaviour().Record(L"add_StateChanged", L"", FWebview);
  return FHandlers.Add(kStateHandlers, handler, token);
}
// Returns S_OK whether or not the token was registered.
HRESULT TDownloadOperation::remove_StateChanged(EventRegistrationToken token) {
  Behaviour().Record(L"remove_StateChanged", std::to_wstring(token.value), FWebview);
  FHandlers.Remove(kStateHandlers, token);
  return S_OK;
}
HRESULT TDownloadOperation::get_Uri(LPWSTR* uri) {
  Behaviour().Record(L"get_Uri", L"", FWebview);
  return CopyOutString(FInfo.Uri, uri);
}
HRESULT TDownloadOperation::get_ContentDisposition(LPWSTR* value) {
  Behaviour().Record(L"get_ContentDisposition", L"", FWebview);
  return CopyOutString(L"", value);
}
HRESULT TDownloadOperation::get_MimeType(LPWSTR* value) {
  Behaviour().Record(L"get_MimeType", L"", FWebview);
  return CopyOutString(FInfo.MimeType, value);
}
HRESULT TDownloadOperation::get_TotalBytesToReceive(INT64* value) {
  return Give<INT64>(FWebview, L"get_TotalBytesToReceive", value, FInfo.TotalBytes);
}
HRESULT TDownloadOperation::get_BytesReceived(INT64* value) {
  return Give<INT64>(FWebview, L"get_BytesReceived", value, FBytesReceived);
}
HRESULT TDownloadOperation::get_EstimatedEndTime(LPWSTR* value) {
  Behaviour().Record(L"get_EstimatedEndTime", L"", FWebview);
  return CopyOutString(L"", value);
}
HRESULT TDownloadOperation::get_ResultFilePath(LPWSTR* value) {
  Behaviour().Record(L"get_ResultFilePath", L"", FWebview);
  return CopyOutString(FResultFilePath, value);
}
HRESULT TDownloadOperation::get_State(INT32* value) { return Give<INT32>(FWebview, L"get_State", value, FState); }
HRESULT TDownloadOperation::get_InterruptReason(INT32* value) {
  return Give<INT32>(FWebview, L"get_InterruptReason", value, FReason);
}
// A download that has already ended answers S_OK and changes nothing. Cancel never calls End
// itself, so StateChanged never fires inside the Cancel call.
HRESULT TDownloadOperation::Cancel() {
  Behaviour().Record(L"Cancel", L"", FWebview);
  if (FState != kDownloadInProgress) return S_OK;
  if (OnCancel) {
    OnCancel();
    return S_OK;
  }
  // The closure holds its own reference, so the operation survives until the posted End runs. If a
  // second Cancel has queued another End, End's guard makes it a no-op.
  auto self = TRef<TDownloadOperation>::Share(this);
  Post([self] { self->End(kDownloadInterrupted, kDownloadUserCanceled, self->FBytesReceived); });
  return S_OK;
}
HRESULT TDownloadOperation::Pause() {
  Behaviour().Record(L"Pause", L"", FWebview);
  return E_NOTIMPL;
}
HRESULT TDownloadOperation::Resume() {
  Behaviour().Record(L"Resume", L"", FWebview);
  return E_NOTIMPL;
}
HRESULT TDownloadOperation::get_CanResume(BOOL* value) { return Give<BOOL>(FWebview, L"get_CanResume", value, FALSE); }

void TDownloadOperation::End(int32_t state, int32_t reason, int64_t bytes) {
  // Example: after End(kDownloadCompleted, 26, 500), a later End finds state 2 and returns. Any
  // request for kDownloadInProgress is ignored as well.
  if (FState != kDownloadInProgress || state == kDownloadInProgress) return;
  auto self = TRef<TDownloadOperation>::Share(this);  // a handler may release the last outside reference
  FState = state;
  // In that example the stored reason is 0: a reason is kept only for kDownloadInterrupted.
  FReason = state == kDownloadInterrupted ? reason : 0;
  FBytesReceived = bytes;
  // End iterates a snapshot and checks each token again before calling, so an entry that is no
  // longer registered is skipped.
  for (const THandlerList::TRegistration& r : FHandlers.Snapshot(kStateHandlers)) {
    if (!FHandlers.IsRegistered(r.Token)) continue;
    static_cast<engine_abi::ICoreWebView2StateChangedEventHandler*>(r.Handler.Get())->Invoke(this, nullptr);
  }
  FHandlers.Drop();  // an ended download raises nothing more
}

// When the count is already zero, Release does nothing. Example: args start at 1 and GetDeferral
// makes 2; one Release gives 1 and the next gives 0, which fires Decided once. Decided is cleared
// before the call.
void TDownloadHold::Release() {
  if (Holds <= 0 || --Holds > 0) return;
  TDownloadDecided done = std::move(Decided);
  Decided = nullptr;
  if (done) done(Decision);
}

HRESULT TDownloadStartingArgs::get_DownloadOperation(engine_abi::ICoreWebView2DownloadOperation** operation) {
  Behaviour().Record(L"get_DownloadOperation", L"", FWebview);
  if (!operation) return E_POINTER;
  *operation = FOperation.Get();
  // The caller receives its own reference, as COM out parameters require.
  FOperation->AddRef();
  return S_OK;
}
HRESULT TDownloadStartingArgs::get_Cancel(BOOL* value) {
  return Give<BOOL>(FWebview, L"get_Cancel", value, FHold->Decision.Cancel);
}
HRESULT TDownloadStartingArgs::put_Cancel(BOOL cancel) {
  Behaviour().Record(L"put_Cancel", cancel ? L"1" : L"0", FWebview);
  // Writes made once the hold has reached zero, that is after the decision has gone out, still
  // return S_OK but are dropped.
  if (FHold->Holds > 0) FHold->Decision.Cancel = cancel ? TRUE : FALSE;
  return S_OK;
}
HRESULT TDownloadStartingArgs::get_ResultFilePath(LPWSTR* value) {
  Behaviour().Record(L"get_ResultFilePath", L"", FWebview);
  return CopyOutString(FHold->Decision.ResultFilePath, value);
}
HRESULT TDownloadStartingArgs::put_ResultFilePath(LPCWSTR path) {
  Behaviour().Record(L"put_ResultFilePath", path ? path : L"(null)", FWebview);
  // A null or empty path is refused before the hold is checked, even after the decision has gone
  // out.
  if (!path || !*path) return E_INVALIDARG;
  if (FHold->Holds > 0) FHold->Decision.ResultFilePath = path;
  return S_OK;
}
HRESULT TDownloadStartingArgs::get_Handled(BOOL* value) {
  return Give<BOOL>(FWebview, L"get_Handled", value, FHold->Decision.Handled);
}
HRESULT TDownloadStartingArgs::put_Handled(BOOL handled) {
  Behaviour().Record(L"put_Handled", handled ? L"1" : L"0", FWebview);
  if (FHold->Holds > 0) FHold->Decision.Handled = handled ? TRUE : FALSE;
  return S_OK;
}
HRESULT TDownloadStartingArgs::GetDeferral(engine_abi::ICoreWebView2Deferral** deferral) {
  Behaviour().Record(L"GetDeferral", L"", FWebview);
  if (!deferral) return E_POINTER;
  *deferral = nullptr;
  // Once the decision has gone out no deferral is given, and *deferral stays null. The deferral
  // captures its own copy of the hold.
  if (FHold->Holds <= 0) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
  ++FHold->Holds;
  std::shared_ptr<TDownloadHold> hold = FHold;
  *deferral = new TDeferral(FWebview, [hold] { hold->Release(); });
  return S_OK;
}

}  // namespace engine
