#pragma once
// The double's own transcription of the permission request interfaces (x86, SDK 1.0.3351.48
// layout), in the slot-list form of engine_abi.h with the same compile-time checks: the
// PermissionRequested handler and arguments of ICoreWebView2 (slots 23-24) and the deferral.
// COREWEBVIEW2_PERMISSION_KIND and _PERMISSION_STATE are 32-bit enums, passed as INT32.
#include "engine_abi.h"
#include "engine_abi_deferral.h"

namespace engine_abi {

struct ICoreWebView2PermissionRequestedEventArgs;
struct ICoreWebView2Deferral;

#define ENGINE_ICoreWebView2PermissionRequestedEventHandler_SLOTS(X) \
  X(3, Invoke, (ICoreWebView2 * sender, ICoreWebView2PermissionRequestedEventArgs * args), 12)

#define ENGINE_ICoreWebView2PermissionRequestedEventArgs_SLOTS(X) \
  X(3, get_Uri, (LPWSTR * uri), 8)                                \
  X(4, get_PermissionKind, (INT32 * permissionKind), 8)           \
  X(5, get_IsUserInitiated, (BOOL * isUserInitiated), 8)          \
  X(6, get_State, (INT32 * state), 8)                             \
  X(7, put_State, (INT32 state), 8)                               \
  X(8, GetDeferral, (ICoreWebView2Deferral * *deferral), 8)

ENGINE_ABI_INTERFACE(ICoreWebView2PermissionRequestedEventHandler, 4,
                     {0x15e1c6a3, 0xc72a, 0x4df3, {0x91, 0xd7, 0xd0, 0x97, 0xfb, 0xec, 0x6b, 0xfd}})
ENGINE_ABI_INTERFACE(ICoreWebView2PermissionRequestedEventArgs, 9,
                     {0x973ae2ef, 0xff18, 0x4894, {0x8f, 0xb2, 0x3c, 0x75, 0x8f, 0x04, 0x68, 0x10}})

}  // namespace engine_abi
