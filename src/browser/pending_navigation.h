#pragma once
// The one navigation a browser host keeps until its WebView accepts navigation: nothing, a URL,
// an HTML text, or a folder served on a virtual host together with the URL to open there. A
// new request replaces whatever was pending, whichever kind either is.
#include <string>
#include <variant>

struct TPendingURL {
  std::wstring Url;
};
struct TPendingHTML {
  std::wstring Html;
};
// Applied in this order on delivery: the mapping of https://<hostName>/ to folder, then url.
struct TPendingServedFolder {
  std::wstring HostName;
  std::wstring Folder;
  std::wstring Url;
};

using TPendingNavigation = std::variant<std::monostate, TPendingURL, TPendingHTML, TPendingServedFolder>;
