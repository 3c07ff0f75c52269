/*
 * Each property pair goes through one of three helpers. Get records the call and copies the field
 * out; PutLength records it and checks a length against a strict or non-strict lower bound;
 * PutBool records it and stores a BOOL limited to TRUE or FALSE. Orientation, scale and the two
 * strings have their own setters defined out of line. All values live in one TPrintSettingsData,
 * which a caller reads whole through Data() after Of has accepted the pointer.
 */
#pragma once
// ICoreWebView2PrintSettings of the engines: holds what the plug-in sets (starting from the
// runtime's defaults) and records each call at environment level (webview 0). PrintToPdf reads
// the values back through Data() when the object it is given is one of these.
#include <string>

#include "com_object.h"
#include "engine_abi_later.h"
#include "engine_behaviour.h"

namespace engine {

class TPrintSettings final
    : public TComObject<engine_abi::ICoreWebView2PrintSettings, engine_abi::IID_ICoreWebView2PrintSettings> {
 public:
  TPrintSettings();
  // The reference points into this object, so it is valid only while a reference to the object is
  // held.
  const TPrintSettingsData& Data() const { return FData; }
  // The settings object behind an interface pointer the plug-in passed, or null (not ours).
  static const TPrintSettings* Of(engine_abi::ICoreWebView2PrintSettings* settings);
  // "(null)" or "orientation=1;scale=1;width=8.5;height=11;margins=0.4,0.4,0.4,0.4;...".
  static std::wstring Describe(const TPrintSettingsData* data);

  HRESULT STDMETHODCALLTYPE get_Orientation(INT32* value) override;
  HRESULT STDMETHODCALLTYPE put_Orientation(INT32 value) override;
  HRESULT STDMETHODCALLTYPE get_ScaleFactor(double* value) override {
    return Get(L"get_ScaleFactor", FData.Scale, value);
  }
  HRESULT STDMETHODCALLTYPE put_ScaleFactor(double value) override;
  HRESULT STDMETHODCALLTYPE get_PageWidth(double* value) override {
    return Get(L"get_PageWidth", FData.PageWidth, value);
  }
  HRESULT STDMETHODCALLTYPE put_PageWidth(double value) override {
    // Passing false makes the check strict: a width of 0 is refused, and only values above zero
    // pass.
    return PutLength(L"put_PageWidth", FData.PageWidth, value, false);
  }
  HRESULT STDMETHODCALLTYPE get_PageHeight(double* value) override {
    return Get(L"get_PageHeight", FData.PageHeight, value);
  }
  HRESULT STDMETHODCALLTYPE put_PageHeight(double value) override {
    return PutLength(L"put_PageHeight", FData.PageHeight, value, false);
  }
  HRESULT STDMETHODCALLTYPE get_MarginTop(double* value) override {
    return Get(L"get_MarginTop", FData.MarginTop, value);
  }
  HRESULT STDMETHODCALLTYPE put_MarginTop(double value) override {
    // Passing true allows zero: a margin of 0 is accepted, while negative or NaN margins are
    // refused.
    return PutLength(L"put_MarginTop", FData.MarginTop, value, true);
  }
  HRESULT STDMETHODCALLTYPE get_MarginBottom(double* value) override {
    return Get(L"get_MarginBottom", FData.MarginBottom, value);
  }
  HRESULT STDMETHODCALLTYPE put_MarginBottom(double value) override {
    return PutLength(L"put_MarginBottom", FData.MarginBottom, value, true);
  }
  HRESULT STDMETHODCALLTYPE get_MarginLeft(double* value) override {
    return Get(L"get_MarginLeft", FData.MarginLeft, value);
  }
  HRESULT STDMETHODCALLTYPE put_MarginLeft(double value) override {
    return PutLength(L"put_MarginLeft", FData.MarginLeft, value, true);
  }
  HRESULT STDMETHODCALLTYPE get_MarginRight(double* value) override {
    return Get(L"get_MarginRight", FData.MarginRight, value);
  }
  HRESULT STDMETHODCALLTYPE put_MarginRight(double value) override {
    return PutLength(L"put_MarginRight", FData.MarginRight, value, true);
  }
  HRESULT STDMETHODCALLTYPE get_ShouldPrintBackgrounds(BOOL* value) override {
    return Get(L"get_ShouldPrintBackgrounds", FData.Backgrounds, value);
  }
  HRESULT STDMETHODCALLTYPE put_ShouldPrintBackgrounds(BOOL value) override {
    // The three print flags all go through PutBool, so any nonzero value is stored as TRUE.
    return PutBool(L"put_ShouldPrintBackgrounds", FData.Backgrounds, value);
  }
  HRESULT STDMETHODCALLTYPE get_ShouldPrintSelectionOnly(BOOL* value) override {
    return Get(L"get_ShouldPrintSelectionOnly", FData.SelectionOnly, value);
  }
  HRESULT STDMETHODCALLTYPE put_ShouldPrintSelectionOnly(BOOL value) override {
    return PutBool(L"put_ShouldPrintSelectionOnly", FData.SelectionOnly, value);
  }
  HRESULT STDMETHODCALLTYPE get_ShouldPrintHeaderAndFooter(BOOL* value) override {
    return Get(L"get_ShouldPrintHeaderAndFooter", FData.HeaderAndFooter, value);
  }
  HRESULT STDMETHODCALLTYPE put_ShouldPrintHeaderAndFooter(BOOL value) override {
    return PutBool(L"put_ShouldPrintHeaderAndFooter", FData.HeaderAndFooter, value);
  }
  HRESULT STDMETHODCALLTYPE get_HeaderTitle(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_HeaderTitle(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_FooterUri(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_FooterUri(LPCWSTR value) override;

 private:
  // A template, so one body serves the INT32, double and BOOL fields. T is deduced from both the
  // field and the out-pointer, so the two must match.
  template <typename T>
  HRESULT Get(const wchar_t* name, const T& field, T* value);
  HRESULT PutLength(const wchar_t* name, double& field, double value, bool zeroAllowed);
  HRESULT PutBool(const wchar_t* name, BOOL& field, BOOL value);

  // Private, so outside code cannot delete the object directly. Destruction removes it from the
  // live set, after which Of returns null for it.
  ~TPrintSettings() override;

  // Starts from TPrintSettingsData's defaults. Every checked put validates before it writes here.
  TPrintSettingsData FData;
};

}  // namespace engine
