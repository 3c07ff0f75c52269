#pragma once
// Where a browser's pages may lead it (zkTamrelLinks): the sites a page may navigate the
// browser to (the pattern syntax of the trust list; none: anywhere), what becomes of a
// navigation elsewhere, and what a page's request for a new window does.
#include <string>
#include <vector>

// A navigation to a site that is not allowed: cancelled, or cancelled and opened in the user's
// default browser.
enum class TOtherLinks { Block, Browser };
// A new window: WebView2's own popup (the runtime's default), the URL in this browser, in the
// user's default browser, or nothing.
enum class TNewWindows { Window, Same, Browser, Block };

struct TLinkRules {
  std::vector<std::wstring> Allowed;  // origin patterns; empty: anywhere
  TOtherLinks Other = TOtherLinks::Block;
  TNewWindows NewWindows = TNewWindows::Window;

  // Whether a page may take the browser to url (its origin as OriginOfURL gives it). A blank
  // page is always allowed: it holds nothing but what its opener puts there.
  bool Allows(const std::wstring& url) const;
  // The rules as the log shows them.
  std::wstring Describe() const;
};

// Reads the action's three texts (words in any letter case; an empty word takes the default,
// block and window). False with the reason in failure for a wrong site or word.
bool ParseLinkRules(const std::wstring& sites, const std::wstring& other, const std::wstring& newWindows,
                    TLinkRules& rules, std::wstring& failure);
