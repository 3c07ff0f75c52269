/*
 * The arguments and each of their deferrals share one TPermissionDecision. GetDeferral adds a
 * hold, each Release drops one, and put_State writes the state only while a hold remains. The last
 * Release hands the state to Decided.
 */
#include "permission_args.h"

#include "com_strings.h"
#include "deferral.h"
#include "engine_core.h"

namespace engine {

void TPermissionDecision::Release() {
  // At zero holds the decision has already gone out, so any further Release does nothing. Example:
  // the delivery plus one deferral make Holds 2; the first Release leaves 1, and the second leaves
  // 0 and calls Decided.
  if (Holds <= 0 || --Holds > 0) return;
  // Decided is moved out and cleared before it runs, so it fires once even if it calls back in.
  TPermissionDecided done = std::move(Decided);
  Decided = nullptr;
  if (done) done(TState);
}

HRESULT TPermissionRequestedArgs::get_Uri(LPWSTR* uri) {
  Behaviour().Record(L"get_Uri", L"", FWebview);
  return CopyOutString(FRequest.Uri, uri);
}

HRESULT TPermissionRequestedArgs::get_PermissionKind(INT32* kind) {
  Behaviour().Record(L"get_PermissionKind", L"", FWebview);
  if (!kind) return E_POINTER;
  *kind = FRequest.Kind;
  return S_OK;
}

HRESULT TPermissionRequestedArgs::get_IsUserInitiated(BOOL* value) {
  Behaviour().Record(L"get_IsUserInitiated", L"", FWebview);
  if (!value) return E_POINTER;
  *value = FRequest.IsUserInitiated;
  return S_OK;
}

HRESULT TPermissionRequestedArgs::get_State(INT32* state) {
  Behaviour().Record(L"get_State", L"", FWebview);
  if (!state) return E_POINTER;
  *state = FDecision->TState;
  return S_OK;
}

HRESULT TPermissionRequestedArgs::put_State(INT32 state) {
  Behaviour().Record(L"put_State", std::to_wstring(state), FWebview);
  // Only 0 to 2 are accepted, from kPermissionDefault to kPermissionDeny; any other value is
  // refused and leaves the state unchanged.
  if (state < kPermissionDefault || state > kPermissionDeny) return E_INVALIDARG;
  // Once decided (the handlers returned and no deferral is open) the state no longer counts.
  if (FDecision->Holds > 0) FDecision->TState = state;
  return S_OK;
}

HRESULT TPermissionRequestedArgs::GetDeferral(engine_abi::ICoreWebView2Deferral** deferral) {
  Behaviour().Record(L"GetDeferral", L"", FWebview);
  if (!deferral) return E_POINTER;
  *deferral = nullptr;
  // Once the decision has gone out, a new deferral is refused and *deferral stays null.
  if (FDecision->Holds <= 0) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
  ++FDecision->Holds;
  // The lambda keeps its own shared_ptr, so the decision outlives these arguments until the
  // deferral completes.
  std::shared_ptr<TPermissionDecision> decision = FDecision;
  *deferral = new TDeferral(FWebview, [decision] { decision->Release(); });
  return S_OK;
}

}  // namespace engine
