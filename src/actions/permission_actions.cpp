// Action 34: the rules for the pages' permission requests. The text is read before the
// Rectangle is looked up; the rules wait in the browser host until its browser is ready.
#include "actions/action_handlers.h"
#include "actions/browser_lookup.h"
#include "browser/permission_rules.h"
#include "browser/tamrel_edge_browser.h"
#include "support/diagnostic_log.h"

TActionResult SetPermissionRules(const std::wstring& name, const std::wstring& rules) {
  TPermissionRules parsed;
  std::wstring failure;
  if (!parsed.Parse(rules, failure)) return Failed(failure);
  return WithBrowserHost(name, [&](TTamrelEdgeBrowser& host) {
    const bool ready = host.IsReady();
    const std::wstring refused = host.SetPermissionRules(parsed);
    if (!refused.empty()) return Failed(refused);
    WriteLog(L"Permissions of Rectangle \"" + host.RectangleName() + (ready ? L"\" set: " : L"\" kept until ready: ") +
             parsed.Describe());
    return Done();
  });
}
