#include "new_window_args.h"

#include "com_strings.h"
#include "engine_behaviour.h"
#include "engine_core.h"

namespace engine {

HRESULT NewWindowArgs::get_Uri(LPWSTR* uri) {
  Behaviour().Record(L"get_Uri", L"", webview_);
  return CopyOutString(uri_.c_str(), uri);
}

HRESULT NewWindowArgs::put_NewWindow(engine_abi::ICoreWebView2* newWindow) {
  Behaviour().Record(L"put_NewWindow", newWindow ? L"webview" : L"(null)", webview_);
  outcome_.newWindow = Ref<engine_abi::ICoreWebView2>::Share(newWindow);
  return S_OK;
}

HRESULT NewWindowArgs::get_NewWindow(engine_abi::ICoreWebView2** newWindow) {
  Behaviour().Record(L"get_NewWindow", L"", webview_);
  if (!newWindow) return E_POINTER;
  *newWindow = outcome_.newWindow.get();
  if (*newWindow) (*newWindow)->AddRef();
  return S_OK;
}

HRESULT NewWindowArgs::put_Handled(BOOL handled) {
  Behaviour().Record(L"put_Handled", ArgBool(handled), webview_);
  outcome_.handled = handled ? TRUE : FALSE;
  return S_OK;
}

HRESULT NewWindowArgs::get_Handled(BOOL* handled) {
  Behaviour().Record(L"get_Handled", L"", webview_);
  if (!handled) return E_POINTER;
  *handled = outcome_.handled;
  return S_OK;
}

HRESULT NewWindowArgs::get_IsUserInitiated(BOOL* isUserInitiated) {
  Behaviour().Record(L"get_IsUserInitiated", L"", webview_);
  if (!isUserInitiated) return E_POINTER;
  *isUserInitiated = isUserInitiated_;
  return S_OK;
}

HRESULT NewWindowArgs::GetDeferral(engine_abi::ICoreWebView2Deferral** deferral) {
  Behaviour().Record(L"GetDeferral", L"", webview_);
  if (!deferral) return E_POINTER;
  deferred_ = true;
  *deferral = new Deferral(webview_, Ref<NewWindowArgs>::Share(this));
  return S_OK;
}

HRESULT NewWindowArgs::get_WindowFeatures(IUnknown** value) {
  Behaviour().Record(L"get_WindowFeatures", L"", webview_);
  if (value) *value = nullptr;
  return E_NOTIMPL;
}

void NewWindowArgs::HandlersReturned() {
  handlersReturned_ = true;
  if (!deferred_) Finish();
}

void NewWindowArgs::DeferralCompleted() {
  deferred_ = false;
  if (handlersReturned_) Finish();
}

void NewWindowArgs::Finish() {
  if (!done_) return;
  const NewWindowDone done = std::move(done_);
  done_ = nullptr;
  done(outcome_);
}

HRESULT Deferral::Complete() {
  Behaviour().Record(L"Complete", L"", webview_);
  if (!args_) return S_OK;
  Ref<NewWindowArgs> args = std::move(args_);
  args->DeferralCompleted();
  return S_OK;
}

}  // namespace engine
