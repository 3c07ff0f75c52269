#pragma once
// ICoreWebView2Environment backed by a running browser: each controller it creates is a new
// page target of that browser, completing through the calling thread's message loop.
#include <memory>

#include "browser_process.h"
#include "com_object.h"
#include "engine_abi.h"
#include "environment_later.h"

namespace chromium {

class TEnvironment final : public engine::LaterEnvironment {
 public:
  explicit TEnvironment(std::shared_ptr<TBrowserProcess> browser) : FBrowser(std::move(browser)) {}

  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parentWindow, engine_abi::ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream* content, int statusCode, LPCWSTR reasonPhrase,
                                                      LPCWSTR headers, IUnknown** response) override;
  HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR* versionInfo) override;
  HRESULT STDMETHODCALLTYPE add_NewBrowserVersionAvailable(IUnknown* eventHandler,
                                                           EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_NewBrowserVersionAvailable(EventRegistrationToken token) override;

 private:
  std::shared_ptr<TBrowserProcess> FBrowser;  // ends when the last environment and page let go
};

}  // namespace chromium
