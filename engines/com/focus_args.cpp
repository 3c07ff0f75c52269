#include "focus_args.h"

namespace engine {

HRESULT MoveFocusRequestedArgs::get_Reason(INT32* reason) {
  Behaviour().Record(L"get_Reason", L"", webview_);
  if (!reason) return E_POINTER;
  *reason = data_.moveFocusReason;
  return S_OK;
}
HRESULT MoveFocusRequestedArgs::get_Handled(BOOL* value) {
  Behaviour().Record(L"get_Handled", L"", webview_);
  if (!value) return E_POINTER;
  *value = handled_;
  return S_OK;
}
HRESULT MoveFocusRequestedArgs::put_Handled(BOOL value) {
  Behaviour().Record(L"put_Handled", ArgBool(value), webview_);
  handled_ = value ? TRUE : FALSE;
  return S_OK;
}

HRESULT AcceleratorKeyArgs::get_KeyEventKind(INT32* kind) {
  Behaviour().Record(L"get_KeyEventKind", L"", webview_);
  if (!kind) return E_POINTER;
  *kind = data_.keyEventKind;
  return S_OK;
}
HRESULT AcceleratorKeyArgs::get_VirtualKey(UINT* virtualKey) {
  Behaviour().Record(L"get_VirtualKey", L"", webview_);
  if (!virtualKey) return E_POINTER;
  *virtualKey = data_.virtualKey;
  return S_OK;
}
HRESULT AcceleratorKeyArgs::get_KeyEventLParam(INT* lParam) {
  Behaviour().Record(L"get_KeyEventLParam", L"", webview_);
  if (!lParam) return E_POINTER;
  *lParam = 1;
  return S_OK;
}
HRESULT AcceleratorKeyArgs::get_PhysicalKeyStatus(engine_abi::PhysicalKeyStatus* status) {
  Behaviour().Record(L"get_PhysicalKeyStatus", L"", webview_);
  if (!status) return E_POINTER;
  *status = engine_abi::PhysicalKeyStatus{1, 0, FALSE, data_.isMenuKeyDown, data_.wasKeyDown, FALSE};
  return S_OK;
}
HRESULT AcceleratorKeyArgs::get_Handled(BOOL* handled) {
  Behaviour().Record(L"get_Handled", L"", webview_);
  if (!handled) return E_POINTER;
  *handled = handled_;
  return S_OK;
}
HRESULT AcceleratorKeyArgs::put_Handled(BOOL handled) {
  Behaviour().Record(L"put_Handled", ArgBool(handled), webview_);
  handled_ = handled ? TRUE : FALSE;
  return S_OK;
}

}  // namespace engine
