/*
 * Implements the environment's WebView2 calls over a shared browser process. Controller creation
 * returns S_OK at once and does its work in a task posted to the message loop. The task holds
 * references to both the completion handler and the environment, so neither is released before it
 * runs. The handler then receives either an error or a new controller built over the opened page.
 * Web resource responses and browser-version events are not provided.
 */
#include "environment.h"

#include "chromium_core.h"
#include "com_strings.h"
#include "controller.h"
#include "delivery_queue.h"

namespace chromium {

using engine_abi::ICoreWebView2CreateCoreWebView2ControllerCompletedHandler;

HRESULT TEnvironment::CreateCoreWebView2Controller(HWND parentWindow,
                                                   ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
  if (!handler) return E_POINTER;
  auto done = engine::TRef<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>::Share(handler);
  auto self = engine::TRef<TEnvironment>::Share(this);
  engine::Post([done, self, parentWindow] {
    // A parent destroyed before creation finished aborts it (HWND_MESSAGE is a valid parent).
    if (parentWindow != HWND_MESSAGE && !IsWindow(parentWindow)) {
      done->Invoke(E_ABORT, nullptr);
      return;
    }
    HRESULT hr = E_FAIL;
    std::shared_ptr<engine::Page> page;
    try {
      page = TChromiumCore::Instance().OpenPage(self->FBrowser, parentWindow, &hr);
    } catch (...) {
      hr = E_FAIL;  // nothing unwinds into the message loop
    }
    if (!page) {
      // OpenPage may return no page without setting a failure code, so the handler still gets a
      // failure, E_FAIL, rather than S_OK with a null controller.
      done->Invoke(FAILED(hr) ? hr : E_FAIL, nullptr);
      return;
    }
    auto controller = engine::TRef<engine::TController>::Adopt(new engine::TController(page, self.Get()));
    done->Invoke(S_OK, controller.Get());
  });
  return S_OK;
}

HRESULT TEnvironment::CreateWebResourceResponse(IStream*, int, LPCWSTR, LPCWSTR, IUnknown** response) {
  if (response) *response = nullptr;
  return E_NOTIMPL;
}

HRESULT TEnvironment::get_BrowserVersionString(LPWSTR* versionInfo) {
  return engine::CopyOutString(FBrowser->Version(), versionInfo);
}

HRESULT TEnvironment::add_NewBrowserVersionAvailable(IUnknown*, EventRegistrationToken*) { return E_NOTIMPL; }

HRESULT TEnvironment::remove_NewBrowserVersionAvailable(EventRegistrationToken) { return E_NOTIMPL; }

}  // namespace chromium
