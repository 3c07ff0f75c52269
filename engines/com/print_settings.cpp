#include "print_settings.h"

#include <cstdio>
#include <set>

#include "com_strings.h"
#include "engine_core.h"

namespace engine {
namespace {
// The settings objects alive: PrintToPdf trusts only a pointer found here.
std::set<const void*>& LiveSettings() {
  static std::set<const void*> live;
  return live;
}

std::wstring Number(double value) {
  wchar_t text[32];
  swprintf(text, 32, L"%g", value);
  return text;
}

void Record(const wchar_t* name, const std::wstring& args = std::wstring()) { Behaviour().Record(name, args, 0); }
}  // namespace

PrintSettings::PrintSettings() { LiveSettings().insert(static_cast<engine_abi::ICoreWebView2PrintSettings*>(this)); }
PrintSettings::~PrintSettings() { LiveSettings().erase(static_cast<engine_abi::ICoreWebView2PrintSettings*>(this)); }

const PrintSettings* PrintSettings::Of(engine_abi::ICoreWebView2PrintSettings* settings) {
  if (!settings || LiveSettings().count(settings) == 0) return nullptr;
  return static_cast<const PrintSettings*>(settings);
}

std::wstring PrintSettings::Describe(const PrintSettingsData* d) {
  if (!d) return L"(null)";
  return L"orientation=" + std::to_wstring(d->orientation) + L";scale=" + Number(d->scale) + L";width=" +
         Number(d->pageWidth) + L";height=" + Number(d->pageHeight) + L";margins=" + Number(d->marginTop) + L"," +
         Number(d->marginBottom) + L"," + Number(d->marginLeft) + L"," + Number(d->marginRight) + L";backgrounds=" +
         std::to_wstring(d->backgrounds ? 1 : 0) + L";headerFooter=" + std::to_wstring(d->headerAndFooter ? 1 : 0);
}

template <typename T>
HRESULT PrintSettings::Get(const wchar_t* name, const T& field, T* value) {
  Record(name);
  if (!value) return E_POINTER;
  *value = field;
  return S_OK;
}

HRESULT PrintSettings::get_Orientation(INT32* value) { return Get(L"get_Orientation", data_.orientation, value); }

HRESULT PrintSettings::put_Orientation(INT32 value) {
  Record(L"put_Orientation", std::to_wstring(value));
  if (value != 0 && value != 1) return E_INVALIDARG;
  data_.orientation = value;
  return S_OK;
}

// The runtime accepts scale factors from 0.1 to 2.0.
HRESULT PrintSettings::put_ScaleFactor(double value) {
  Record(L"put_ScaleFactor", Number(value));
  if (!(value >= 0.1 && value <= 2.0)) return E_INVALIDARG;
  data_.scale = value;
  return S_OK;
}

// Page sizes must be positive; margins may be zero.
HRESULT PrintSettings::PutLength(const wchar_t* name, double& field, double value, bool zeroAllowed) {
  Record(name, Number(value));
  if (zeroAllowed ? !(value >= 0) : !(value > 0)) return E_INVALIDARG;
  field = value;
  return S_OK;
}

HRESULT PrintSettings::PutBool(const wchar_t* name, BOOL& field, BOOL value) {
  Record(name, std::to_wstring(value ? 1 : 0));
  field = value ? TRUE : FALSE;
  return S_OK;
}

HRESULT PrintSettings::get_HeaderTitle(LPWSTR* value) {
  Record(L"get_HeaderTitle");
  return CopyOutString(data_.headerTitle, value);
}
HRESULT PrintSettings::put_HeaderTitle(LPCWSTR value) {
  Record(L"put_HeaderTitle", ArgText(value));
  data_.headerTitle = value ? value : L"";
  return S_OK;
}
HRESULT PrintSettings::get_FooterUri(LPWSTR* value) {
  Record(L"get_FooterUri");
  return CopyOutString(data_.footerUri, value);
}
HRESULT PrintSettings::put_FooterUri(LPCWSTR value) {
  Record(L"put_FooterUri", ArgText(value));
  data_.footerUri = value ? value : L"";
  return S_OK;
}

}  // namespace engine
