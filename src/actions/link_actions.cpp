// Action 33: where a Rectangle's pages may lead its browser. The words are read before the
// Rectangle is looked up; the rules live in the browser host until zkTamrelDestroy.
#include "actions/action_handlers.h"
#include "actions/browser_lookup.h"
#include "browser/link_rules.h"
#include "browser/tamrel_edge_browser.h"
#include <utility>

TActionResult SetLinks(const std::wstring& name, const std::wstring& sites, const std::wstring& otherLinks,
                       const std::wstring& newWindows) {
  TLinkRules rules;
  std::wstring failure;
  if (!ParseLinkRules(sites, otherLinks, newWindows, rules, failure)) return Failed(failure);
  return WithBrowserHost(name, [&](TTamrelEdgeBrowser& host) {
    host.SetLinkRules(std::move(rules));
    return Done();
  });
}
