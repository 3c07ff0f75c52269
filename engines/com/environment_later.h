#pragma once
// The environment both engines hand out: ICoreWebView2Environment with its later interfaces
// ICoreWebView2Environment2 to 6 (answered when the engine offers them), of which only
// CreatePrintSettings works; the other later slots are recorded and answer E_NOTIMPL.
#include "com_object.h"
#include "engine_abi_later.h"

namespace engine {

class LaterEnvironment
    : public TComObject<engine_abi::ICoreWebView2Environment6, engine_abi::IID_ICoreWebView2Environment> {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  // ICoreWebView2Environment2 to 6
  HRESULT STDMETHODCALLTYPE CreateWebResourceRequest(LPCWSTR uri, LPCWSTR method, IStream* postData, LPCWSTR headers,
                                                     IUnknown** value) override;
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2CompositionController(HWND parentWindow, IUnknown* handler) override;
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2PointerInfo(IUnknown** value) override;
  HRESULT STDMETHODCALLTYPE GetAutomationProviderForWindow(HWND hwnd, IUnknown** value) override;
  HRESULT STDMETHODCALLTYPE add_BrowserProcessExited(IUnknown* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_BrowserProcessExited(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE CreatePrintSettings(engine_abi::ICoreWebView2PrintSettings** value) override;

 protected:
  // A failure the engine gives CreatePrintSettings at once (the double's tests set one).
  virtual HRESULT PrintSettingsFailure() const { return S_OK; }
};

}  // namespace engine
