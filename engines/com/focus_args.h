/*
 * Both classes copy the controller's event data when they are built and keep their own Handled
 * flag beside it. The code that raised the event reads Handled() after the handlers return, to
 * learn whether the plug-in claimed the key or the focus move. Each object serves a single
 * delivery.
 */
#pragma once
// Event-argument objects of the controller's MoveFocusRequested and AcceleratorKeyPressed:
// made for one delivery from the test's data; they record the getters the plug-in calls and
// keep the Handled flag it sets.
#include <cstdint>

#include "com_object.h"
#include "engine_abi.h"
#include "engine_core.h"

namespace engine {

class TMoveFocusRequestedArgs final : public TComObject<engine_abi::ICoreWebView2MoveFocusRequestedEventArgs,
                                                        engine_abi::IID_ICoreWebView2MoveFocusRequestedEventArgs> {
 public:
  TMoveFocusRequestedArgs(int32_t webview, const TControllerEventData& data) : FWebview(webview), FData(data) {}
  HRESULT STDMETHODCALLTYPE get_Reason(INT32* reason) override;
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL value) override;
  // Exactly TRUE or FALSE, because put_Handled stores any nonzero value as TRUE.
  BOOL Handled() const { return FHandled; }

 private:
  int32_t FWebview;
  TControllerEventData FData;
  // FALSE until a handler puts Handled, so unhandled is the outcome when no handler acts.
  BOOL FHandled = FALSE;
};

class TAcceleratorKeyArgs final : public TComObject<engine_abi::ICoreWebView2AcceleratorKeyPressedEventArgs,
                                                    engine_abi::IID_ICoreWebView2AcceleratorKeyPressedEventArgs> {
 public:
  TAcceleratorKeyArgs(int32_t webview, const TControllerEventData& data) : FWebview(webview), FData(data) {}
  HRESULT STDMETHODCALLTYPE get_KeyEventKind(INT32* kind) override;
  HRESULT STDMETHODCALLTYPE get_VirtualKey(UINT* virtualKey) override;
  HRESULT STDMETHODCALLTYPE get_KeyEventLParam(INT* lParam) override;
  HRESULT STDMETHODCALLTYPE get_PhysicalKeyStatus(engine_abi::TPhysicalKeyStatus* status) override;
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) override;
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override;
  BOOL Handled() const { return FHandled; }

 private:
  int32_t FWebview;
  TControllerEventData FData;
  // FALSE until a handler puts Handled, so unhandled is the outcome when no handler acts.
  BOOL FHandled = FALSE;
};

}  // namespace engine
