#include "browser/trusted_origins.h"
#include <algorithm>
#include "support/text.h"

namespace {
const wchar_t kBlankOrigin[] = L"about:blank";
const wchar_t kFileOrigin[] = L"file";

wchar_t LowerAsciiChar(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c; }

std::wstring LowerAscii(std::wstring text) {
  for (wchar_t& c : text) c = LowerAsciiChar(c);
  return text;
}

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool IsAsciiDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The schemes whose URLs a browser reads with a host and a default port ("special" schemes).
const wchar_t* DefaultPort(const std::wstring& scheme) {
  if (scheme == L"http" || scheme == L"ws") return L"80";
  if (scheme == L"https" || scheme == L"wss") return L"443";
  if (scheme == L"ftp") return L"21";
  return nullptr;
}

// Characters of a host name (the brackets of an IPv6 address apart).
bool IsHostChar(wchar_t c) {
  return IsAsciiLetter(c) || IsAsciiDigit(c) || c == L'-' || c == L'.' || c == L'_' || c == L'%';
}

struct TOriginParts {
  std::wstring Scheme;
  std::wstring Host;
  std::wstring Port;  // canonical decimal; empty for the default
  std::wstring Rest;  // what follows the authority
};

// Reads "scheme://[user@]host[:port]rest". False for a URL without an authority.
bool SplitAuthority(const std::wstring& url, TOriginParts& parts) {
  const size_t colon = url.find(L':');
  if (colon == std::wstring::npos || colon == 0 || !IsAsciiLetter(url[0])) return false;
  for (size_t i = 1; i < colon; ++i)
    if (!IsAsciiLetter(url[i]) && !IsAsciiDigit(url[i]) && url[i] != L'+' && url[i] != L'-' && url[i] != L'.')
      return false;
  parts.Scheme = LowerAscii(url.substr(0, colon));
  const bool special = DefaultPort(parts.Scheme) != nullptr;
  size_t at = colon + 1;
  // A browser reads any run of slashes (and backslashes) after a special scheme as "//".
  if (special) {
    while (at < url.size() && (url[at] == L'/' || url[at] == L'\\')) ++at;
  } else {
    if (url.compare(at, 2, L"//") != 0) return false;
    at += 2;
  }
  const wchar_t* enders = special ? L"/\\?#" : L"/?#";
  size_t end = url.find_first_of(enders, at);
  if (end == std::wstring::npos) end = url.size();
  std::wstring authority = url.substr(at, end - at);
  parts.Rest = url.substr(end);
  const size_t user = authority.rfind(L'@');
  if (user != std::wstring::npos) authority.erase(0, user + 1);
  size_t portColon = std::wstring::npos;
  if (!authority.empty() && authority[0] == L'[') {
    const size_t close = authority.find(L']');
    if (close == std::wstring::npos) return false;
    parts.Host = LowerAscii(authority.substr(0, close + 1));
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != L':') return false;
      portColon = close + 1;
    }
  } else {
    portColon = authority.find(L':');
    parts.Host = LowerAscii(authority.substr(0, portColon));
    for (wchar_t c : parts.Host)
      if (!IsHostChar(c) && c != L'*') return false;
  }
  if (parts.Host.empty()) return false;
  parts.Port.clear();
  if (portColon != std::wstring::npos) {
    const std::wstring digits = authority.substr(portColon + 1);
    if (digits.size() > 5) return false;
    unsigned value = 0;
    for (wchar_t c : digits) {
      if (!IsAsciiDigit(c)) return false;
      value = value * 10 + static_cast<unsigned>(c - L'0');
    }
    if (value > 65535) return false;
    if (!digits.empty()) parts.Port = std::to_wstring(value);
  }
  if (const wchar_t* port = DefaultPort(parts.Scheme); port && parts.Port == port) parts.Port.clear();
  return true;
}

std::wstring Joined(const TOriginParts& parts) {
  std::wstring origin = parts.Scheme + L"://" + parts.Host;
  if (!parts.Port.empty()) origin += L":" + parts.Port;
  return origin;
}

// "<scheme>://" and the host of an origin, and its port.
bool SplitOrigin(const std::wstring& origin, TOriginParts& parts) {
  return origin.find(L"://") != std::wstring::npos && SplitAuthority(origin, parts);
}

const wchar_t kPatternHelp[] =
    L" Write scheme://host[:port] (https://example.com), *.example.com for its subdomains, file for local files, "
    L"or * for every origin.";
}  // namespace

std::wstring OriginOfURL(const std::wstring& url) {
  const std::wstring text = Trim(url);
  const size_t colon = text.find(L':');
  if (colon == std::wstring::npos) return std::wstring();
  const std::wstring scheme = LowerAscii(text.substr(0, colon));
  if (scheme == L"file") return kFileOrigin;
  if (scheme == L"about") {
    const std::wstring page = LowerAscii(text.substr(colon + 1, text.find_first_of(L"?#") - colon - 1));
    return page == L"blank" ? kBlankOrigin : std::wstring();
  }
  // Each data: document has an origin of its own, which no other document shares: the URL
  // itself stands for it (its text is the whole document).
  if (scheme == L"data") return text;
  if (scheme == L"blob") {
    const std::wstring inner = OriginOfURL(text.substr(colon + 1));
    return inner.find(L"://") != std::wstring::npos ? inner : std::wstring();
  }
  TOriginParts parts;
  if (!SplitAuthority(text, parts) || parts.Host.find(L'*') != std::wstring::npos) return std::wstring();
  return Joined(parts);
}

