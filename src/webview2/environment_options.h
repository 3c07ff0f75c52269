#pragma once
// The options object handed to the loader with the environment creation. The engine reads it
// through the getters (and may keep it), so it is an ordinary reference-counted COM object.
#include <wrl/client.h>
#include <string>
#include "webview2/com_object.h"
#include "webview2/webview2.h"

// Runtime version paired with the SDK whose interfaces this plug-in declares.
extern const wchar_t kTargetCompatibleBrowserVersion[];

// Its QueryInterface answers the first options interface only: the later ones (Options2 and
// later) are refused and keep their defaults.
class TEnvironmentOptions final : public TComObject<ICoreWebView2EnvironmentOptions, TEnvironmentOptions> {
 public:
  static Microsoft::WRL::ComPtr<ICoreWebView2EnvironmentOptions> Make(
      const std::wstring& additionalBrowserArguments, const std::wstring& language,
      const std::wstring& targetCompatibleBrowserVersion, bool allowSingleSignOn);

  HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) override;
  HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) override;

 private:
  friend class TComObject<ICoreWebView2EnvironmentOptions, TEnvironmentOptions>;
  TEnvironmentOptions() = default;
  ~TEnvironmentOptions() = default;

  std::wstring FAdditionalBrowserArguments;
  std::wstring FLanguage;
  std::wstring FTargetCompatibleBrowserVersion;
  BOOL FAllowSingleSignOn = FALSE;
};
