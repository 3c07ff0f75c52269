/*
 * Each getter and setter is recorded before it acts, and the setters fill FOutcome. Finish hands
 * the outcome to the done callback only once both conditions hold: the handlers have returned and
 * no deferral is still open.
 */
#include "new_window_args.h"

#include "deferral.h"

#include "com_strings.h"
#include "engine_behaviour.h"
#include "engine_core.h"

namespace engine {

HRESULT TNewWindowArgs::get_Uri(LPWSTR* uri) {
  Behaviour().Record(L"get_Uri", L"", FWebView);
  return CopyOutString(FUri.c_str(), uri);
}

HRESULT TNewWindowArgs::put_NewWindow(engine_abi::ICoreWebView2* newWindow) {
  Behaviour().Record(L"put_NewWindow", newWindow ? L"webview" : L"(null)", FWebView);
  // The reference is kept, so the window stays alive until the outcome is delivered; putting null
  // clears an earlier window.
  FOutcome.NewWindow = TRef<engine_abi::ICoreWebView2>::Share(newWindow);
  return S_OK;
}

HRESULT TNewWindowArgs::get_NewWindow(engine_abi::ICoreWebView2** newWindow) {
  Behaviour().Record(L"get_NewWindow", L"", FWebView);
  if (!newWindow) return E_POINTER;
  *newWindow = FOutcome.NewWindow.Get();
  // Following the COM out-parameter rule, the caller receives its own reference.
  if (*newWindow) (*newWindow)->AddRef();
  return S_OK;
}

HRESULT TNewWindowArgs::put_Handled(BOOL handled) {
  Behaviour().Record(L"put_Handled", ArgBool(handled), FWebView);
  FOutcome.Handled = handled ? TRUE : FALSE;
  return S_OK;
}

HRESULT TNewWindowArgs::get_Handled(BOOL* handled) {
  Behaviour().Record(L"get_Handled", L"", FWebView);
  if (!handled) return E_POINTER;
  *handled = FOutcome.Handled;
  return S_OK;
}

HRESULT TNewWindowArgs::get_IsUserInitiated(BOOL* isUserInitiated) {
  Behaviour().Record(L"get_IsUserInitiated", L"", FWebView);
  if (!isUserInitiated) return E_POINTER;
  *isUserInitiated = FIsUserInitiated;
  return S_OK;
}

HRESULT TNewWindowArgs::GetDeferral(engine_abi::ICoreWebView2Deferral** deferral) {
  Behaviour().Record(L"GetDeferral", L"", FWebView);
  if (!deferral) return E_POINTER;
  FDeferred = true;
  *deferral = new TDeferral(FWebView, [args = TRef<TNewWindowArgs>::Share(this)] { args->DeferralCompleted(); });
  return S_OK;
}

HRESULT TNewWindowArgs::get_WindowFeatures(IUnknown** value) {
  Behaviour().Record(L"get_WindowFeatures", L"", FWebView);
  if (value) *value = nullptr;
  return E_NOTIMPL;
}

void TNewWindowArgs::HandlersReturned() {
  FHandlersReturned = true;
  // With no deferral taken, the outcome goes out right here. Otherwise DeferralCompleted sends it
  // later.
  if (!FDeferred) Finish();
}

void TNewWindowArgs::DeferralCompleted() {
  FDeferred = false;
  if (FHandlersReturned) Finish();
}

void TNewWindowArgs::Finish() {
  // This returns early when the outcome has already gone out, so it is delivered at most once. The
  // callback is moved out and cleared before it runs, so a re-entrant Finish from inside it finds
  // nothing to call.
  if (!FDone) return;
  const TNewWindowDone done = std::move(FDone);
  FDone = nullptr;
  done(FOutcome);
}

}  // namespace engine
