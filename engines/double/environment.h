/*
 * Declares the double's environment, which overrides controller creation, resource responses, the
 * version string and the version event, and supplies the print-settings failure hook its base
 * declares.
 */
#pragma once
// ICoreWebView2Environment of the double: creates controllers, completing through the
// calling thread's message loop, and print settings (environment_later.h).
#include "com_object.h"
#include "engine_abi.h"
#include "environment_later.h"

namespace engine {

class TEnvironment final : public LaterEnvironment {
 public:
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parentWindow, engine_abi::ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream* content, int statusCode, LPCWSTR reasonPhrase,
                                                      LPCWSTR headers, IUnknown** response) override;
  HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR* versionInfo) override;
  HRESULT STDMETHODCALLTYPE add_NewBrowserVersionAvailable(IUnknown* eventHandler,
                                                           EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_NewBrowserVersionAvailable(EventRegistrationToken token) override;

 protected:
  // Reads the scripted failure for creating print settings from the core at each call.
  HRESULT PrintSettingsFailure() const override;
};

}  // namespace engine
