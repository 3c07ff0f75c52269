/*
 * Turns URLs into browser-style origins and reads the trust-list entries they are checked against.
 * OriginOfURL handles file, data, about and blob URLs itself and passes the rest to
 * AuthorityOrigin, which lowers the text, checks the scheme, skips the slashes, drops any user
 * part and a default port. OriginPatternOf uses the same parser with a leading "*." allowed, and
 * requires that nothing but one "/" follow the authority. TTrustedOrigins keeps the loaded origins
 * from AddLoaded and the patterns from SetList; while the patterns are empty, Trusts and Describe
 * use the loaded origins instead.
 */
#include "browser/trusted_origins.h"
#include <algorithm>
#include "support/text.h"

namespace {
const wchar_t kBlankOrigin[] = L"about:blank";
const wchar_t kFileOrigin[] = L"file";
const wchar_t kAnyOrigin[] = L"*";

// Only ASCII capitals change, so non-ASCII host text keeps its case and is compared as it stands.
void LowerInPlace(std::wstring& text) {
  for (wchar_t& c : text)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + 32);
}

// Lower case only: every caller has lowered its text first.
bool IsLetterOrDigit(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9'); }

// The default port of the schemes a browser reads with a host ("special" schemes).
const wchar_t* DefaultPort(const std::wstring& scheme) {
  if (scheme == L"http" || scheme == L"ws") return L"80";
  if (scheme == L"https" || scheme == L"wss") return L"443";
  if (scheme == L"ftp") return L"21";
  return nullptr;
}

// "scheme://host[:port]" of a URL in lower case without the default port; empty when the URL
// has no authority. wildcard lets the host begin with "*."; pathless tells whether nothing but
// a "/" follows the authority.
std::wstring AuthorityOrigin(std::wstring url, bool wildcard, bool& pathless) {
  LowerInPlace(url);
  const size_t colon = url.find(L':');
  // A scheme must begin with a letter; an empty scheme such as ":x" or text without a colon has no
  // origin.
  if (colon == std::wstring::npos || colon == 0 || url[0] < L'a' || url[0] > L'z') return std::wstring();
  for (size_t i = 1; i < colon; ++i)
    if (!IsLetterOrDigit(url[i]) && url[i] != L'+' && url[i] != L'-' && url[i] != L'.') return std::wstring();
  const std::wstring scheme = url.substr(0, colon);
  const wchar_t* defaultPort = DefaultPort(scheme);
  size_t at = colon + 1;
  // A browser reads any run of slashes (and backslashes) after a special scheme as "//".
  if (defaultPort) {
    while (at < url.size() && (url[at] == L'/' || url[at] == L'\\')) ++at;
  } else if (url.compare(at, 2, L"//") == 0) {
    at += 2;
  } else {
    return std::wstring();
  }
  // End of the authority: the first path, query or fragment mark, or the end of the text.
  // Backslashes end it only for special schemes.
  const size_t end = std::min(url.find_first_of(defaultPort ? L"/\\?#" : L"/?#", at), url.size());
  pathless = end == url.size() || (end + 1 == url.size() && url[end] == L'/');
  const size_t user = url.rfind(L'@', end);
  const size_t host = user != std::wstring::npos && user >= at ? user + 1 : at;
  size_t hostEnd = host;
  // A bracketed IPv6 host is taken whole up to its "]"; a missing or late "]" gives no origin.
  if (host < end && url[host] == L'[') {
    hostEnd = url.find(L']', host);
    if (hostEnd >= end) return std::wstring();
    ++hostEnd;
  } else {
    for (; hostEnd < end && url[hostEnd] != L':'; ++hostEnd) {
      const wchar_t c = url[hostEnd];
      // A "*" is accepted only as the host's first character followed by ".", and only when
      // parsing trust entries.
      const bool star = wildcard && c == L'*' && hostEnd == host && hostEnd + 1 < end && url[hostEnd + 1] == L'.';
      if (!star && !IsLetterOrDigit(c) && c != L'-' && c != L'.' && c != L'_' && c != L'%') return std::wstring();
    }
  }
  if (hostEnd == host) return std::wstring();
  std::wstring origin = scheme + L"://" + url.substr(host, hostEnd - host);
  if (hostEnd < end) {
    // A colon plus at most five digits: longer text cannot be a port.
    if (url[hostEnd] != L':' || end - hostEnd > 6) return std::wstring();
    unsigned port = 0;
    for (size_t i = hostEnd + 1; i < end; ++i) {
      if (url[i] < L'0' || url[i] > L'9') return std::wstring();
      port = port * 10 + static_cast<unsigned>(url[i] - L'0');
    }
    if (port > 65535) return std::wstring();
    const std::wstring digits = UnsignedText(port);
    if (end > hostEnd + 1 && !(defaultPort && digits == defaultPort)) origin += L":" + digits;
  }
  return origin;
}

// Requires at least one character before the colon's index and compares the scheme through
// SameTextAscii, so "FILE:x" counts as file.
bool HasScheme(const std::wstring& text, const wchar_t* scheme) {
  const size_t length = wcslen(scheme);
  return text.size() > length && text[length] == L':' && SameTextAscii(text.substr(0, length), scheme);
}

bool IsDataOrigin(const std::wstring& origin) { return HasScheme(origin, L"data"); }
}  // namespace

