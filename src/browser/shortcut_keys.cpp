/*
 * Turns the author's list of key combinations into TShortcut values and back into text, and reads
 * the modifiers held now. ParseShortcuts splits the text at "," or ";", ParseItem splits each item
 * at "+" into modifiers and one key, and KeyOfName resolves that key from a letter or digit, F1 to
 * F24, or the name table. KeyName and ShortcutText go the other way. One bad item leaves the whole
 * list empty.
 */
#include "browser/shortcut_keys.h"
#include "support/text.h"

namespace {
struct TKeyName {
  const wchar_t* Name;
  UINT VirtualKey;
};
// The first name of a key is the one the host receives.
const TKeyName kKeyNames[] = {
    {L"Escape", VK_ESCAPE}, {L"Esc", VK_ESCAPE},    {L"Enter", VK_RETURN},    {L"Return", VK_RETURN},
    {L"Tab", VK_TAB},       {L"Space", VK_SPACE},   {L"Backspace", VK_BACK},  {L"Delete", VK_DELETE},
    {L"Del", VK_DELETE},    {L"Insert", VK_INSERT}, {L"Ins", VK_INSERT},      {L"Home", VK_HOME},
    {L"End", VK_END},       {L"PageUp", VK_PRIOR},  {L"PgUp", VK_PRIOR},      {L"PageDown", VK_NEXT},
    {L"PgDn", VK_NEXT},     {L"Left", VK_LEFT},     {L"Right", VK_RIGHT},     {L"Up", VK_UP},
    {L"Down", VK_DOWN},     {L"Plus", VK_OEM_PLUS}, {L"Minus", VK_OEM_MINUS},
};

// A lower-case letter gives the same code as its capital, since the VK codes of letters and digits
// are their upper-case characters: "s" and "S" both give 'S'.
bool KeyOfName(const std::wstring& name, UINT& virtualKey) {
  if (name.size() == 1) {
    const wchar_t c = name[0];
    if ((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9')) {
      virtualKey = c;
      return true;
    }
    if (c >= L'a' && c <= L'z') {
      virtualKey = c - L'a' + L'A';
      return true;
    }
  }
  // A lone "F" was already taken as the letter above. "F5" gives VK_F1 + 4, while "F0", "F25" or
  // "Fx" give false at once without trying the name table.
  if (name.size() >= 2 && name.size() <= 3 && (name[0] == L'F' || name[0] == L'f')) {
    int number = 0;
    for (size_t i = 1; i < name.size(); ++i) {
      if (name[i] < L'0' || name[i] > L'9') return false;
      number = number * 10 + (name[i] - L'0');
    }
    if (number < 1 || number > 24) return false;
    virtualKey = VK_F1 + number - 1;
    return true;
  }
  for (const TKeyName& key : kKeyNames) {
    if (SameTextAscii(name, key.Name)) {
      virtualKey = key.VirtualKey;
      return true;
    }
  }
  return false;
}

// The table is searched in order, so an alias such as "Esc" is never returned. A code without a
// name comes out as "Key" and its number, a form KeyOfName does not read back.
std::wstring KeyName(UINT virtualKey) {
  if ((virtualKey >= L'A' && virtualKey <= L'Z') || (virtualKey >= L'0' && virtualKey <= L'9'))
    return std::wstring(1, static_cast<wchar_t>(virtualKey));
  if (virtualKey >= VK_F1 && virtualKey <= VK_F24) return L"F" + DecimalText(virtualKey - VK_F1 + 1);
  for (const TKeyName& key : kKeyNames)
    if (key.VirtualKey == virtualKey) return key.Name;
  return L"Key" + DecimalText(virtualKey);
}

// Every part before a "+" must be Ctrl, Alt or Shift and only the last part names the key. A
// modifier given twice sets the same bit.
bool ParseItem(const std::wstring& item, TShortcut& shortcut) {
  shortcut = TShortcut();
  size_t start = 0;
  for (;;) {
    const size_t plus = item.find(L'+', start);
    // A "+" at the very end is the key itself only as "Plus"; "Ctrl++" names nothing.
    const std::wstring part = Trim(item.substr(start, plus == std::wstring::npos ? std::wstring::npos : plus - start));
    if (plus == std::wstring::npos) return !part.empty() && KeyOfName(part, shortcut.VirtualKey);
    if (SameTextAscii(part, L"Ctrl") || SameTextAscii(part, L"Control")) {
      shortcut.Modifiers |= smCtrl;
    } else if (SameTextAscii(part, L"Alt")) {
      shortcut.Modifiers |= smAlt;
    } else if (SameTextAscii(part, L"Shift")) {
      shortcut.Modifiers |= smShift;
    } else {
      return false;
    }
    start = plus + 1;
  }
}
}  // namespace

std::wstring ShortcutText(const TShortcut& shortcut) {
  std::wstring text;
  if (shortcut.Modifiers & smCtrl) text += L"Ctrl+";
  if (shortcut.Modifiers & smAlt) text += L"Alt+";
  if (shortcut.Modifiers & smShift) text += L"Shift+";
  return text + KeyName(shortcut.VirtualKey);
}

bool ParseShortcuts(const std::wstring& text, std::vector<TShortcut>& shortcuts, std::wstring& badItem) {
  shortcuts.clear();
  size_t start = 0;
  // The bound is inclusive so that an empty text, or a text ending in a separator, still yields
  // one last empty item, which is skipped.
  while (start <= text.size()) {
    size_t end = text.find_first_of(L",;", start);
    if (end == std::wstring::npos) end = text.size();
    const std::wstring item = Trim(text.substr(start, end - start));
    if (!item.empty()) {
      TShortcut shortcut;
      if (!ParseItem(item, shortcut)) {
        badItem = item;
        shortcuts.clear();
        return false;
      }
      shortcuts.push_back(shortcut);
    }
    start = end + 1;
  }
  return true;
}

UINT HeldModifiers() {
  UINT modifiers = 0;
  // GetKeyState is negative while the key is down.
  if (GetKeyState(VK_CONTROL) < 0) modifiers |= smCtrl;
  if (GetKeyState(VK_MENU) < 0) modifiers |= smAlt;
  if (GetKeyState(VK_SHIFT) < 0) modifiers |= smShift;
  return modifiers;
}
