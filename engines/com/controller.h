/*
 * Declares the controller the double hands out: one object that serves both the COM
 * ICoreWebView2Controller slots and the ControllerSink interface. ControllerSink events arrive
 * through DeliverControllerEvent as an event number plus TControllerEventData, and
 * DropControllerHandlers is the sink's way to let go of registered handlers. The private helpers
 * take a method name and an optional argument string, and Enter's result tells a slot whether the
 * webview is still open.
 */
#pragma once
// ICoreWebView2Controller of the double: bounds, visibility, zoom, Close and the webview.
// Releasing the last reference closes the webview, as the runtime does.
#include <memory>
#include <vector>

#include "com_object.h"
#include "handler_list.h"
#include "engine_abi.h"
#include "engine_core.h"

namespace engine {

class TWebView;

// With two bases, a TController pointer converts to either the COM controller interface or
// ControllerSink, and each base sees only its own methods.
class TController final
    : public TComObject<engine_abi::ICoreWebView2Controller, engine_abi::IID_ICoreWebView2Controller>,
      public ControllerSink {
 public:
  // `environment`: the environment that creates it, which its webview reports (get_Environment).
  TController(std::shared_ptr<Page> page, engine_abi::ICoreWebView2Environment* environment);

  HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* isVisible) override;
  HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL isVisible) override;
  HRESULT STDMETHODCALLTYPE get_Bounds(RECT* bounds) override;
  HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override;
  HRESULT STDMETHODCALLTYPE get_ZoomFactor(double* zoomFactor) override;
  HRESULT STDMETHODCALLTYPE put_ZoomFactor(double zoomFactor) override;
  HRESULT STDMETHODCALLTYPE add_ZoomFactorChanged(IUnknown* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_ZoomFactorChanged(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE SetBoundsAndZoomFactor(RECT bounds, double zoomFactor) override;
  HRESULT STDMETHODCALLTYPE MoveFocus(INT32 reason) override;
  HRESULT STDMETHODCALLTYPE add_MoveFocusRequested(IUnknown* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_MoveFocusRequested(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE add_GotFocus(IUnknown* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_GotFocus(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE add_LostFocus(IUnknown* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_LostFocus(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE add_AcceleratorKeyPressed(IUnknown* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_AcceleratorKeyPressed(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND* parentWindow) override;
  HRESULT STDMETHODCALLTYPE put_ParentWindow(HWND parentWindow) override;
  HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override;
  HRESULT STDMETHODCALLTYPE Close() override;
  HRESULT STDMETHODCALLTYPE get_CoreWebView2(engine_abi::ICoreWebView2** coreWebView2) override;
  // ControllerSink: MoveFocusRequested, GotFocus, LostFocus, AcceleratorKeyPressed.
  BOOL DeliverControllerEvent(int32_t event, const TControllerEventData& data) override;
  void DropControllerHandlers() override;

 private:
  // Private, so outside code can neither delete the object through a TController pointer nor
  // create it on the stack.
  ~TController() override;
  // These take an event kind alongside the method name and the handler or token that the add_ and
  // remove_ slots receive.
  HRESULT AddHandler(int32_t kind, const wchar_t* name, IUnknown* handler, EventRegistrationToken* token);
  HRESULT RemoveHandler(int32_t kind, const wchar_t* name, EventRegistrationToken token);
  // Records the call; kClosedError once the webview is closed, S_OK otherwise.
  HRESULT Enter(const wchar_t* name, const std::wstring& args = std::wstring());
  HRESULT Unsupported(const wchar_t* name, const std::wstring& args = std::wstring());

  // Members are destroyed in reverse order: FHandlers first, then FWebview, then FPage, so the
  // page is still held while the webview reference goes.
  std::shared_ptr<Page> FPage;
  TRef<TWebView> FWebview;
  THandlerList FHandlers;
};

}  // namespace engine
