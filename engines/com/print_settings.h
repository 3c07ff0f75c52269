#pragma once
// ICoreWebView2PrintSettings of the engines: holds what the plug-in sets (starting from the
// runtime's defaults) and records each call at environment level (webview 0). PrintToPdf reads
// the values back through Data() when the object it is given is one of these.
#include <string>

#include "com_object.h"
#include "engine_abi_later.h"
#include "engine_behaviour.h"

namespace engine {

class PrintSettings final
    : public ComObject<engine_abi::ICoreWebView2PrintSettings, engine_abi::IID_ICoreWebView2PrintSettings> {
 public:
  PrintSettings();
  const PrintSettingsData& Data() const { return data_; }
  // The settings object behind an interface pointer the plug-in passed, or null (not ours).
  static const PrintSettings* Of(engine_abi::ICoreWebView2PrintSettings* settings);
  // "(null)" or "orientation=1;scale=1;width=8.5;height=11;margins=0.4,0.4,0.4,0.4;...".
  static std::wstring Describe(const PrintSettingsData* data);

  HRESULT STDMETHODCALLTYPE get_Orientation(INT32* value) override;
  HRESULT STDMETHODCALLTYPE put_Orientation(INT32 value) override;
  HRESULT STDMETHODCALLTYPE get_ScaleFactor(double* value) override {
    return Get(L"get_ScaleFactor", data_.scale, value);
  }
  HRESULT STDMETHODCALLTYPE put_ScaleFactor(double value) override;
  HRESULT STDMETHODCALLTYPE get_PageWidth(double* value) override {
    return Get(L"get_PageWidth", data_.pageWidth, value);
  }
  HRESULT STDMETHODCALLTYPE put_PageWidth(double value) override {
    return PutLength(L"put_PageWidth", data_.pageWidth, value, false);
  }
  HRESULT STDMETHODCALLTYPE get_PageHeight(double* value) override {
    return Get(L"get_PageHeight", data_.pageHeight, value);
  }
  HRESULT STDMETHODCALLTYPE put_PageHeight(double value) override {
    return PutLength(L"put_PageHeight", data_.pageHeight, value, false);
  }
  HRESULT STDMETHODCALLTYPE get_MarginTop(double* value) override {
    return Get(L"get_MarginTop", data_.marginTop, value);
  }
  HRESULT STDMETHODCALLTYPE put_MarginTop(double value) override {
    return PutLength(L"put_MarginTop", data_.marginTop, value, true);
  }
  HRESULT STDMETHODCALLTYPE get_MarginBottom(double* value) override {
    return Get(L"get_MarginBottom", data_.marginBottom, value);
  }
  HRESULT STDMETHODCALLTYPE put_MarginBottom(double value) override {
    return PutLength(L"put_MarginBottom", data_.marginBottom, value, true);
  }
  HRESULT STDMETHODCALLTYPE get_MarginLeft(double* value) override {
    return Get(L"get_MarginLeft", data_.marginLeft, value);
  }
  HRESULT STDMETHODCALLTYPE put_MarginLeft(double value) override {
    return PutLength(L"put_MarginLeft", data_.marginLeft, value, true);
  }
  HRESULT STDMETHODCALLTYPE get_MarginRight(double* value) override {
    return Get(L"get_MarginRight", data_.marginRight, value);
  }
  HRESULT STDMETHODCALLTYPE put_MarginRight(double value) override {
    return PutLength(L"put_MarginRight", data_.marginRight, value, true);
  }
  HRESULT STDMETHODCALLTYPE get_ShouldPrintBackgrounds(BOOL* value) override {
    return Get(L"get_ShouldPrintBackgrounds", data_.backgrounds, value);
  }
  HRESULT STDMETHODCALLTYPE put_ShouldPrintBackgrounds(BOOL value) override {
    return PutBool(L"put_ShouldPrintBackgrounds", data_.backgrounds, value);
  }
  HRESULT STDMETHODCALLTYPE get_ShouldPrintSelectionOnly(BOOL* value) override {
    return Get(L"get_ShouldPrintSelectionOnly", data_.selectionOnly, value);
  }
  HRESULT STDMETHODCALLTYPE put_ShouldPrintSelectionOnly(BOOL value) override {
    return PutBool(L"put_ShouldPrintSelectionOnly", data_.selectionOnly, value);
  }
  HRESULT STDMETHODCALLTYPE get_ShouldPrintHeaderAndFooter(BOOL* value) override {
    return Get(L"get_ShouldPrintHeaderAndFooter", data_.headerAndFooter, value);
  }
  HRESULT STDMETHODCALLTYPE put_ShouldPrintHeaderAndFooter(BOOL value) override {
    return PutBool(L"put_ShouldPrintHeaderAndFooter", data_.headerAndFooter, value);
  }
  HRESULT STDMETHODCALLTYPE get_HeaderTitle(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_HeaderTitle(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_FooterUri(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_FooterUri(LPCWSTR value) override;

 private:
  template <typename T>
  HRESULT Get(const wchar_t* name, const T& field, T* value);
  HRESULT PutLength(const wchar_t* name, double& field, double value, bool zeroAllowed);
  HRESULT PutBool(const wchar_t* name, BOOL& field, BOOL value);

  ~PrintSettings() override;

  PrintSettingsData data_;
};

}  // namespace engine
