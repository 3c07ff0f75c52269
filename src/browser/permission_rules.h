#pragma once
// What a publication decides about its pages' permission requests (zkTamrelPermissions):
// "camera=allow, microphone=deny, geolocation=ask, *=deny" over WebView2's permission kinds.
// allow and deny decide the request; ask leaves it to the runtime's own prompt; a kind without
// a rule follows "*", and without "*" the runtime decides as if there were no rules.
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include "webview2/webview2_permissions.h"

// Named kinds: COREWEBVIEW2_PERMISSION_KIND 1 (microphone) to 12 (windowmanagement).
constexpr int kPermissionKindCount = 13;

// The name a rule gives a kind ("camera"); "unknown" for a kind without a name of its own.
std::wstring PermissionKindName(COREWEBVIEW2_PERMISSION_KIND kind);

class TPermissionRules {
 public:
  // Reads the rules (entries separated by commas, semicolons or blanks; names and words in any
  // letter case; a later entry for a kind wins). Empty text is no rule at all. False, with the
  // reason in failure, for an unknown name or a value other than allow, deny or ask.
  bool Parse(const std::wstring& text, std::wstring& failure);
  bool Empty() const;
  // The state to put for a request of kind, or -1 when no rule covers it (the request is left
  // as it is). ask gives COREWEBVIEW2_PERMISSION_STATE_DEFAULT.
  int Decide(COREWEBVIEW2_PERMISSION_KIND kind) const;
  // The rules as the log shows them: "camera=allow, *=deny" ("none" without rules).
  std::wstring Describe() const;

 private:
  int8_t FState[kPermissionKindCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int8_t FOthers = -1;  // "*"
};

// The decisions already logged, one line per kind and origin; at most kPermissionLogEntries, after
// which one last line says that no more are logged.
constexpr size_t kPermissionLogEntries = 200;
class TPermissionLog {
 public:
  // True when the decision on kind for origin is to be logged now (the first time).
  bool First(COREWEBVIEW2_PERMISSION_KIND kind, const std::wstring& origin);
  // True exactly once: when the first decision past the bound came.
  bool JustFull();

 private:
  std::set<std::pair<int, std::wstring>> FLogged;
  bool FFull = false;
  bool FFullTold = false;
};
