#include "controller.h"

#include "engine_control.h"
#include "focus_args.h"
#include "webview.h"

namespace engine {

Controller::Controller(std::shared_ptr<Page> page, engine_abi::ICoreWebView2Environment* environment)
    : page_(std::move(page)) {
  webview_ = Ref<WebView>::Adopt(new WebView(page_, environment));
  page_->controllerSink = this;
}

Controller::~Controller() {
  if (page_->controllerSink == this) page_->controllerSink = nullptr;
  // The runtime closes the webview when the controller's last reference goes.
  Behaviour().ClosePage(*page_);
}

HRESULT Controller::Enter(const wchar_t* name, const std::wstring& args) {
  Behaviour().Record(name, args, page_->number);
  return page_->closed ? kClosedError : S_OK;
}

HRESULT Controller::Unsupported(const wchar_t* name, const std::wstring& args) {
  const HRESULT hr = Enter(name, args);
  return FAILED(hr) ? hr : E_NOTIMPL;
}

HRESULT Controller::get_IsVisible(BOOL* isVisible) {
  if (HRESULT hr = Enter(L"get_IsVisible"); FAILED(hr)) return hr;
  if (!isVisible) return E_POINTER;
  *isVisible = page_->visible;
  return S_OK;
}

HRESULT Controller::put_IsVisible(BOOL isVisible) {
  if (HRESULT hr = Enter(L"put_IsVisible", ArgBool(isVisible)); FAILED(hr)) return hr;
  Behaviour().SetVisible(*page_, isVisible);
  return S_OK;
}

HRESULT Controller::get_Bounds(RECT* bounds) {
  if (HRESULT hr = Enter(L"get_Bounds"); FAILED(hr)) return hr;
  if (!bounds) return E_POINTER;
  *bounds = page_->bounds;
  return S_OK;
}

HRESULT Controller::put_Bounds(RECT bounds) {
  if (HRESULT hr = Enter(L"put_Bounds", ArgRect(bounds)); FAILED(hr)) return hr;
  Behaviour().SetBounds(*page_, bounds);
  return S_OK;
}

HRESULT Controller::get_ZoomFactor(double* zoomFactor) {
  if (HRESULT hr = Enter(L"get_ZoomFactor"); FAILED(hr)) return hr;
  if (!zoomFactor) return E_POINTER;
  *zoomFactor = page_->zoom;
  return S_OK;
}

HRESULT Controller::put_ZoomFactor(double zoomFactor) {
  if (HRESULT hr = Enter(L"put_ZoomFactor", ArgDouble(zoomFactor)); FAILED(hr)) return hr;
  return Behaviour().SetZoom(*page_, zoomFactor);
}

HRESULT Controller::add_ZoomFactorChanged(IUnknown*, EventRegistrationToken*) {
  return Unsupported(L"add_ZoomFactorChanged");
}
HRESULT Controller::remove_ZoomFactorChanged(EventRegistrationToken token) {
  return Unsupported(L"remove_ZoomFactorChanged", std::to_wstring(token.value));
}
HRESULT Controller::SetBoundsAndZoomFactor(RECT bounds, double zoomFactor) {
  return Unsupported(L"SetBoundsAndZoomFactor", JoinArgs({ArgRect(bounds), ArgDouble(zoomFactor)}));
}
HRESULT Controller::MoveFocus(INT32 reason) {
  if (HRESULT hr = Enter(L"MoveFocus", std::to_wstring(reason)); FAILED(hr)) return hr;
  Behaviour().MoveFocus(*page_, reason);
  return S_OK;
}

// --- the controller's event handlers -------------------------------------------------------

HRESULT Controller::AddHandler(int32_t kind, const wchar_t* name, IUnknown* handler, EventRegistrationToken* token) {
  if (HRESULT hr = Enter(name); FAILED(hr)) return hr;
  return handlers_.Add(kind, handler, token);
}

HRESULT Controller::RemoveHandler(int32_t kind, const wchar_t* name, EventRegistrationToken token) {
  if (HRESULT hr = Enter(name, std::to_wstring(token.value)); FAILED(hr)) return hr;
  handlers_.Remove(kind, token);
  return S_OK;
}

void Controller::DropControllerHandlers() { handlers_.Drop(); }

BOOL Controller::DeliverControllerEvent(int32_t event, const ControllerEventData& data) {
  auto self = Ref<Controller>::Share(this);  // a handler may release the last outside reference
  const std::vector<HandlerList::Registration> targets = handlers_.Snapshot(event);
  const int32_t n = page_->number;
  Ref<MoveFocusRequestedArgs> moveArgs;
  Ref<AcceleratorKeyArgs> keyArgs;
  if (event == ENGINE_CONTROLLER_MOVE_FOCUS_REQUESTED)
    moveArgs = Ref<MoveFocusRequestedArgs>::Adopt(new MoveFocusRequestedArgs(n, data));
  if (event == ENGINE_CONTROLLER_ACCELERATOR_KEY_PRESSED)
    keyArgs = Ref<AcceleratorKeyArgs>::Adopt(new AcceleratorKeyArgs(n, data));
  for (const HandlerList::Registration& r : targets) {
    if (page_->closed || !handlers_.IsRegistered(r.token)) continue;
    IUnknown* h = r.handler.get();
    switch (event) {
      case ENGINE_CONTROLLER_MOVE_FOCUS_REQUESTED:
        static_cast<engine_abi::ICoreWebView2MoveFocusRequestedEventHandler*>(h)->Invoke(this, moveArgs.get());
        break;
      case ENGINE_CONTROLLER_GOT_FOCUS:
      case ENGINE_CONTROLLER_LOST_FOCUS:
        static_cast<engine_abi::ICoreWebView2FocusChangedEventHandler*>(h)->Invoke(this, nullptr);
        break;
      case ENGINE_CONTROLLER_ACCELERATOR_KEY_PRESSED:
        static_cast<engine_abi::ICoreWebView2AcceleratorKeyPressedEventHandler*>(h)->Invoke(this, keyArgs.get());
        break;
      default: break;
    }
  }
  if (moveArgs) return moveArgs->Handled();
  if (keyArgs) return keyArgs->Handled();
  return FALSE;
}

HRESULT Controller::add_MoveFocusRequested(IUnknown* handler, EventRegistrationToken* token) {
  return AddHandler(ENGINE_CONTROLLER_MOVE_FOCUS_REQUESTED, L"add_MoveFocusRequested", handler, token);
}
HRESULT Controller::remove_MoveFocusRequested(EventRegistrationToken token) {
  return RemoveHandler(ENGINE_CONTROLLER_MOVE_FOCUS_REQUESTED, L"remove_MoveFocusRequested", token);
}
HRESULT Controller::add_GotFocus(IUnknown* handler, EventRegistrationToken* token) {
  return AddHandler(ENGINE_CONTROLLER_GOT_FOCUS, L"add_GotFocus", handler, token);
}
HRESULT Controller::remove_GotFocus(EventRegistrationToken token) {
  return RemoveHandler(ENGINE_CONTROLLER_GOT_FOCUS, L"remove_GotFocus", token);
}
HRESULT Controller::add_LostFocus(IUnknown* handler, EventRegistrationToken* token) {
  return AddHandler(ENGINE_CONTROLLER_LOST_FOCUS, L"add_LostFocus", handler, token);
}
HRESULT Controller::remove_LostFocus(EventRegistrationToken token) {
  return RemoveHandler(ENGINE_CONTROLLER_LOST_FOCUS, L"remove_LostFocus", token);
}
HRESULT Controller::add_AcceleratorKeyPressed(IUnknown* handler, EventRegistrationToken* token) {
  return AddHandler(ENGINE_CONTROLLER_ACCELERATOR_KEY_PRESSED, L"add_AcceleratorKeyPressed", handler, token);
}
HRESULT Controller::remove_AcceleratorKeyPressed(EventRegistrationToken token) {
  return RemoveHandler(ENGINE_CONTROLLER_ACCELERATOR_KEY_PRESSED, L"remove_AcceleratorKeyPressed", token);
}

HRESULT Controller::get_ParentWindow(HWND* parentWindow) {
  if (HRESULT hr = Enter(L"get_ParentWindow"); FAILED(hr)) return hr;
  if (!parentWindow) return E_POINTER;
  *parentWindow = page_->parent;
  return S_OK;
}

HRESULT Controller::put_ParentWindow(HWND parentWindow) {
  if (HRESULT hr = Enter(L"put_ParentWindow", ArgHandle(parentWindow)); FAILED(hr)) return hr;
  Behaviour().SetParentWindow(*page_, parentWindow);
  return S_OK;
}

HRESULT Controller::NotifyParentWindowPositionChanged() { return Enter(L"NotifyParentWindowPositionChanged"); }

HRESULT Controller::Close() {
  if (HRESULT hr = Enter(L"Close"); FAILED(hr)) return hr;
  Behaviour().ClosePage(*page_);
  return S_OK;
}

HRESULT Controller::get_CoreWebView2(engine_abi::ICoreWebView2** coreWebView2) {
  if (coreWebView2) *coreWebView2 = nullptr;
  if (HRESULT hr = Enter(L"get_CoreWebView2"); FAILED(hr)) return hr;
  if (HRESULT hr = Behaviour().Failure(ENGINE_STEP_GET_WEBVIEW); FAILED(hr)) return hr;
  if (!coreWebView2) return E_POINTER;
  webview_->AddRef();
  *coreWebView2 = webview_.get();
  return S_OK;
}

}  // namespace engine
