#pragma once
// Whether Navigate may hand a URI to the browser: WebView2 refuses, with E_INVALIDARG, a URI
// it cannot parse, where the protocol's Page.navigate would take anything and fail later.
#include <string>

namespace chromium {

// An absolute URI: a scheme (a letter, then letters, digits, "+", "-" or "."), a colon, no
// control character anywhere; for the schemes with an authority (http, https, ws, wss, ftp,
// file) "//" and, except for file, a host without blanks.
bool IsNavigableUri(const std::wstring& uri);

}  // namespace chromium
