// What WebView2 reports for script results and failed navigations, from the protocol's terms.
#include <cstring>

#include "chromium_core.h"

namespace chromium {

// Exact names are looked up first, so a listed certificate error keeps its own status. Any other
// name starting with "net::ERR_CERT", such as "net::ERR_CERT_AUTHORITY_INVALID", falls to 5.
// Everything else, including the empty text, gets 0.
int32_t WebErrorStatusOf(const std::string& errorText) {
  struct TEntry {
    const char* Error;
    int32_t Status;
  };
  // COREWEBVIEW2_WEB_ERROR_STATUS values.
  static const TEntry kTable[] = {
      {"net::ERR_CERT_COMMON_NAME_INVALID", 1}, {"net::ERR_CERT_DATE_INVALID", 2},
      {"net::ERR_BAD_SSL_CLIENT_AUTH_CERT", 3}, {"net::ERR_CERT_REVOKED", 4},
      {"net::ERR_ADDRESS_UNREACHABLE", 6},      {"net::ERR_TIMED_OUT", 7},
      {"net::ERR_CONNECTION_TIMED_OUT", 7},     {"net::ERR_INVALID_RESPONSE", 8},
      {"net::ERR_EMPTY_RESPONSE", 8},           {"net::ERR_INVALID_HTTP_RESPONSE", 8},
      {"net::ERR_CONNECTION_ABORTED", 9},       {"net::ERR_CONNECTION_CLOSED", 9},
      {"net::ERR_CONNECTION_RESET", 10},        {"net::ERR_INTERNET_DISCONNECTED", 11},
      {"net::ERR_NETWORK_CHANGED", 11},         {"net::ERR_CONNECTION_REFUSED", 12},
      {"net::ERR_CONNECTION_FAILED", 12},       {"net::ERR_NAME_NOT_RESOLVED", 13},
      {"net::ERR_NAME_RESOLUTION_FAILED", 13},  {"net::ERR_ABORTED", 14},
      {"net::ERR_TOO_MANY_REDIRECTS", 15},      {"net::ERR_UNSAFE_REDIRECT", 15},
  };
  for (const TEntry& e : kTable)
    if (errorText == e.Error) return e.Status;
  if (errorText.compare(0, 13, "net::ERR_CERT") == 0) return 5;  // CERTIFICATE_IS_INVALID
  return 0;                                                      // UNKNOWN
}

// Turns a protocol remote object into the JSON text of its value. Values JSON cannot hold become
// "null", and -0 becomes "0". An empty result tells the caller that the value is an object or
// function still to be serialised in the page.
std::string ScriptResultJson(const TJson& remote) {
  const std::string type = Text(remote, "type");
  if (type == "undefined" || type == "symbol" || type == "bigint") return "null";
  if (type == "string") return JsonText(Text(remote, "value"));
  if (type == "boolean") return Flag(remote, "value") ? "true" : "false";
  if (type == "number") {
    if (Has(remote, "unserializableValue"))  // NaN, Infinity, -Infinity, -0
      return Text(remote, "unserializableValue") == "-0" ? "0" : "null";
    return Member(remote, "value").is_number() ? JsonText(Member(remote, "value")) : "null";
  }
  // A JavaScript null arrives as type "object" with subtype "null".
  if (type == "object" && Text(remote, "subtype") == "null") return "null";
  return std::string();  // an object or function: serialised in the page
}

}  // namespace chromium
