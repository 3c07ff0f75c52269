#pragma once
// ICoreWebView2Deferral as both engines hand it out: Complete runs what the deferral holds
// back, once; a second Complete is refused, as WebView2's is.
#include <functional>

#include "com_object.h"
#include "engine_abi_permissions.h"
#include "engine_core.h"

namespace engine {

class Deferral final : public ComObject<engine_abi::ICoreWebView2Deferral, engine_abi::IID_ICoreWebView2Deferral> {
 public:
  Deferral(int32_t webview, std::function<void()> complete) : webview_(webview), complete_(std::move(complete)) {}
  HRESULT STDMETHODCALLTYPE Complete() override {
    Behaviour().Record(L"Complete", L"", webview_);
    if (!complete_) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    std::function<void()> complete = std::move(complete_);
    complete_ = nullptr;
    complete();
    return S_OK;
  }

 private:
  int32_t webview_;
  std::function<void()> complete_;
};

}  // namespace engine
