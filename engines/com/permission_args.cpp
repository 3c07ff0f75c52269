#include "permission_args.h"

#include "com_strings.h"
#include "engine_core.h"

namespace engine {
namespace {

// One deferral: Complete releases its hold once; a second Complete is refused, as WebView2's is.
class Deferral final : public ComObject<engine_abi::ICoreWebView2Deferral, engine_abi::IID_ICoreWebView2Deferral> {
 public:
  Deferral(int32_t webview, std::shared_ptr<PermissionDecision> decision)
      : webview_(webview), decision_(std::move(decision)) {}
  HRESULT STDMETHODCALLTYPE Complete() override {
    Behaviour().Record(L"Complete", L"", webview_);
    if (!decision_) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    std::shared_ptr<PermissionDecision> decision = std::move(decision_);
    decision->Release();
    return S_OK;
  }

 private:
  int32_t webview_;
  std::shared_ptr<PermissionDecision> decision_;
};

}  // namespace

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
  *deferral = new Deferral(webview_, decision_);
  return S_OK;
}

}  // namespace engine
