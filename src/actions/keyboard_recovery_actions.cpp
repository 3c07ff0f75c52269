// Actions 29 and 30: the shortcuts a browser takes from its page, and its recovery after a
// crash. Both only store the setting in the browser host; its handlers act on it.
#include <vector>
#include "actions/action_handlers.h"
#include "actions/action_words.h"
#include "actions/browser_lookup.h"
#include "browser/shortcut_keys.h"
#include "browser/tamrel_edge_browser.h"
#include "support/diagnostic_log.h"
#include "support/text.h"

TActionResult ConfigureShortcuts(const std::wstring& name, const std::wstring& keys, const std::wstring& variable,
                                 const std::wstring& script) {
  return WithBrowserHost(name, [&](TTamrelEdgeBrowser& host) {
    std::vector<TShortcut> shortcuts;
    std::wstring bad;
    // Checked before anything is stored: a refused list keeps the earlier one.
    if (!ParseShortcuts(keys, shortcuts, bad))
      return Failed(L"Unknown key combination: \"" + bad + L"\" (use e.g. Ctrl+S, Alt+F4, Shift+F5, Escape).");
    std::wstring listed;
    for (const TShortcut& shortcut : shortcuts) listed += (listed.empty() ? L"" : L", ") + ShortcutText(shortcut);
    host.SetShortcuts(std::move(shortcuts), Trim(variable), script);
    WriteLog(L"Shortcuts configured for Rectangle \"" + name + L"\": " + (listed.empty() ? L"(none)" : listed));
    return Done();
  });
}

TActionResult ConfigureRecovery(const std::wstring& name, const std::wstring& setting) {
  return WithBrowserHost(name, [&](TTamrelEdgeBrowser& host) {
    const std::wstring word = Trim(setting);
    if (!SameTextAscii(word, kRecoveryOn) && !SameTextAscii(word, kRecoveryOff))
      return Failed(L"Unsupported recovery setting: \"" + word + L"\" (use on or off).");
    const bool on = SameTextAscii(word, kRecoveryOn);
    host.SetRecoveryEnabled(on);
    WriteLog(L"Crash recovery for Rectangle \"" + name + L"\": " + (on ? L"on" : L"off"));
    return Done();
  });
}