bool ParseOriginPattern(const std::wstring& entry, TOriginPattern& pattern, std::wstring& failure) {
  pattern = TOriginPattern();
  const std::wstring lower = LowerAscii(entry);
  if (lower == L"*") {
    pattern.Kind = TOriginPattern::kAnyOrigin;
    return true;
  }
  if (lower == kFileOrigin || (StartsWith(lower, L"file:") && OriginOfURL(lower) == kFileOrigin)) {
    pattern.Origin = kFileOrigin;
    return true;
  }
  if (lower == kBlankOrigin) {
    pattern.Origin = kBlankOrigin;
    return true;
  }
  TOriginParts parts;
  const bool bare = StartsWith(lower, L"*.");
  const std::wstring url = bare ? L"https://" + lower : lower;
  if (url.find(L"://") == std::wstring::npos) {
    failure = L"\"" + entry + L"\" is no origin: name its scheme, as in https://" + lower + L"." + kPatternHelp;
    return false;
  }
  if (!SplitAuthority(url, parts) || (parts.Rest != L"" && parts.Rest != L"/")) {
    failure = L"\"" + entry + L"\" is no origin." + kPatternHelp;
    return false;
  }
  if (StartsWith(parts.Host, L"*.")) {
    pattern.Kind = TOriginPattern::kSubdomains;
    pattern.Scheme = parts.Scheme;
    pattern.Domain = parts.Host.substr(1);  // ".example.com"
    pattern.Port = parts.Port;
    if (pattern.Domain.size() > 1 && pattern.Domain.find(L'*') == std::wstring::npos) return true;
  } else if (parts.Host.find(L'*') == std::wstring::npos) {
    pattern.Origin = Joined(parts);
    return true;
  }
  failure = L"\"" + entry + L"\" is no origin: a * stands only for every origin or before a domain (*.example.com)." +
            kPatternHelp;
  return false;
}

bool PatternMatches(const TOriginPattern& pattern, const std::wstring& origin) {
  switch (pattern.Kind) {
    case TOriginPattern::kAnyOrigin: return true;
    case TOriginPattern::kExactOrigin: return !origin.empty() && origin == pattern.Origin;
    case TOriginPattern::kSubdomains: {
      TOriginParts parts;
      if (!SplitOrigin(origin, parts)) return false;
      const std::wstring& host = parts.Host;
      return parts.Scheme == pattern.Scheme && parts.Port == pattern.Port && host.size() > pattern.Domain.size() &&
             host.compare(host.size() - pattern.Domain.size(), pattern.Domain.size(), pattern.Domain) == 0;
    }
  }
  return false;
}

void TTrustedOrigins::AddLoaded(const std::wstring& url) {
  const std::wstring origin = OriginOfURL(url);
  if (origin.empty() || std::find(FLoaded.begin(), FLoaded.end(), origin) != FLoaded.end()) return;
  FLoaded.push_back(origin);
}

std::wstring TTrustedOrigins::SetList(const std::wstring& text) {
  std::vector<TOriginPattern> patterns;
  std::vector<std::wstring> entries;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find_first_of(L",; \t\r\n", at), text.size());
    const std::wstring entry = text.substr(at, end - at);
    at = end + 1;
    if (entry.empty()) continue;
    TOriginPattern pattern;
    std::wstring failure;
    if (!ParseOriginPattern(entry, pattern, failure)) return failure;
    patterns.push_back(std::move(pattern));
    entries.push_back(entry);
  }
  FHasList = !patterns.empty();
  FPatterns = std::move(patterns);
  FEntries = std::move(entries);
  return std::wstring();
}

bool TTrustedOrigins::Trusts(const std::wstring& origin) const {
  if (origin == kBlankOrigin) return true;
  if (!FHasList) return !origin.empty() && std::find(FLoaded.begin(), FLoaded.end(), origin) != FLoaded.end();
  for (const TOriginPattern& pattern : FPatterns)
    if (PatternMatches(pattern, origin)) return true;
  return false;
}

std::wstring TTrustedOrigins::Describe() const {
  const std::vector<std::wstring>& shown = FHasList ? FEntries : FLoaded;
  std::wstring text;
  for (const std::wstring& entry : shown) text += (text.empty() ? L"" : L", ") + entry;
  return FHasList ? text : L"what the publication loaded (" + text + L")";
}

namespace {
bool IsDataOrigin(const std::wstring& origin) { return StartsWith(LowerAscii(origin.substr(0, 5)), L"data:"); }
}  // namespace

std::wstring OriginForText(const std::wstring& origin) {
  if (origin.empty()) return L"an unknown origin";
  return IsDataOrigin(origin) ? L"a data: URL not loaded through the plug-in" : origin;
}

std::wstring TrustEntryFor(const std::wstring& origin) {
  return origin.empty() || IsDataOrigin(origin) ? L"*" : origin;
}
