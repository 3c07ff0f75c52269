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

struct PermissionRequest {
  std::wstring uri;  // the document that asked
  int32_t kind = 0;  // COREWEBVIEW2_PERMISSION_KIND
  BOOL isUserInitiated = FALSE;
};

using PermissionDecided = std::function<void(int32_t state)>;

// Shared by the arguments and their deferrals: the decision waits for both.
struct PermissionDecision {
  int32_t state = kPermissionDefault;
  int32_t holds = 1;  // the delivery itself, then one per deferral not completed
  PermissionDecided decided;
  // Drops one hold; the last one hands the state on.
  void Release();
};

class PermissionRequestedArgs final : public ComObject<engine_abi::ICoreWebView2PermissionRequestedEventArgs,
                                                       engine_abi::IID_ICoreWebView2PermissionRequestedEventArgs> {
 public:
  PermissionRequestedArgs(int32_t webview, PermissionRequest request, std::shared_ptr<PermissionDecision> decision)
      : webview_(webview), request_(std::move(request)), decision_(std::move(decision)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override;
  HRESULT STDMETHODCALLTYPE get_PermissionKind(INT32* permissionKind) override;
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* isUserInitiated) override;
  HRESULT STDMETHODCALLTYPE get_State(INT32* state) override;
  HRESULT STDMETHODCALLTYPE put_State(INT32 state) override;
  HRESULT STDMETHODCALLTYPE GetDeferral(engine_abi::ICoreWebView2Deferral** deferral) override;

 private:
  int32_t webview_;
  PermissionRequest request_;
  std::shared_ptr<PermissionDecision> decision_;
};

}  // namespace engine
