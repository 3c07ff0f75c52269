/*
 * Carries out the settings calls declared in settings.h against the shared Page. Each call first
 * goes through Enter, then reads or writes Page fields or the object's own user agent, or hands
 * the change to Behaviour().
 */
#include "settings.h"

#include "com_strings.h"

namespace engine {

HRESULT TSettings::Enter(const wchar_t* name, const std::wstring& args) {
  // The call is recorded before the closed check, so calls on a closed page still appear in the
  // record but return kClosedError.
  Behaviour().Record(name, args, FPage->Number);
  return FPage->Closed ? kClosedError : S_OK;
}

HRESULT TSettings::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  // Settings2 is always offered. Settings4 is offered only when Settings3 is offered too. Every
  // match returns the same ICoreWebView2Settings4 pointer.
  const bool offered =
      IsEqualGUID(riid, engine_abi::IID_ICoreWebView2Settings2) ||
      (IsEqualGUID(riid, engine_abi::IID_ICoreWebView2Settings3) && Behaviour().Offers(TLaterInterface::Settings3)) ||
      (IsEqualGUID(riid, engine_abi::IID_ICoreWebView2Settings4) && Behaviour().Offers(TLaterInterface::Settings3) &&
       Behaviour().Offers(TLaterInterface::Settings4));
  if (offered) {
    *object = static_cast<engine_abi::ICoreWebView2Settings4*>(this);
    AddRef();
    return S_OK;
  }
  return TComObject::QueryInterface(riid, object);
}

HRESULT TSettings::Get(const wchar_t* name, TSwitch s, BOOL* out) {
  // Enter runs before the null check, so a closed page returns kClosedError even when out is null.
  if (HRESULT hr = Enter(name); FAILED(hr)) return hr;
  if (!out) return E_POINTER;
  *out = FPage->Switches[s];
  return S_OK;
}

HRESULT TSettings::Put(const wchar_t* name, TSwitch s, BOOL value) {
  if (HRESULT hr = Enter(name, ArgBool(value)); FAILED(hr)) return hr;
  // Any nonzero BOOL is stored as TRUE, so 5 becomes TRUE. The value stays stored even if
  // SwitchChanged then fails.
  FPage->Switches[s] = value ? TRUE : FALSE;
  return Behaviour().SwitchChanged(*FPage, s);
}

HRESULT TSettings::get_UserAgent(LPWSTR* value) {
  if (HRESULT hr = Enter(L"get_UserAgent"); FAILED(hr)) return hr;
  return CopyOutString(FUserAgent, value);
}

HRESULT TSettings::put_UserAgent(LPCWSTR value) {
  if (HRESULT hr = Enter(L"put_UserAgent", value ? value : L"(null)"); FAILED(hr)) return hr;
  FUserAgent = value ? value : L"";
  return S_OK;
}

HRESULT TSettings::get_IsWebMessageEnabled(BOOL* v) {
  if (HRESULT hr = Enter(L"get_IsWebMessageEnabled"); FAILED(hr)) return hr;
  if (!v) return E_POINTER;
  *v = FPage->WebMessageEnabled;
  return S_OK;
}

HRESULT TSettings::put_IsWebMessageEnabled(BOOL v) {
  if (HRESULT hr = Enter(L"put_IsWebMessageEnabled", ArgBool(v)); FAILED(hr)) return hr;
  return Behaviour().EnableWebMessages(*FPage, v);
}

}  // namespace engine
