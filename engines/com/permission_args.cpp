#include "permission_args.h"

#include "com_strings.h"
#include "deferral.h"
#include "engine_core.h"

namespace engine {

void PermissionDecision::Release() {
  if (holds <= 0 || --holds > 0) return;
  PermissionDecided done = std::move(decided);
  decided = nullptr;
  if (done) done(state);
}

HRESULT PermissionRequestedArgs::get_Uri(LPWSTR* uri) {
  Behaviour().Record(L"get_Uri", L"", webview_);
  return CopyOutString(request_.uri, uri);
}

HRESULT PermissionRequestedArgs::get_PermissionKind(INT32* kind) {
  Behaviour().Record(L"get_PermissionKind", L"", webview_);
  if (!kind) return E_POINTER;
  *kind = request_.kind;
  return S_OK;
}

HRESULT PermissionRequestedArgs::get_IsUserInitiated(BOOL* value) {
  Behaviour().Record(L"get_IsUserInitiated", L"", webview_);
  if (!value) return E_POINTER;
  *value = request_.isUserInitiated;
  return S_OK;
}

HRESULT PermissionRequestedArgs::get_State(INT32* state) {
  Behaviour().Record(L"get_State", L"", webview_);
  if (!state) return E_POINTER;
  *state = decision_->state;
  return S_OK;
}

HRESULT PermissionRequestedArgs::put_State(INT32 state) {
  Behaviour().Record(L"put_State", std::to_wstring(state), webview_);
  if (state < kPermissionDefault || state > kPermissionDeny) return E_INVALIDARG;
  // Once decided (the handlers returned and no deferral is open) the state no longer counts.
  if (decision_->holds > 0) decision_->state = state;
  return S_OK;
}

HRESULT PermissionRequestedArgs::GetDeferral(engine_abi::ICoreWebView2Deferral** deferral) {
  Behaviour().Record(L"GetDeferral", L"", webview_);
  if (!deferral) return E_POINTER;
  *deferral = nullptr;
  if (decision_->holds <= 0) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
  ++decision_->holds;
  std::shared_ptr<PermissionDecision> decision = decision_;
  *deferral = new Deferral(webview_, [decision] { decision->Release(); });
  return S_OK;
}

}  // namespace engine
