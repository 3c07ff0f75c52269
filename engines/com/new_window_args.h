#pragma once
// NewWindowRequested: the arguments a page's request for a new window hands the handlers, and
// the deferral a handler may take. What the handlers decided (Handled, the WebView put as
// NewWindow) is handed to `done` once: when the last handler returned, or, when one took a
// deferral, when it is completed.
#include <cstdint>
#include <functional>
#include <string>

#include "com_object.h"
#include "engine_abi_windows.h"

namespace engine {

struct TNewWindowOutcome {
  BOOL Handled = FALSE;
  TRef<engine_abi::ICoreWebView2> NewWindow;  // null: none was given
};
using TNewWindowDone = std::function<void(const TNewWindowOutcome&)>;

class TNewWindowArgs final : public TComObject<engine_abi::ICoreWebView2NewWindowRequestedEventArgs,
                                               engine_abi::IID_ICoreWebView2NewWindowRequestedEventArgs> {
 public:
  TNewWindowArgs(int32_t webview, std::wstring uri, BOOL isUserInitiated, TNewWindowDone done)
      : FWebView(webview), FUri(std::move(uri)), FIsUserInitiated(isUserInitiated), FDone(std::move(done)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override;
  HRESULT STDMETHODCALLTYPE put_NewWindow(engine_abi::ICoreWebView2* newWindow) override;
  HRESULT STDMETHODCALLTYPE get_NewWindow(engine_abi::ICoreWebView2** newWindow) override;
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override;
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) override;
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* isUserInitiated) override;
  HRESULT STDMETHODCALLTYPE GetDeferral(engine_abi::ICoreWebView2Deferral** deferral) override;
  HRESULT STDMETHODCALLTYPE get_WindowFeatures(IUnknown** value) override;

  // The last handler returned: the outcome goes out now unless a deferral holds it.
  void HandlersReturned();
  void DeferralCompleted();

 private:
  void Finish();

  int32_t FWebView;
  std::wstring FUri;
  BOOL FIsUserInitiated;
  TNewWindowDone FDone;
  TNewWindowOutcome FOutcome;
  bool FDeferred = false;
  bool FHandlersReturned = false;
};

}  // namespace engine
