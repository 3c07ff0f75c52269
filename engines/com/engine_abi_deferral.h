#pragma once
// ICoreWebView2Deferral, the deferral an event's handler may take (new windows, permission
// requests), transcribed like engine_abi.h.
#include "engine_abi.h"

namespace engine_abi {

#define ENGINE_ICoreWebView2Deferral_SLOTS(X) X(3, Complete, (), 4)

ENGINE_ABI_INTERFACE(ICoreWebView2Deferral, 4,
                     {0xc10e7f7b, 0xb585, 0x46f0, {0xa6, 0x23, 0x8b, 0xef, 0xbf, 0x3e, 0x4e, 0xe0}})

}  // namespace engine_abi
