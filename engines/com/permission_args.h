#pragma once
// PermissionRequested as both engines raise it: what the page asked for, the arguments object
// the handlers decide on, and the deferral that lets a handler decide later. The decision
// (COREWEBVIEW2_PERMISSION_STATE) reaches the engine exactly once: after the last handler
// returned, or when the last deferral taken is completed, whichever comes later.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "com_object.h"
#include "engine_abi_permissions.h"

namespace engine {

// COREWEBVIEW2_PERMISSION_STATE.
constexpr int32_t kPermissionDefault = 0;
constexpr int32_t kPermissionAllow = 1;
constexpr int32_t kPermissionDeny = 2;

struct TPermissionRequest {
  std::wstring Uri;  // the document that asked
  int32_t Kind = 0;  // COREWEBVIEW2_PERMISSION_KIND
  BOOL IsUserInitiated = FALSE;
};

using TPermissionDecided = std::function<void(int32_t state)>;

// Shared by the arguments and their deferrals: the decision waits for both.
struct TPermissionDecision {
  int32_t TState = kPermissionDefault;
  int32_t Holds = 1;  // the delivery itself, then one per deferral not completed
  TPermissionDecided Decided;
  // Drops one hold; the last one hands the state on.
  void Release();
};

class TPermissionRequestedArgs final : public TComObject<engine_abi::ICoreWebView2PermissionRequestedEventArgs,
                                                         engine_abi::IID_ICoreWebView2PermissionRequestedEventArgs> {
 public:
  TPermissionRequestedArgs(int32_t webview, TPermissionRequest request, std::shared_ptr<TPermissionDecision> decision)
      : FWebview(webview), FRequest(std::move(request)), FDecision(std::move(decision)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override;
  HRESULT STDMETHODCALLTYPE get_PermissionKind(INT32* permissionKind) override;
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* isUserInitiated) override;
  HRESULT STDMETHODCALLTYPE get_State(INT32* state) override;
  HRESULT STDMETHODCALLTYPE put_State(INT32 state) override;
  HRESULT STDMETHODCALLTYPE GetDeferral(engine_abi::ICoreWebView2Deferral** deferral) override;

 private:
  int32_t FWebview;
  TPermissionRequest FRequest;
  std::shared_ptr<TPermissionDecision> FDecision;
};

}  // namespace engine