std::wstring OriginOfURL(const std::wstring& url) {
  const std::wstring text = Trim(url);
  if (HasScheme(text, kFileOrigin)) return kFileOrigin;
  // Each data: document has an origin of its own, which no other document shares: the URL
  // itself stands for it (its text is the whole document).
  if (IsDataOrigin(text)) return text;
  if (HasScheme(text, L"about")) {
    // Six characters skip "about:"; the page name stops at "?" or "#", so "about:Blank#top" is the
    // blank page.
    std::wstring page = text.substr(6, text.find_first_of(L"?#") - 6);
    LowerInPlace(page);
    return page == L"blank" ? kBlankOrigin : std::wstring();
  }
  bool pathless = false;
  return AuthorityOrigin(HasScheme(text, L"blob") ? text.substr(5) : text, false, pathless);
}

std::wstring OriginPatternOf(const std::wstring& entry, std::wstring& failure) {
  std::wstring lower = entry;
  LowerInPlace(lower);
  // Whole-entry keywords are kept as they are, in lower case.
  if (lower == kAnyOrigin || lower == kFileOrigin || lower == kBlankOrigin) return lower;
  if (HasScheme(lower, kFileOrigin)) return kFileOrigin;
  if (StartsWith(lower, L"*.")) lower = L"https://" + lower;
  const wchar_t help[] =
      L" Write scheme://host[:port] (https://example.com), *.example.com for its subdomains, file for local files, "
      L"or * for every origin.";
  if (lower.find(L"://") == std::wstring::npos) {
    failure = L"\"" + entry + L"\" is no origin: name its scheme, as in https://" + lower + L"." + help;
    return std::wstring();
  }
  bool pathless = false;
  std::wstring pattern = AuthorityOrigin(lower, true, pathless);
  if (pattern.empty() || !pathless) failure = L"\"" + entry + L"\" is no origin." + help;
  return pathless ? pattern : std::wstring();
}

bool PatternMatches(const std::wstring& pattern, const std::wstring& origin) {
  // "*" trusts everything, the empty (unknown) origin included; no other pattern matches the empty
  // origin.
  if (pattern == kAnyOrigin) return true;
  if (origin.empty()) return false;
  if (pattern == origin) return true;
  // "scheme://*.domain[:port]": the same scheme, then a host that ends in ".domain" and the port.
  const size_t star = pattern.find(L"://*.");
  if (star == std::wstring::npos) return false;
  const size_t prefix = star + 3, suffix = pattern.size() - prefix - 1;
  return origin.size() > prefix + suffix && origin.compare(0, prefix, pattern, 0, prefix) == 0 &&
         origin.compare(origin.size() - suffix, suffix, pattern, prefix + 1, suffix) == 0;
}

void TTrustedOrigins::AddLoaded(const std::wstring& url) {
  const std::wstring origin = OriginOfURL(url);
  // Unknown origins are not added, and each origin is kept once.
  if (origin.empty() || std::find(FLoaded.begin(), FLoaded.end(), origin) != FLoaded.end()) return;
  FLoaded.push_back(origin);
}

std::wstring ParseOriginPatterns(const std::wstring& text, std::vector<std::wstring>& patterns) {
  // Entries are read into a separate list, so a wrong entry leaves patterns as they were.
  std::vector<std::wstring> read;
  for (const std::wstring& entry : SplitListEntries(text)) {
    std::wstring failure;
    read.push_back(OriginPatternOf(entry, failure));
    if (read.back().empty()) return failure;
  }
  // Text with no entries leaves patterns empty, which Trusts reads as "no list given".
  patterns = std::move(read);
  return std::wstring();
}

bool AnyPatternMatches(const std::vector<std::wstring>& patterns, const std::wstring& origin) {
  for (const std::wstring& pattern : patterns)
    if (PatternMatches(pattern, origin)) return true;
  return false;
}

std::wstring TTrustedOrigins::SetList(const std::wstring& text) { return ParseOriginPatterns(text, FPatterns); }

bool TTrustedOrigins::Trusts(const std::wstring& origin) const {
  // Checked first, so a blank page is trusted under any list.
  if (origin == kBlankOrigin) return true;
  if (FPatterns.empty()) return !origin.empty() && std::find(FLoaded.begin(), FLoaded.end(), origin) != FLoaded.end();
  return AnyPatternMatches(FPatterns, origin);
}

std::wstring TTrustedOrigins::Describe() const {
  // The loaded origins are shown while no list is given.
  const std::vector<std::wstring>& shown = FPatterns.empty() ? FLoaded : FPatterns;
  std::wstring text;
  for (const std::wstring& entry : shown) text += (text.empty() ? L"" : L", ") + entry;
  return FPatterns.empty() ? L"what the publication loaded (" + text + L")" : text;
}

std::wstring OriginForText(const std::wstring& origin) {
  if (origin.empty()) return L"an unknown origin";
  return IsDataOrigin(origin) ? L"a data: URL not loaded through the plug-in" : origin;
}

// No narrower entry can trust an unknown or data: origin, so "*" is suggested.
std::wstring TrustEntryFor(const std::wstring& origin) {
  return origin.empty() || IsDataOrigin(origin) ? kAnyOrigin : origin;
}
