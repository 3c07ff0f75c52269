#pragma once
// The browser's own switches a publication turns on or off (zkTamrelSettings): developer tools,
// the context menu, the browser's shortcut keys, autofill, password saving, the status bar, the
// zoom keys and the page's alert/confirm/prompt dialogs. Each is one setter of
// ICoreWebView2Settings, Settings3 or Settings4.
#include <string>
#include <vector>
#include "webview2/webview2.h"

struct TSwitchSetting {
  int Switch = 0;  // index into BrowserSwitchNames()
  bool On = true;
};

// The names the action takes, in the order the failures list them.
const std::vector<const wchar_t*>& BrowserSwitchNames();

// Reads "devtools=off, dialogs=on" (entries separated by commas, semicolons or blanks; names
// and on/off in any letter case; a later entry for a name wins). False with the reason in
// failure for an unknown name, a missing or wrong value, or no entry at all.
bool ParseBrowserSettings(const std::wstring& text, std::vector<TSwitchSetting>& settings, std::wstring& failure);

// Puts later entries over earlier ones of the same switch.
void MergeBrowserSettings(std::vector<TSwitchSetting>& into, const std::vector<TSwitchSetting>& later);

// Calls the setter of each switch. Every switch the runtime can take is set; the result names
// the ones it could not (an interface it lacks, or a refused call), or is empty.
std::wstring ApplyBrowserSettings(ICoreWebView2Settings* settings, const std::vector<TSwitchSetting>& list);
