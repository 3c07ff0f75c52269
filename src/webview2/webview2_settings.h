#pragma once
// The later settings interfaces, declared by hand slot by slot as in webview2.h:
// ICoreWebView2Settings2 (the user agent, slots 21-22), ICoreWebView2Settings3 (the browser's
// accelerator keys, 23-24) and ICoreWebView2Settings4 (password autosave and general autofill,
// 25-28). Each derives from the one before; each is reached with QueryInterface on the
// settings, and a runtime without it answers E_NOINTERFACE.
#include "webview2/webview2.h"

#include "webview2/webview2_declare.h"

struct ICoreWebView2Settings2 : public ICoreWebView2Settings {
  TAMREL_WV2_IID(0xee9a0f68, 0xf46c, 0x4e32, 0xac, 0x23, 0xef, 0x8c, 0xac, 0x22, 0x4d, 0x2a)
  TAMREL_WV2_METHOD(get_UserAgent, LPWSTR* value);  // 21
  TAMREL_WV2_METHOD(put_UserAgent, LPCWSTR value);  // 22
};

struct ICoreWebView2Settings3 : public ICoreWebView2Settings2 {
  TAMREL_WV2_IID(0xfdb5ab74, 0xaf33, 0x4854, 0x84, 0xf0, 0x0a, 0x63, 0x1d, 0xeb, 0x5e, 0xba)
  TAMREL_WV2_METHOD(get_AreBrowserAcceleratorKeysEnabled, BOOL* value);  // 23
  TAMREL_WV2_METHOD(put_AreBrowserAcceleratorKeysEnabled, BOOL value);   // 24
};

struct ICoreWebView2Settings4 : public ICoreWebView2Settings3 {
  TAMREL_WV2_IID(0xcb56846c, 0x4168, 0x4d53, 0xb0, 0x4f, 0x03, 0xb6, 0xd6, 0x79, 0x6f, 0xf2)
  TAMREL_WV2_METHOD(get_IsPasswordAutosaveEnabled, BOOL* value);  // 25
  TAMREL_WV2_METHOD(put_IsPasswordAutosaveEnabled, BOOL value);   // 26
  TAMREL_WV2_METHOD(get_IsGeneralAutofillEnabled, BOOL* value);   // 27
  TAMREL_WV2_METHOD(put_IsGeneralAutofillEnabled, BOOL value);    // 28
};
