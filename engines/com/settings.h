/*
 * Declares the settings COM object that the webview hands out. Each switch getter and setter pair
 * forwards to the private Get or Put with its call name and a TSwitch index, so all switches share
 * one path: Enter records the call and checks for a closed page, then Page.Switches is read or
 * written. The user agent is kept in the object itself, while the web message flag goes through
 * Behaviour(). QueryInterface decides which later interfaces are exposed.
 */
#pragma once
// ICoreWebView2Settings of the engines, up to ICoreWebView2Settings4. IsWebMessageEnabled is
// kept in the page state (the tests read it back); the other switches are stored in the page
// state too (page.switches), with the runtime's defaults: every one TRUE but password autosave.
// Settings2 to 4 answer QueryInterface unless the engine leaves them out (an older runtime).
#include <memory>

#include "com_object.h"
#include "engine_abi.h"
#include "engine_abi_settings.h"
#include "engine_core.h"

namespace engine {

// The base is given ICoreWebView2Settings4 as the implemented interface and ICoreWebView2Settings
// as its IID; the overridden QueryInterface answers the later IIDs.
class TSettings final : public TComObject<engine_abi::ICoreWebView2Settings4, engine_abi::IID_ICoreWebView2Settings> {
 public:
  // The page is shared with the webview that created this object, so switches written here are
  // seen through the same Page.
  explicit TSettings(std::shared_ptr<Page> page) : FPage(std::move(page)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;

  // The string passed in is the name Enter records for this call; every pair below follows the
  // same pattern with its own TSwitch index.
  HRESULT STDMETHODCALLTYPE get_IsScriptEnabled(BOOL* v) override { return Get(L"get_IsScriptEnabled", kScript, v); }
  HRESULT STDMETHODCALLTYPE put_IsScriptEnabled(BOOL v) override { return Put(L"put_IsScriptEnabled", kScript, v); }
  HRESULT STDMETHODCALLTYPE get_IsWebMessageEnabled(BOOL* v) override;
  HRESULT STDMETHODCALLTYPE put_IsWebMessageEnabled(BOOL v) override;
  HRESULT STDMETHODCALLTYPE get_AreDefaultScriptDialogsEnabled(BOOL* v) override {
    return Get(L"get_AreDefaultScriptDialogsEnabled", kDialogs, v);
  }
  HRESULT STDMETHODCALLTYPE put_AreDefaultScriptDialogsEnabled(BOOL v) override {
    return Put(L"put_AreDefaultScriptDialogsEnabled", kDialogs, v);
  }
  HRESULT STDMETHODCALLTYPE get_IsStatusBarEnabled(BOOL* v) override {
    return Get(L"get_IsStatusBarEnabled", kStatusBar, v);
  }
  HRESULT STDMETHODCALLTYPE put_IsStatusBarEnabled(BOOL v) override {
    return Put(L"put_IsStatusBarEnabled", kStatusBar, v);
  }
  HRESULT STDMETHODCALLTYPE get_AreDevToolsEnabled(BOOL* v) override {
    return Get(L"get_AreDevToolsEnabled", kDevTools, v);
  }
  HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL v) override {
    return Put(L"put_AreDevToolsEnabled", kDevTools, v);
  }
  HRESULT STDMETHODCALLTYPE get_AreDefaultContextMenusEnabled(BOOL* v) override {
    return Get(L"get_AreDefaultContextMenusEnabled", kContextMenus, v);
  }
  HRESULT STDMETHODCALLTYPE put_AreDefaultContextMenusEnabled(BOOL v) override {
    return Put(L"put_AreDefaultContextMenusEnabled", kContextMenus, v);
  }
  HRESULT STDMETHODCALLTYPE get_AreHostObjectsAllowed(BOOL* v) override {
    return Get(L"get_AreHostObjectsAllowed", kHostObjects, v);
  }
  HRESULT STDMETHODCALLTYPE put_AreHostObjectsAllowed(BOOL v) override {
    return Put(L"put_AreHostObjectsAllowed", kHostObjects, v);
  }
  HRESULT STDMETHODCALLTYPE get_IsZoomControlEnabled(BOOL* v) override {
    return Get(L"get_IsZoomControlEnabled", kZoomControl, v);
  }
  HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL v) override {
    return Put(L"put_IsZoomControlEnabled", kZoomControl, v);
  }
  HRESULT STDMETHODCALLTYPE get_IsBuiltInErrorPageEnabled(BOOL* v) override {
    return Get(L"get_IsBuiltInErrorPageEnabled", kErrorPage, v);
  }
  HRESULT STDMETHODCALLTYPE put_IsBuiltInErrorPageEnabled(BOOL v) override {
    return Put(L"put_IsBuiltInErrorPageEnabled", kErrorPage, v);
  }
  // The user agent lives in FUserAgent, not in the Page, so it exists only as long as this object;
  // the webview keeps a single settings object per webview.
  HRESULT STDMETHODCALLTYPE get_UserAgent(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_UserAgent(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_AreBrowserAcceleratorKeysEnabled(BOOL* v) override {
    return Get(L"get_AreBrowserAcceleratorKeysEnabled", kAcceleratorKeys, v);
  }
  HRESULT STDMETHODCALLTYPE put_AreBrowserAcceleratorKeysEnabled(BOOL v) override {
    return Put(L"put_AreBrowserAcceleratorKeysEnabled", kAcceleratorKeys, v);
  }
  HRESULT STDMETHODCALLTYPE get_IsPasswordAutosaveEnabled(BOOL* v) override {
    return Get(L"get_IsPasswordAutosaveEnabled", kPasswordAutosave, v);
  }
  HRESULT STDMETHODCALLTYPE put_IsPasswordAutosaveEnabled(BOOL v) override {
    return Put(L"put_IsPasswordAutosaveEnabled", kPasswordAutosave, v);
  }
  HRESULT STDMETHODCALLTYPE get_IsGeneralAutofillEnabled(BOOL* v) override {
    return Get(L"get_IsGeneralAutofillEnabled", kGeneralAutofill, v);
  }
  HRESULT STDMETHODCALLTYPE put_IsGeneralAutofillEnabled(BOOL v) override {
    return Put(L"put_IsGeneralAutofillEnabled", kGeneralAutofill, v);
  }

 private:
  using TSwitch = TPageSwitch;
  // Records name and args with the page number, then returns kClosedError if the page is closed
  // and S_OK otherwise; args defaults to empty for getters.
  HRESULT Enter(const wchar_t* name, const std::wstring& args = std::wstring());
  // Writes Switches[s] to out after Enter succeeds, or returns E_POINTER when out is null.
  HRESULT Get(const wchar_t* name, TSwitch s, BOOL* out);
  // Normalizes value to TRUE or FALSE, stores it, then returns the result of
  // Behaviour().SwitchChanged.
  HRESULT Put(const wchar_t* name, TSwitch s, BOOL value);

  std::shared_ptr<Page> FPage;
  // Starts empty; put_UserAgent with null also leaves it empty.
  std::wstring FUserAgent;
};

}  // namespace engine
