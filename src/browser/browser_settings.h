#pragma once
// The browser's own switches a publication turns on or off (zkTamrelSettings): developer tools,
// the context menu, the browser's shortcut keys, autofill, password saving, the status bar, the
// zoom keys and the page's alert/confirm/prompt dialogs. Each is one setter of
// ICoreWebView2Settings, Settings3 or Settings4.
#include <cstdint>
#include <string>
#include "webview2/webview2.h"

constexpr int kBrowserSwitchCount = 8;

// What was asked of each switch: -1 nothing, 0 off, 1 on.
struct TBrowserSwitches {
  int8_t State[kBrowserSwitchCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
  bool Empty() const;
  // Puts what later asks over what is kept.
  void Merge(const TBrowserSwitches& later);
};

// Reads "devtools=off, dialogs=on" (entries separated by commas, semicolons or blanks; names
// and on/off in any letter case; a later entry for a name wins). False with the reason in
// failure for an unknown name, a missing or wrong value, or no entry at all.
bool ParseBrowserSettings(const std::wstring& text, TBrowserSwitches& switches, std::wstring& failure);

// Calls the setter of each switch asked for. Every switch the runtime can take is set; the
// result names the ones it could not (an interface it lacks, or a refused call), or is empty.
std::wstring ApplyBrowserSettings(ICoreWebView2Settings* settings, const TBrowserSwitches& switches);
