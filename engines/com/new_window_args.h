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

struct NewWindowOutcome {
  BOOL handled = FALSE;
  Ref<engine_abi::ICoreWebView2> newWindow;  // null: none was given
};
using NewWindowDone = std::function<void(const NewWindowOutcome&)>;

class NewWindowArgs final : public ComObject<engine_abi::ICoreWebView2NewWindowRequestedEventArgs,
                                             engine_abi::IID_ICoreWebView2NewWindowRequestedEventArgs> {
 public:
  NewWindowArgs(int32_t webview, std::wstring uri, BOOL isUserInitiated, NewWindowDone done)
      : webview_(webview), uri_(std::move(uri)), isUserInitiated_(isUserInitiated), done_(std::move(done)) {}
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

  int32_t webview_;
  std::wstring uri_;
  BOOL isUserInitiated_;
  NewWindowDone done_;
  NewWindowOutcome outcome_;
  bool deferred_ = false;
  bool handlersReturned_ = false;
};

class Deferral final : public ComObject<engine_abi::ICoreWebView2Deferral, engine_abi::IID_ICoreWebView2Deferral> {
 public:
  Deferral(int32_t webview, Ref<NewWindowArgs> args) : webview_(webview), args_(std::move(args)) {}
  // The first call completes; a second one changes nothing.
  HRESULT STDMETHODCALLTYPE Complete() override;

 private:
  int32_t webview_;
  Ref<NewWindowArgs> args_;
};

}  // namespace engine
