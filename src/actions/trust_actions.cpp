// Action 31: the origins whose documents a Rectangle's browser trusts. The list lives in the
// browser host and takes effect at once, ready or not: the checks are the plug-in's own.
#include "actions/action_handlers.h"
#include "actions/browser_lookup.h"
#include "browser/tamrel_edge_browser.h"
#include "support/diagnostic_log.h"

TActionResult TrustOrigins(const std::wstring& name, const std::wstring& origins) {
  return WithBrowserHost(name, [&](TTamrelEdgeBrowser& host) {
    // A wrong entry keeps the list as it was.
    const std::wstring failure = host.Trust().SetList(origins);
    if (!failure.empty()) return Failed(failure);
    WriteLog(L"Trusted origins of Rectangle \"" + host.RectangleName() + L"\": " + host.Trust().Describe());
    return Done();
  });
}
