/*
 * Implements the controller object over a shared Page. Each COM call first passes through Enter,
 * which records it with the page number and fails with kClosedError once the page is closed. The
 * call then reads the page's fields or hands the change to Behaviour(). The controller owns the
 * webview it creates and registers itself as the page's ControllerSink, so focus and accelerator
 * events arrive through DeliverControllerEvent. Handlers are kept in FHandlers by event kind, and
 * calls without an implementation are recorded and answer E_NOTIMPL.
 */
#include "controller.h"

#include "engine_control.h"
#include "focus_args.h"
#include "webview.h"

namespace engine {

TController::TController(std::shared_ptr<Page> page, engine_abi::ICoreWebView2Environment* environment)
    : FPage(std::move(page)) {
  // Adopt takes the new object's initial reference, so the controller holds the only one until
  // get_CoreWebView2 hands out more.
  FWebview = TRef<TWebView>::Adopt(new TWebView(FPage, environment));
  FPage->ControllerSink = this;
}

TController::~TController() {
  // The sink is cleared only if it still points here, leaving any other sink in place.
  if (FPage->ControllerSink == this) FPage->ControllerSink = nullptr;
  // The runtime closes the webview when the controller's last reference goes.
  Behaviour().ClosePage(*FPage);
}

HRESULT TController::Enter(const wchar_t* name, const std::wstring& args) {
  // The call is recorded even when the page is closed, because the closed check comes after it.
  Behaviour().Record(name, args, FPage->Number);
  return FPage->Closed ? kClosedError : S_OK;
}

HRESULT TController::Unsupported(const wchar_t* name, const std::wstring& args) {
  const HRESULT hr = Enter(name, args);
  // A closed page still answers kClosedError rather than E_NOTIMPL.
  return FAILED(hr) ? hr : E_NOTIMPL;
}

HRESULT TController::get_IsVisible(BOOL* isVisible) {
  // Enter runs before the pointer check, so on a closed page a null pointer yields kClosedError,
  // not E_POINTER.
  if (HRESULT hr = Enter(L"get_IsVisible"); FAILED(hr)) return hr;
  if (!isVisible) return E_POINTER;
  *isVisible = FPage->Visible;
  return S_OK;
}

HRESULT TController::put_IsVisible(BOOL isVisible) {
  if (HRESULT hr = Enter(L"put_IsVisible", ArgBool(isVisible)); FAILED(hr)) return hr;
  Behaviour().SetVisible(*FPage, isVisible);
  return S_OK;
}

HRESULT TController::get_Bounds(RECT* bounds) {
  if (HRESULT hr = Enter(L"get_Bounds"); FAILED(hr)) return hr;
  if (!bounds) return E_POINTER;
  *bounds = FPage->Bounds;
  return S_OK;
}

HRESULT TController::put_Bounds(RECT bounds) {
  if (HRESULT hr = Enter(L"put_Bounds", ArgRect(bounds)); FAILED(hr)) return hr;
  Behaviour().SetBounds(*FPage, bounds);
  return S_OK;
}

HRESULT TController::get_ZoomFactor(double* zoomFactor) {
  if (HRESULT hr = Enter(L"get_ZoomFactor"); FAILED(hr)) return hr;
  if (!zoomFactor) return E_POINTER;
  *zoomFactor = FPage->Zoom;
  return S_OK;
}

HRESULT TController::put_ZoomFactor(double zoomFactor) {
  if (HRESULT hr = Enter(L"put_ZoomFactor", ArgDouble(zoomFactor)); FAILED(hr)) return hr;
  // Unlike put_IsVisible and put_Bounds, the result comes from Behaviour, so a refused factor
  // reaches the caller.
  return Behaviour().SetZoom(*FPage, zoomFactor);
}

HRESULT TController::add_ZoomFactorChanged(IUnknown*, EventRegistrationToken*) {
  return Unsupported(L"add_ZoomFactorChanged");
}
HRESULT TController::remove_ZoomFactorChanged(EventRegistrationToken token) {
  return Unsupported(L"remove_ZoomFactorChanged", std::to_wstring(token.value));
}
HRESULT TController::SetBoundsAndZoomFactor(RECT bounds, double zoomFactor) {
  return Unsupported(L"SetBoundsAndZoomFactor", JoinArgs({ArgRect(bounds), ArgDouble(zoomFactor)}));
}
HRESULT TController::MoveFocus(INT32 reason) {
  if (HRESULT hr = Enter(L"MoveFocus", std::to_wstring(reason)); FAILED(hr)) return hr;
  Behaviour().MoveFocus(*FPage, reason);
  return S_OK;
}

// --- the controller's event handlers -------------------------------------------------------

HRESULT TController::AddHandler(int32_t kind, const wchar_t* name, IUnknown* handler, EventRegistrationToken* token) {
  if (HRESULT hr = Enter(name); FAILED(hr)) return hr;
  // The handler is stored as the bare IUnknown given, and it is cast to the event's handler
  // interface only when the event is delivered.
  return FHandlers.Add(kind, handler, token);
}

HRESULT TController::RemoveHandler(int32_t kind, const wchar_t* name, EventRegistrationToken token) {
  if (HRESULT hr = Enter(name, std::to_wstring(token.value)); FAILED(hr)) return hr;
  FHandlers.Remove(kind, token);
  return S_OK;
}

void TController::DropControllerHandlers() { FHandlers.Drop(); }

BOOL TController::DeliverControllerEvent(int32_t event, const TControllerEventData& data) {
  auto self = TRef<TController>::Share(this);  // a handler may release the last outside reference
  // Handlers are called from a copy of the list, so a handler that adds or removes registrations
  // does not disturb the loop.
  const std::vector<THandlerList::TRegistration> targets = FHandlers.Snapshot(event);
  const int32_t n = FPage->Number;
  TRef<TMoveFocusRequestedArgs> moveArgs;
  TRef<TAcceleratorKeyArgs> keyArgs;
  // One arguments object per delivery is shared by every handler, so whatever Handled value any
  // handler sets is what gets returned.
  if (event == engineControllerMoveFocusRequested)
    moveArgs = TRef<TMoveFocusRequestedArgs>::Adopt(new TMoveFocusRequestedArgs(n, data));
  if (event == engineControllerAcceleratorKeyPressed)
    keyArgs = TRef<TAcceleratorKeyArgs>::Adopt(new TAcceleratorKeyArgs(n, data));
  for (const THandlerList::TRegistration& r : targets) {
    // A handler that an earlier handler in this same delivery removed is skipped, as is every
    // handler once the page has closed.
    if (FPage->Closed || !FHandlers.IsRegistered(r.Token)) continue;
    IUnknown* h = r.Handler.Get();
    switch (event) {
      case engineControllerMoveFocusRequested:
        static_cast<engine_abi::ICoreWebView2MoveFocusRequestedEventHandler*>(h)->Invoke(this, moveArgs.Get());
        break;
      case engineControllerGotFocus:
      case engineControllerLostFocus:
        // Focus events carry no arguments object.
        static_cast<engine_abi::ICoreWebView2FocusChangedEventHandler*>(h)->Invoke(this, nullptr);
        break;
      case engineControllerAcceleratorKeyPressed:
        static_cast<engine_abi::ICoreWebView2AcceleratorKeyPressedEventHandler*>(h)->Invoke(this, keyArgs.Get());
        break;
      default: break;
    }
  }
  if (moveArgs) return moveArgs->Handled();
  if (keyArgs) return keyArgs->Handled();
  // GotFocus and LostFocus have nothing to mark as handled, so the result is FALSE.
  return FALSE;
}

HRESULT TController::add_MoveFocusRequested(IUnknown* handler, EventRegistrationToken* token) {
  return AddHandler(engineControllerMoveFocusRequested, L"add_MoveFocusRequested", handler, token);
}
HRESULT TController::remove_MoveFocusRequested(EventRegistrationToken token) {
  return RemoveHandler(engineControllerMoveFocusRequested, L"remove_MoveFocusRequested", token);
}
HRESULT TController::add_GotFocus(IUnknown* handler, EventRegistrationToken* token) {
  return AddHandler(engineControllerGotFocus, L"add_GotFocus", handler, token);
}
HRESULT TController::remove_GotFocus(EventRegistrationToken token) {
  return RemoveHandler(engineControllerGotFocus, L"remove_GotFocus", token);
}
HRESULT TController::add_LostFocus(IUnknown* handler, EventRegistrationToken* token) {
  return AddHandler(engineControllerLostFocus, L"add_LostFocus", handler, token);
}
HRESULT TController::remove_LostFocus(EventRegistrationToken token) {
  return RemoveHandler(engineControllerLostFocus, L"remove_LostFocus", token);
}
HRESULT TController::add_AcceleratorKeyPressed(IUnknown* handler, EventRegistrationToken* token) {
  return AddHandler(engineControllerAcceleratorKeyPressed, L"add_AcceleratorKeyPressed", handler, token);
}
HRESULT TController::remove_AcceleratorKeyPressed(EventRegistrationToken token) {
  return RemoveHandler(engineControllerAcceleratorKeyPressed, L"remove_AcceleratorKeyPressed", token);
}

HRESULT TController::get_ParentWindow(HWND* parentWindow) {
  if (HRESULT hr = Enter(L"get_ParentWindow"); FAILED(hr)) return hr;
  if (!parentWindow) return E_POINTER;
  *parentWindow = FPage->Parent;
  return S_OK;
}

HRESULT TController::put_ParentWindow(HWND parentWindow) {
  if (HRESULT hr = Enter(L"put_ParentWindow", ArgHandle(parentWindow)); FAILED(hr)) return hr;
  Behaviour().SetParentWindow(*FPage, parentWindow);
  return S_OK;
}

// The call is only recorded; the position change has no effect on the page.
HRESULT TController::NotifyParentWindowPositionChanged() { return Enter(L"NotifyParentWindowPositionChanged"); }

HRESULT TController::Close() {
  if (HRESULT hr = Enter(L"Close"); FAILED(hr)) return hr;
  Behaviour().ClosePage(*FPage);
  return S_OK;
}

HRESULT TController::get_CoreWebView2(engine_abi::ICoreWebView2** coreWebView2) {
  // The out pointer is cleared first, so every failure below leaves it null.
  if (coreWebView2) *coreWebView2 = nullptr;
  if (HRESULT hr = Enter(L"get_CoreWebView2"); FAILED(hr)) return hr;
  // Behaviour may be set to fail this step, and that failure is returned as it is.
  if (HRESULT hr = Behaviour().Failure(engineStepGetWebview); FAILED(hr)) return hr;
  if (!coreWebView2) return E_POINTER;
  // The reference added here belongs to the caller, following the [out] pointer convention.
  FWebview->AddRef();
  *coreWebView2 = FWebview.Get();
  return S_OK;
}

}  // namespace engine
