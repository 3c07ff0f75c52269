/*
 * Implements the environment's later interfaces. QueryInterface answers the Environment2 to 6 IIDs
 * with one Environment6 pointer, but only while the engine offers Environment6; any other request
 * goes to the base. Every later method but CreatePrintSettings records its name with webview 0,
 * nulls its out-pointer when one is given and returns E_NOTIMPL. CreatePrintSettings records the
 * call, then hands out a new print settings object unless the failure that can be overridden
 * applies.
 */
#include "environment_later.h"

#include "engine_behaviour.h"
#include "print_settings.h"

namespace engine {

using namespace engine_abi;

namespace {
HRESULT NotImplemented(const wchar_t* name) {
  Behaviour().Record(name, L"", 0);
  return E_NOTIMPL;
}
}  // namespace

HRESULT LaterEnvironment::QueryInterface(REFIID riid, void** object) {
  if (object && Behaviour().Offers(TLaterInterface::Environment6) &&
      (IsEqualGUID(riid, IID_ICoreWebView2Environment2) || IsEqualGUID(riid, IID_ICoreWebView2Environment3) ||
       IsEqualGUID(riid, IID_ICoreWebView2Environment4) || IsEqualGUID(riid, IID_ICoreWebView2Environment5) ||
       IsEqualGUID(riid, IID_ICoreWebView2Environment6))) {
    *object = static_cast<ICoreWebView2Environment6*>(this);
    // Under COM rules, the reference taken here belongs to the caller.
    AddRef();
    return S_OK;
  }
  return TComObject::QueryInterface(riid, object);
}

HRESULT LaterEnvironment::CreateWebResourceRequest(LPCWSTR, LPCWSTR, IStream*, LPCWSTR, IUnknown** value) {
  if (value) *value = nullptr;
  return NotImplemented(L"CreateWebResourceRequest");
}
HRESULT LaterEnvironment::CreateCoreWebView2CompositionController(HWND, IUnknown*) {
  return NotImplemented(L"CreateCoreWebView2CompositionController");
}
HRESULT LaterEnvironment::CreateCoreWebView2PointerInfo(IUnknown** value) {
  if (value) *value = nullptr;
  return NotImplemented(L"CreateCoreWebView2PointerInfo");
}
HRESULT LaterEnvironment::GetAutomationProviderForWindow(HWND, IUnknown** value) {
  if (value) *value = nullptr;
  return NotImplemented(L"GetAutomationProviderForWindow");
}
HRESULT LaterEnvironment::add_BrowserProcessExited(IUnknown*, EventRegistrationToken*) {
  return NotImplemented(L"add_BrowserProcessExited");
}
HRESULT LaterEnvironment::remove_BrowserProcessExited(EventRegistrationToken) {
  return NotImplemented(L"remove_BrowserProcessExited");
}

HRESULT LaterEnvironment::CreatePrintSettings(ICoreWebView2PrintSettings** value) {
  Behaviour().Record(L"CreatePrintSettings", L"", 0);
  // Recording comes first, so a null out-pointer still shows in the record before E_POINTER.
  if (!value) return E_POINTER;
  *value = nullptr;
  // On failure *value stays null.
  if (HRESULT hr = PrintSettingsFailure(); FAILED(hr)) return hr;
  *value = new TPrintSettings();  // its one reference goes to the caller
  return S_OK;
}

}  // namespace engine
