#pragma once
// The two macros every hand-declared WebView2 interface uses: its IID, and a method slot
// (HRESULT, stdcall, pure virtual) in the order of the SDK's vtable.
#define TAMREL_WV2_IID(d1, d2, d3, b0, b1, b2, b3, b4, b5, b6, b7)         \
  static const IID& Iid() {                                                \
    static const IID iid = {d1, d2, d3, {b0, b1, b2, b3, b4, b5, b6, b7}}; \
    return iid;                                                            \
  }
#define TAMREL_WV2_METHOD(name, ...) virtual HRESULT STDMETHODCALLTYPE name(__VA_ARGS__) = 0
