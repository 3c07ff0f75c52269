/*
 * Implements the double's environment: each method first records its call with the core.
 * Controller creation reads scripted failures for the call step and the completion step, then
 * completes later through Post on the delivery queue. A call-step failure is returned at once and
 * no completion follows. A completion-step failure still returns S_OK and reaches the handler
 * later. Web resource responses and the browser-version event are recorded and answered with
 * E_NOTIMPL.
 */
#include "environment.h"

#include "com_strings.h"
#include "controller.h"
#include "delivery_queue.h"
#include "engine_control.h"
#include "engine_core.h"
#include "output_control.h"

namespace engine {

using engine_abi::ICoreWebView2CreateCoreWebView2ControllerCompletedHandler;

HRESULT TEnvironment::CreateCoreWebView2Controller(HWND parentWindow,
                                                   ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
  TEngineCore& core = TEngineCore::Instance();
  core.Record(L"CreateCoreWebView2Controller", ArgHandle(parentWindow), 0);
  if (FAILED(core.Failure(engineStepCreateControllerCall))) return core.Failure(engineStepCreateControllerCall);
  if (!handler) return E_POINTER;
  // The completion failure is read now, so a FailStep made before the posted call runs does not
  // change this creation.
  const HRESULT completionFailure = core.Failure(engineStepControllerCompletion);
  auto done = TRef<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>::Share(handler);
  // Sharing a reference to this keeps the environment alive until the posted call hands it to the
  // new controller.
  auto self = TRef<TEnvironment>::Share(this);
  Post([done, self, parentWindow, completionFailure] {
    if (FAILED(completionFailure)) {
      done->Invoke(completionFailure, nullptr);
      return;
    }
    // A parent destroyed before creation finished aborts it (HWND_MESSAGE is a valid parent).
    if (parentWindow != HWND_MESSAGE && !IsWindow(parentWindow)) {
      done->Invoke(E_ABORT, nullptr);
      return;
    }
    auto controller =
        TRef<TController>::Adopt(new TController(TEngineCore::Instance().OpenPage(parentWindow), self.Get()));
    done->Invoke(S_OK, controller.Get());
  });
  return S_OK;
}

HRESULT TEnvironment::CreateWebResourceResponse(IStream*, int, LPCWSTR, LPCWSTR, IUnknown** response) {
  TEngineCore::Instance().Record(L"CreateWebResourceResponse", L"", 0);
  if (response) *response = nullptr;
  return E_NOTIMPL;
}

HRESULT TEnvironment::get_BrowserVersionString(LPWSTR* versionInfo) {
  TEngineCore& core = TEngineCore::Instance();
  core.Record(L"get_BrowserVersionString", L"", 0);
  return CopyOutString(core.BrowserVersion().Ptr(), versionInfo);
}

HRESULT TEnvironment::add_NewBrowserVersionAvailable(IUnknown*, EventRegistrationToken*) {
  TEngineCore::Instance().Record(L"add_NewBrowserVersionAvailable", L"", 0);
  return E_NOTIMPL;
}

HRESULT TEnvironment::PrintSettingsFailure() const {
  return TEngineCore::Instance().OutputCallFailure(engineOutputCreatePrintSettings);
}

HRESULT TEnvironment::remove_NewBrowserVersionAvailable(EventRegistrationToken token) {
  TEngineCore::Instance().Record(L"remove_NewBrowserVersionAvailable", std::to_wstring(token.value), 0);
  return E_NOTIMPL;
}

}  // namespace engine
