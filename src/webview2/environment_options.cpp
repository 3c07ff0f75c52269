/*
 * Implements the options object the loader reads with the environment creation: Make builds it
 * already owned by a ComPtr, each string getter copies a stored value into CoTaskMem memory for
 * the engine to free, and each setter copies the engine's value in. An empty value is read back as
 * a null string, and a null value put in is stored as empty, so the two states are one. Every
 * string copy runs inside Guarded with E_OUTOFMEMORY as its fallback result.
 */
#include "webview2/environment_options.h"
#include <objbase.h>
#include <cstring>
#include <new>
#include "support/guard.h"
#include "webview2/com_adopt.h"

const wchar_t kTargetCompatibleBrowserVersion[] = L"137.0.3296.44";

namespace {
// The engine frees what a getter returns with CoTaskMemFree. An empty value is handed out as
// a null string, the answer for an option that was never set.
HRESULT CopyOut(const std::wstring& text, LPWSTR* value) {
  return Guarded(E_OUTOFMEMORY, [&] {
    // *value is set to null before anything else, so the empty path and a failed allocation both
    // leave a defined null.
    if (!value) return E_POINTER;
    *value = nullptr;
    if (text.empty()) return S_OK;
    // Counts the terminator: a 5-character value takes (5 + 1) * 2 = 12 bytes, and memcpy copies
    // the terminator with the text.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (!copy) return E_OUTOFMEMORY;
    std::memcpy(copy, text.c_str(), bytes);
    *value = copy;
    return S_OK;
  });
}

HRESULT CopyIn(LPCWSTR value, std::wstring& target) {
  return Guarded(E_OUTOFMEMORY, [&] {
    target = value ? value : L"";
    return S_OK;
  });
}
}  // namespace

Microsoft::WRL::ComPtr<ICoreWebView2EnvironmentOptions> TEnvironmentOptions::Make(
    const std::wstring& additionalBrowserArguments, const std::wstring& language,
    const std::wstring& targetCompatibleBrowserVersion, bool allowSingleSignOn) {
  auto* options = new TEnvironmentOptions();
  // Adopted right after new, so result owns the object before any field is assigned; the fields
  // are set directly, not through the put_ methods.
  Microsoft::WRL::ComPtr<ICoreWebView2EnvironmentOptions> result =
      AdoptComObject<ICoreWebView2EnvironmentOptions>(options);
  options->FAdditionalBrowserArguments = additionalBrowserArguments;
  options->FLanguage = language;
  options->FTargetCompatibleBrowserVersion = targetCompatibleBrowserVersion;
  // Stored as TRUE or FALSE only, as put_AllowSingleSignOnUsingOSPrimaryAccount does for any
  // nonzero BOOL.
  options->FAllowSingleSignOn = allowSingleSignOn ? TRUE : FALSE;
  return result;
}

HRESULT STDMETHODCALLTYPE TEnvironmentOptions::get_AdditionalBrowserArguments(LPWSTR* value) {
  return CopyOut(FAdditionalBrowserArguments, value);
}
HRESULT STDMETHODCALLTYPE TEnvironmentOptions::put_AdditionalBrowserArguments(LPCWSTR value) {
  return CopyIn(value, FAdditionalBrowserArguments);
}
HRESULT STDMETHODCALLTYPE TEnvironmentOptions::get_Language(LPWSTR* value) { return CopyOut(FLanguage, value); }
HRESULT STDMETHODCALLTYPE TEnvironmentOptions::put_Language(LPCWSTR value) { return CopyIn(value, FLanguage); }
HRESULT STDMETHODCALLTYPE TEnvironmentOptions::get_TargetCompatibleBrowserVersion(LPWSTR* value) {
  return CopyOut(FTargetCompatibleBrowserVersion, value);
}
HRESULT STDMETHODCALLTYPE TEnvironmentOptions::put_TargetCompatibleBrowserVersion(LPCWSTR value) {
  return CopyIn(value, FTargetCompatibleBrowserVersion);
}
HRESULT STDMETHODCALLTYPE TEnvironmentOptions::get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) {
  // A null out pointer is refused before anything is written.
  if (!allow) return E_POINTER;
  *allow = FAllowSingleSignOn;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE TEnvironmentOptions::put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) {
  FAllowSingleSignOn = allow ? TRUE : FALSE;
  return S_OK;
}
