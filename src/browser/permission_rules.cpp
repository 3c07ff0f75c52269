/*
 * Parses, stores and applies the permission rules. Parse reads "kind=state" entries into a fresh
 * TPermissionRules and copies it over this one only when every entry is valid. Decide picks a
 * state per kind and falls back to the * rule, and Describe prints the rules back. TPermissionLog
 * remembers which kind and origin pairs were logged, up to kPermissionLogEntries.
 */
#include "browser/permission_rules.h"
#include "support/text.h"

namespace {
// By COREWEBVIEW2_PERMISSION_KIND; the first, UNKNOWN_PERMISSION, takes no rule of its own.
const wchar_t* const kKindNames[kPermissionKindCount] = {
    L"unknown",         L"microphone",   L"camera",        L"geolocation",
    L"notifications",   L"othersensors", L"clipboardread", L"multipleautomaticdownloads",
    L"filereadwrite",   L"autoplay",     L"localfonts",    L"midisysex",
    L"windowmanagement"};
const wchar_t kKnownKinds[] =
    L"Known permissions: microphone, camera, geolocation, notifications, othersensors, clipboardread, "
    L"multipleautomaticdownloads, filereadwrite, autoplay, localfonts, midisysex, windowmanagement, and * for "
    L"every other";
// Index by COREWEBVIEW2_PERMISSION_STATE (ask keeps the runtime's prompt: DEFAULT).
const wchar_t* const kStateWords[] = {L"ask", L"allow", L"deny"};

// The index is the WebView2 permission state (ask 0, allow 1, deny 2), matched without regard to
// ASCII letter case; any other word, the empty one included, gives -1.
int StateOfWord(const std::wstring& word) {
  for (int i = 0; i < 3; ++i)
    if (SameTextAscii(word, kStateWords[i])) return i;
  return -1;
}
}  // namespace

std::wstring PermissionKindName(COREWEBVIEW2_PERMISSION_KIND kind) {
  return kind > 0 && kind < kPermissionKindCount ? kKindNames[kind] : L"unknown";
}

bool TPermissionRules::Parse(const std::wstring& text, std::wstring& failure) {
  TPermissionRules read;
  for (const std::wstring& entry : SplitListEntries(text)) {
    const size_t equals = entry.find(L'=');
    const std::wstring name = entry.substr(0, equals);
    // The search starts at 1 so that "unknown" can never be named by a rule, and a name matching
    // none leaves kind at kPermissionKindCount. For "*", kind stays 1 but the state goes to
    // FOthers.
    int kind = 1;
    if (name != L"*")
      while (kind < kPermissionKindCount && !SameTextAscii(name, kKindNames[kind])) ++kind;
    if (kind == kPermissionKindCount) {
      failure = L"Unknown permission \"" + name + L"\". " + kKnownKinds + L".";
      return false;
    }
    // An entry without "=" gets an empty value, which StateOfWord refuses.
    const std::wstring value = equals == std::wstring::npos ? std::wstring() : entry.substr(equals + 1);
    const int state = StateOfWord(value);
    if (state < 0) {
      failure = L"The permission " + name + L" is allow, deny or ask, not \"" + value + L"\": write " + name +
                L"=allow, " + name + L"=deny or " + name + L"=ask.";
      return false;
    }
    (name == L"*" ? read.FOthers : read.FState[kind]) = static_cast<int8_t>(state);
  }
  *this = read;
  return true;
}

bool TPermissionRules::Empty() const {
  if (FOthers >= 0) return false;
  for (int8_t state : FState)
    if (state >= 0) return false;
  return true;
}

int TPermissionRules::Decide(COREWEBVIEW2_PERMISSION_KIND kind) const {
  // Kind 0 and any out-of-range kind go straight to FOthers.
  if (kind > 0 && kind < kPermissionKindCount && FState[kind] >= 0) return FState[kind];
  return FOthers;
}

std::wstring TPermissionRules::Describe() const {
  std::wstring text;
  auto add = [&](const std::wstring& name, int8_t state) {
    if (state < 0) return;
    if (!text.empty()) text += L", ";
    text += name + L"=" + kStateWords[state];
  };
  for (int kind = 1; kind < kPermissionKindCount; ++kind) add(kKindNames[kind], FState[kind]);
  add(L"*", FOthers);
  return text.empty() ? L"none" : text;
}

bool TPermissionLog::First(COREWEBVIEW2_PERMISSION_KIND kind, const std::wstring& origin) {
  const std::pair<int, std::wstring> key(kind, origin);
  if (FLogged.count(key)) return false;
  // Once the set is full, no new pair is stored, so its decisions stay unlogged; FFull lets
  // JustFull report this exactly once.
  if (FLogged.size() >= kPermissionLogEntries) {
    FFull = true;
    return false;
  }
  FLogged.insert(key);
  return true;
}

bool TPermissionLog::JustFull() {
  if (!FFull || FFullTold) return false;
  FFullTold = true;
  return true;
}
