/*
 * Each settings object puts its address into a process-wide set when built and takes it out when
 * destroyed. This lets Of tell its own objects from foreign interface pointers before casting.
 * Every getter and setter records itself at webview 0 before anything else; a refused put leaves
 * its field unchanged.
 */
#include "print_settings.h"

#include <cstdio>
#include <set>

#include "com_strings.h"
#include "engine_core.h"

namespace engine {
namespace {
// The settings objects alive: PrintToPdf trusts only a pointer found here.
std::set<const void*>& LiveSettings() {
  // A function-local static, built on first use, so it exists before any settings object registers
  // in it.
  static std::set<const void*> live;
  return live;
}

std::wstring Number(double value) {
  wchar_t text[32];
  // %g keeps the log short: 8.5 prints as 8.5, 0.4 as 0.4 and 2.0 as 2.
  swprintf(text, 32, L"%g", value);
  return text;
}

void Record(const wchar_t* name, const std::wstring& args = std::wstring()) { Behaviour().Record(name, args, 0); }
}  // namespace

// The address is stored as the ICoreWebView2PrintSettings pointer, the same form Of later looks
// up, and the destructor erases that same form.
TPrintSettings::TPrintSettings() { LiveSettings().insert(static_cast<engine_abi::ICoreWebView2PrintSettings*>(this)); }
TPrintSettings::~TPrintSettings() { LiveSettings().erase(static_cast<engine_abi::ICoreWebView2PrintSettings*>(this)); }

const TPrintSettings* TPrintSettings::Of(engine_abi::ICoreWebView2PrintSettings* settings) {
  if (!settings || LiveSettings().count(settings) == 0) return nullptr;
  // The cast happens only after the set has shown the pointer belongs to a live object of this
  // class.
  return static_cast<const TPrintSettings*>(settings);
}

std::wstring TPrintSettings::Describe(const TPrintSettingsData* d) {
  if (!d) return L"(null)";
  return L"orientation=" + std::to_wstring(d->Orientation) + L";scale=" + Number(d->Scale) + L";width=" +
         Number(d->PageWidth) + L";height=" + Number(d->PageHeight) + L";margins=" + Number(d->MarginTop) + L"," +
         Number(d->MarginBottom) + L"," + Number(d->MarginLeft) + L"," + Number(d->MarginRight) + L";backgrounds=" +
         std::to_wstring(d->Backgrounds ? 1 : 0) + L";headerFooter=" + std::to_wstring(d->HeaderAndFooter ? 1 : 0);
}

template <typename T>
HRESULT TPrintSettings::Get(const wchar_t* name, const T& field, T* value) {
  Record(name);
  if (!value) return E_POINTER;
  *value = field;
  return S_OK;
}

HRESULT TPrintSettings::get_Orientation(INT32* value) { return Get(L"get_Orientation", FData.Orientation, value); }

HRESULT TPrintSettings::put_Orientation(INT32 value) {
  Record(L"put_Orientation", std::to_wstring(value));
  // Only 0 and 1 are accepted.
  if (value != 0 && value != 1) return E_INVALIDARG;
  FData.Orientation = value;
  return S_OK;
}

// The runtime accepts scale factors from 0.1 to 2.0.
HRESULT TPrintSettings::put_ScaleFactor(double value) {
  Record(L"put_ScaleFactor", Number(value));
  // The test is written as a negation so that NaN, which fails every comparison, is refused too;
  // 0.1 and 2.0 themselves pass.
  if (!(value >= 0.1 && value <= 2.0)) return E_INVALIDARG;
  FData.Scale = value;
  return S_OK;
}

// Page sizes must be positive; margins may be zero.
HRESULT TPrintSettings::PutLength(const wchar_t* name, double& field, double value, bool zeroAllowed) {
  Record(name, Number(value));
  // As with the scale, NaN is refused because both tests are negated. For example, 0 passes for a
  // margin but fails for a page width.
  if (zeroAllowed ? !(value >= 0) : !(value > 0)) return E_INVALIDARG;
  field = value;
  return S_OK;
}

HRESULT TPrintSettings::PutBool(const wchar_t* name, BOOL& field, BOOL value) {
  Record(name, std::to_wstring(value ? 1 : 0));
  field = value ? TRUE : FALSE;
  return S_OK;
}

HRESULT TPrintSettings::get_HeaderTitle(LPWSTR* value) {
  Record(L"get_HeaderTitle");
  return CopyOutString(FData.HeaderTitle, value);
}
HRESULT TPrintSettings::put_HeaderTitle(LPCWSTR value) {
  Record(L"put_HeaderTitle", ArgText(value));
  // A null title is stored as an empty string.
  FData.HeaderTitle = value ? value : L"";
  return S_OK;
}
HRESULT TPrintSettings::get_FooterUri(LPWSTR* value) {
  Record(L"get_FooterUri");
  return CopyOutString(FData.FooterUri, value);
}
HRESULT TPrintSettings::put_FooterUri(LPCWSTR value) {
  Record(L"put_FooterUri", ArgText(value));
  FData.FooterUri = value ? value : L"";
  return S_OK;
}

}  // namespace engine
