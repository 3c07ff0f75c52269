#pragma once
// The permission request interfaces, declared by hand slot by slot as in webview2.h:
// ICoreWebView2PermissionRequestedEventHandler (implemented by the plug-in) and
// ICoreWebView2PermissionRequestedEventArgs with the deferral it hands out (the plug-in decides
// inside the handler and takes none; the engine's conformance tests do). ICoreWebView2
// subscribes the handler at slots 23-24 (add/remove_PermissionRequested).
#include <cstdint>
#include "webview2/webview2.h"

#include "webview2/webview2_declare.h"

typedef int32_t COREWEBVIEW2_PERMISSION_KIND;
constexpr COREWEBVIEW2_PERMISSION_KIND COREWEBVIEW2_PERMISSION_KIND_UNKNOWN_PERMISSION = 0;
constexpr COREWEBVIEW2_PERMISSION_KIND COREWEBVIEW2_PERMISSION_KIND_WINDOW_MANAGEMENT = 12;
typedef int32_t COREWEBVIEW2_PERMISSION_STATE;
constexpr COREWEBVIEW2_PERMISSION_STATE COREWEBVIEW2_PERMISSION_STATE_DEFAULT = 0;
constexpr COREWEBVIEW2_PERMISSION_STATE COREWEBVIEW2_PERMISSION_STATE_ALLOW = 1;
constexpr COREWEBVIEW2_PERMISSION_STATE COREWEBVIEW2_PERMISSION_STATE_DENY = 2;

struct ICoreWebView2Deferral : public IUnknown {
  TAMREL_WV2_IID(0xc10e7f7b, 0xb585, 0x46f0, 0xa6, 0x23, 0x8b, 0xef, 0xbf, 0x3e, 0x4e, 0xe0)
  TAMREL_WV2_METHOD(Complete);  // 3
};

struct ICoreWebView2PermissionRequestedEventArgs : public IUnknown {
  TAMREL_WV2_IID(0x973ae2ef, 0xff18, 0x4894, 0x8f, 0xb2, 0x3c, 0x75, 0x8f, 0x04, 0x68, 0x10)
  TAMREL_WV2_METHOD(get_Uri, LPWSTR* uri);                                              // 3
  TAMREL_WV2_METHOD(get_PermissionKind, COREWEBVIEW2_PERMISSION_KIND* permissionKind);  // 4
  TAMREL_WV2_METHOD(get_IsUserInitiated, BOOL* isUserInitiated);                        // 5
  TAMREL_WV2_METHOD(get_State, COREWEBVIEW2_PERMISSION_STATE* state);                   // 6
  TAMREL_WV2_METHOD(put_State, COREWEBVIEW2_PERMISSION_STATE state);                    // 7
  TAMREL_WV2_METHOD(GetDeferral, ICoreWebView2Deferral** deferral);                     // 8
};

struct ICoreWebView2PermissionRequestedEventHandler : public IUnknown {
  TAMREL_WV2_IID(0x15e1c6a3, 0xc72a, 0x4df3, 0x91, 0xd7, 0xd0, 0x97, 0xfb, 0xec, 0x6b, 0xfd)
  TAMREL_WV2_METHOD(Invoke, ICoreWebView2* sender, ICoreWebView2PermissionRequestedEventArgs* args);  // 3
};
