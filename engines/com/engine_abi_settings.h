#pragma once
// The later settings interfaces the engines serve (x86, SDK 1.0.3351.48 layout), in the
// slot-list form of engine_abi.h with the same compile-time checks: ICoreWebView2Settings2
// (the user agent), Settings3 (the browser's accelerator keys) and Settings4 (password
// autosave, general autofill).
#include "engine_abi.h"

namespace engine_abi {

#define ENGINE_ICoreWebView2Settings2_SLOTS(X) \
  X(21, get_UserAgent, (LPWSTR * value), 8)    \
  X(22, put_UserAgent, (LPCWSTR value), 8)

#define ENGINE_ICoreWebView2Settings3_SLOTS(X)                   \
  X(23, get_AreBrowserAcceleratorKeysEnabled, (BOOL * value), 8) \
  X(24, put_AreBrowserAcceleratorKeysEnabled, (BOOL value), 8)

#define ENGINE_ICoreWebView2Settings4_SLOTS(X)            \
  X(25, get_IsPasswordAutosaveEnabled, (BOOL * value), 8) \
  X(26, put_IsPasswordAutosaveEnabled, (BOOL value), 8)   \
  X(27, get_IsGeneralAutofillEnabled, (BOOL * value), 8)  \
  X(28, put_IsGeneralAutofillEnabled, (BOOL value), 8)

ENGINE_ABI_DERIVED_INTERFACE(ICoreWebView2Settings2, ICoreWebView2Settings, 21, 23,
                             {0xee9a0f68, 0xf46c, 0x4e32, {0xac, 0x23, 0xef, 0x8c, 0xac, 0x22, 0x4d, 0x2a}})
ENGINE_ABI_DERIVED_INTERFACE(ICoreWebView2Settings3, ICoreWebView2Settings2, 23, 25,
                             {0xfdb5ab74, 0xaf33, 0x4854, {0x84, 0xf0, 0x0a, 0x63, 0x1d, 0xeb, 0x5e, 0xba}})
ENGINE_ABI_DERIVED_INTERFACE(ICoreWebView2Settings4, ICoreWebView2Settings3, 25, 29,
                             {0xcb56846c, 0x4168, 0x4d53, {0xb0, 0x4f, 0x03, 0xb6, 0xd6, 0x79, 0x6f, 0xf2}})

}  // namespace engine_abi
