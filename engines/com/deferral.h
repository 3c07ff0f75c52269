#pragma once
// ICoreWebView2Deferral as both engines hand it out: Complete runs what the deferral holds
// back, once; a second Complete is refused, as WebView2's is.
#include <functional>

#include "com_object.h"
#include "engine_abi_deferral.h"
#include "engine_core.h"

namespace engine {

class TDeferral final : public TComObject<engine_abi::ICoreWebView2Deferral, engine_abi::IID_ICoreWebView2Deferral> {
 public:
  TDeferral(int32_t webview, std::function<void()> complete) : FWebview(webview), FComplete(std::move(complete)) {}
  HRESULT STDMETHODCALLTYPE Complete() override {
    Behaviour().Record(L"Complete", L"", FWebview);
    if (!FComplete) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    std::function<void()> complete = std::move(FComplete);
    FComplete = nullptr;
    complete();
    return S_OK;
  }

 private:
  int32_t FWebview;
  std::function<void()> FComplete;
};

}  // namespace engine
