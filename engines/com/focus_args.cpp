/*
 * Each getter and setter of the two controller-event arguments first records itself with its
 * webview number. It then either reads the test's TControllerEventData, reads or writes the
 * Handled flag, or hands back a fixed value.
 */
#include "focus_args.h"

namespace engine {

HRESULT TMoveFocusRequestedArgs::get_Reason(INT32* reason) {
  // The call is recorded before the pointer check, so a call with a null out-pointer still shows
  // up in the log before it fails with E_POINTER.
  Behaviour().Record(L"get_Reason", L"", FWebview);
  if (!reason) return E_POINTER;
  *reason = FData.MoveFocusReason;
  return S_OK;
}
HRESULT TMoveFocusRequestedArgs::get_Handled(BOOL* value) {
  Behaviour().Record(L"get_Handled", L"", FWebview);
  if (!value) return E_POINTER;
  *value = FHandled;
  return S_OK;
}
HRESULT TMoveFocusRequestedArgs::put_Handled(BOOL value) {
  Behaviour().Record(L"put_Handled", ArgBool(value), FWebview);
  // Any nonzero value is stored as TRUE, so Handled() only ever yields TRUE or FALSE.
  FHandled = value ? TRUE : FALSE;
  return S_OK;
}

HRESULT TAcceleratorKeyArgs::get_KeyEventKind(INT32* kind) {
  Behaviour().Record(L"get_KeyEventKind", L"", FWebview);
  if (!kind) return E_POINTER;
  *kind = FData.KeyEventKind;
  return S_OK;
}
HRESULT TAcceleratorKeyArgs::get_VirtualKey(UINT* virtualKey) {
  Behaviour().Record(L"get_VirtualKey", L"", FWebview);
  if (!virtualKey) return E_POINTER;
  *virtualKey = FData.VirtualKey;
  return S_OK;
}
HRESULT TAcceleratorKeyArgs::get_KeyEventLParam(INT* lParam) {
  // Hands back a fixed 1 whatever the test's data says.
  Behaviour().Record(L"get_KeyEventLParam", L"", FWebview);
  if (!lParam) return E_POINTER;
  *lParam = 1;
  return S_OK;
}
HRESULT TAcceleratorKeyArgs::get_PhysicalKeyStatus(engine_abi::TPhysicalKeyStatus* status) {
  Behaviour().Record(L"get_PhysicalKeyStatus", L"", FWebview);
  // Only the menu-key and was-key-down flags come from the test's data; every other part of the
  // status is fixed.
  if (!status) return E_POINTER;
  *status = engine_abi::TPhysicalKeyStatus{1, 0, FALSE, FData.IsMenuKeyDown, FData.WasKeyDown, FALSE};
  return S_OK;
}
HRESULT TAcceleratorKeyArgs::get_Handled(BOOL* handled) {
  Behaviour().Record(L"get_Handled", L"", FWebview);
  if (!handled) return E_POINTER;
  *handled = FHandled;
  return S_OK;
}
HRESULT TAcceleratorKeyArgs::put_Handled(BOOL handled) {
  Behaviour().Record(L"put_Handled", ArgBool(handled), FWebview);
  FHandled = handled ? TRUE : FALSE;
  return S_OK;
}

}  // namespace engine
