#pragma once
// New windows (ICoreWebView2 slots 44-45): the handler the plug-in registers, the arguments the
// engine gives it and the deferral a handler may take, transcribed like engine_abi.h.
#include "engine_abi.h"
#include "engine_abi_deferral.h"

namespace engine_abi {

struct ICoreWebView2NewWindowRequestedEventArgs;
struct ICoreWebView2Deferral;

#define ENGINE_ICoreWebView2NewWindowRequestedEventHandler_SLOTS(X) \
  X(3, Invoke, (ICoreWebView2 * sender, ICoreWebView2NewWindowRequestedEventArgs * args), 12)
#define ENGINE_ICoreWebView2NewWindowRequestedEventArgs_SLOTS(X) \
  X(3, get_Uri, (LPWSTR * uri), 8)                               \
  X(4, put_NewWindow, (ICoreWebView2 * newWindow), 8)            \
  X(5, get_NewWindow, (ICoreWebView2 * *newWindow), 8)           \
  X(6, put_Handled, (BOOL handled), 8)                           \
  X(7, get_Handled, (BOOL * handled), 8)                         \
  X(8, get_IsUserInitiated, (BOOL * isUserInitiated), 8)         \
  X(9, GetDeferral, (ICoreWebView2Deferral * *deferral), 8)      \
  X(10, get_WindowFeatures, (IUnknown * *value), 8)

ENGINE_ABI_INTERFACE(ICoreWebView2NewWindowRequestedEventHandler, 4,
                     {0xd4c185fe, 0xc81c, 0x4989, {0x97, 0xaf, 0x2d, 0x3f, 0xa7, 0xab, 0x56, 0x51}})
ENGINE_ABI_INTERFACE(ICoreWebView2NewWindowRequestedEventArgs, 11,
                     {0x34acb11c, 0xfc37, 0x4418, {0x91, 0x32, 0xf9, 0xc2, 0x1d, 0x1e, 0xaf, 0xb9}})

}  // namespace engine_abi
