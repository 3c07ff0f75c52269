// A key pressed while a page has the focus, as WebView2 hands it on: an accelerator key (one
// pressed with Ctrl or Alt, or one that types no character: function keys, Escape, arrows)
// reaches the controller's AcceleratorKeyPressed first, with the modifiers held in the
// thread's key state as real input would hold them; only a key left unhandled reaches the
// page, through the DevTools Input domain.
#include <string>

#include "chromium_control.h"
#include "chromium_core.h"
#include "json_access.h"

namespace chromium {
namespace {

bool TypesCharacter(UINT virtualKey) {
  return (virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9') ||
         virtualKey == VK_SPACE || (virtualKey >= VK_OEM_1 && virtualKey <= VK_OEM_3) ||
         (virtualKey >= VK_OEM_4 && virtualKey <= VK_OEM_7);
}

// The DOM's key and code of a virtual key (the keys the tests press).
void KeyNames(UINT virtualKey, bool shift, std::string& key, std::string& code) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    key = std::string(1, static_cast<char>(shift ? virtualKey : virtualKey - 'A' + 'a'));
    code = std::string("Key") + static_cast<char>(virtualKey);
  } else if (virtualKey >= '0' && virtualKey <= '9') {
    key = std::string(1, static_cast<char>(virtualKey));
    code = std::string("Digit") + static_cast<char>(virtualKey);
  } else if (virtualKey >= VK_F1 && virtualKey <= VK_F24) {
    key = code = "F" + std::to_string(virtualKey - VK_F1 + 1);
  } else if (virtualKey == VK_ESCAPE) {
    key = code = "Escape";
  } else if (virtualKey == VK_RETURN) {
    key = code = "Enter";
  } else if (virtualKey == VK_TAB) {
    key = code = "Tab";
  } else {
    key = code = "Unidentified";
  }
}

}  // namespace

HRESULT TChromiumCore::PressKey(HWND window, UINT virtualKey, UINT modifiers) {
  TState found;
  for (const auto& entry : FPages) {
    const HWND parent = entry.second->Page->Parent;
    if (parent == window || IsChild(window, parent)) {
      found = entry.second;
      break;
    }
  }
  if (!found || found->Page->Closed) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  const bool ctrl = modifiers & chromiumKeyCtrl, alt = modifiers & chromiumKeyAlt, shift = modifiers & chromiumKeyShift;
  const TState hold = found;  // the handler may destroy the browser host and its page
  bool handled = false;
  if ((ctrl || alt || !TypesCharacter(virtualKey)) && found->Page->ControllerSink) {
    BYTE saved[256] = {};
    GetKeyboardState(saved);
    BYTE held[256] = {};
    if (ctrl) held[VK_CONTROL] = 0x80;
    if (alt) held[VK_MENU] = 0x80;
    if (shift) held[VK_SHIFT] = 0x80;
    held[virtualKey & 0xFF] = 0x80;
    SetKeyboardState(held);
    engine::TControllerEventData data;
    data.KeyEventKind = alt || virtualKey == VK_F10 ? 2 : 0;  // SYSTEM_KEY_DOWN : KEY_DOWN
    data.VirtualKey = virtualKey;
    data.IsMenuKeyDown = alt ? TRUE : FALSE;
    handled = found->Page->ControllerSink->DeliverControllerEvent(engineControllerAcceleratorKeyPressed, data);
    SetKeyboardState(saved);
  }
  if (handled || hold->Page->Closed) return S_FALSE;
  std::string key, code;
  KeyNames(virtualKey, shift, key, code);
  const int mask = (alt ? 1 : 0) | (ctrl ? 2 : 0) | (shift ? 8 : 0);
  TJson down{
      {"type", "rawKeyDown"}, {"modifiers", mask}, {"windowsVirtualKeyCode", virtualKey}, {"key", key}, {"code", code}};
  hold->Send("Input.dispatchKeyEvent", down);
  if (!ctrl && !alt && key.size() == 1)
    hold->Send("Input.dispatchKeyEvent", TJson{{"type", "char"}, {"modifiers", mask}, {"text", key}, {"key", key}});
  down["type"] = "keyUp";
  hold->Send("Input.dispatchKeyEvent", down);
  return S_OK;
}

}  // namespace chromium

extern "C" HRESULT __cdecl ChromiumEngine_PressKey(HWND window, UINT virtualKey, UINT modifiers) {
  try {
    return chromium::TChromiumCore::Instance().PressKey(window, virtualKey, modifiers);
  } catch (...) {
    return E_FAIL;
  }
}
