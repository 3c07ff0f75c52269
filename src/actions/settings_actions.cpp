// Action 32: the browser's own switches. The text is read before the Rectangle is looked up;
// the switches wait in the browser host until its browser is ready.
#include "actions/action_handlers.h"
#include "actions/browser_lookup.h"
#include "browser/browser_settings.h"
#include "browser/tamrel_edge_browser.h"
#include "support/diagnostic_log.h"

TActionResult SetBrowserSwitches(const std::wstring& name, const std::wstring& settings) {
  TBrowserSwitches list;
  std::wstring failure;
  if (!ParseBrowserSettings(settings, list, failure)) return Failed(failure);
  return WithBrowserHost(name, [&](TTamrelEdgeBrowser& host) {
    const bool ready = host.IsReady();
    const std::wstring refused = host.ApplySwitches(list);
    if (!refused.empty()) return Failed(refused);
    WriteLog(L"Settings of Rectangle \"" + host.RectangleName() + (ready ? L"\" set: " : L"\" kept until ready: ") +
             settings);
    return Done();
  });
}
