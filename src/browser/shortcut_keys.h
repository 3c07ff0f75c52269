#pragma once
// The key combinations an author lists for zkTamrelShortcuts ("Ctrl+S, F5, Alt+F4, Escape"):
// modifiers Ctrl, Alt and Shift joined by "+" to one key, items separated by "," or ";",
// letter case and blanks around the parts ignored.
#include <windows.h>
#include <string>
#include <vector>

enum TShortcutModifier : UINT { smCtrl = 1, smAlt = 2, smShift = 4 };

struct TShortcut {
  UINT Modifiers = 0;   // TShortcutModifier bits
  UINT VirtualKey = 0;  // VK_ code
};

// The combination as the host receives it: "Ctrl+Alt+Shift+Key" with the key's own name.
std::wstring ShortcutText(const TShortcut& shortcut);
// Parses a list; false with the item that names no key combination in badItem. An empty or
// blank text is an empty list.
bool ParseShortcuts(const std::wstring& text, std::vector<TShortcut>& shortcuts, std::wstring& badItem);
// The modifiers held now (GetKeyState of the thread that reads the key).
UINT HeldModifiers();
