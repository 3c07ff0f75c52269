#include "settings.h"

#include "com_strings.h"

namespace engine {

HRESULT Settings::Enter(const wchar_t* name, const std::wstring& args) {
  Behaviour().Record(name, args, page_->number);
  return page_->closed ? kClosedError : S_OK;
}

HRESULT Settings::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  const bool offered =
      IsEqualGUID(riid, engine_abi::IID_ICoreWebView2Settings2) ||
      (IsEqualGUID(riid, engine_abi::IID_ICoreWebView2Settings3) && Behaviour().Offers(LaterInterface::Settings3)) ||
      (IsEqualGUID(riid, engine_abi::IID_ICoreWebView2Settings4) && Behaviour().Offers(LaterInterface::Settings3) &&
       Behaviour().Offers(LaterInterface::Settings4));
  if (offered) {
    *object = static_cast<engine_abi::ICoreWebView2Settings4*>(this);
    AddRef();
    return S_OK;
  }
  return ComObject::QueryInterface(riid, object);
}

HRESULT Settings::Get(const wchar_t* name, Switch s, BOOL* out) {
  if (HRESULT hr = Enter(name); FAILED(hr)) return hr;
  if (!out) return E_POINTER;
  *out = page_->switches[s];
  return S_OK;
}

HRESULT Settings::Put(const wchar_t* name, Switch s, BOOL value) {
  if (HRESULT hr = Enter(name, ArgBool(value)); FAILED(hr)) return hr;
  page_->switches[s] = value ? TRUE : FALSE;
  return Behaviour().SwitchChanged(*page_, s);
}

HRESULT Settings::get_UserAgent(LPWSTR* value) {
  if (HRESULT hr = Enter(L"get_UserAgent"); FAILED(hr)) return hr;
  return CopyOutString(userAgent_, value);
}

HRESULT Settings::put_UserAgent(LPCWSTR value) {
  if (HRESULT hr = Enter(L"put_UserAgent", value ? value : L"(null)"); FAILED(hr)) return hr;
  userAgent_ = value ? value : L"";
  return S_OK;
}

HRESULT Settings::get_IsWebMessageEnabled(BOOL* v) {
  if (HRESULT hr = Enter(L"get_IsWebMessageEnabled"); FAILED(hr)) return hr;
  if (!v) return E_POINTER;
  *v = page_->webMessageEnabled;
  return S_OK;
}

HRESULT Settings::put_IsWebMessageEnabled(BOOL v) {
  if (HRESULT hr = Enter(L"put_IsWebMessageEnabled", ArgBool(v)); FAILED(hr)) return hr;
  return Behaviour().EnableWebMessages(*page_, v);
}

}  // namespace engine
