#pragma once
// The origins whose documents a browser host trusts: they may reach the host through the
// bridge and the console capture, and the publication sends them messages and builds
// components in them. By default those are the origins of what the publication loaded
// through the plug-in; a list the author gives (zkTamrelTrust) replaces them. Origins are
// compared as a browser compares them: scheme and host without regard to letter case, a
// scheme's default port the same as none.
#include <string>
#include <vector>

// The origin of a URL as "scheme://host[:port]" in lower case, without the scheme's default
// port; "file" for every file: URL; "about:blank" for a blank page (a document set from HTML
// text has that origin too); a blob: URL has the origin of the URL inside it; a data: URL,
// whose document has an origin of its own, is its own origin. Empty when the URL has none a
// host can name (javascript:, about: pages but the blank one, text that is no URL).
std::wstring OriginOfURL(const std::wstring& url);

// One entry of a trust list in the form the list keeps: "*", "file", "about:blank", an origin
// as OriginOfURL gives it, or "scheme://*.domain[:port]" for the domain's subdomains. Read from
// "*", "file", "about:blank", "scheme://host[:port]" (a trailing "/" allowed),
// "scheme://*.domain[:port]" or "*.domain" (https); empty, with the reason in failure, for
// anything else.
std::wstring OriginPatternOf(const std::wstring& entry, std::wstring& failure);
bool PatternMatches(const std::wstring& pattern, const std::wstring& origin);
// Reads the entries of text (separated by commas, semicolons or blanks) into patterns. Empty
// when every entry is right; otherwise the reason of the first wrong one, patterns unchanged.
std::wstring ParseOriginPatterns(const std::wstring& text, std::vector<std::wstring>& patterns);
bool AnyPatternMatches(const std::vector<std::wstring>& patterns, const std::wstring& origin);

class TTrustedOrigins {
 public:
  // The origin of a URL the publication loaded (Create, Navigate, a local file or folder, a
  // served folder): trusted while no list is given.
  void AddLoaded(const std::wstring& url);
  // Replaces the list given before by the entries of text (separated by commas, semicolons or
  // blanks); empty text goes back to the loaded origins. A list with a wrong entry changes
  // nothing and returns the reason; otherwise the result is empty.
  std::wstring SetList(const std::wstring& text);
  // origin as OriginOfURL gives it; empty (unknown) is trusted only by "*". A blank page
  // holds only what the publication put there and is always trusted.
  bool Trusts(const std::wstring& origin) const;
  // The list as the log shows it: the given entries, or the loaded origins.
  std::wstring Describe() const;

 private:
  std::vector<std::wstring> FLoaded;
  std::vector<std::wstring> FPatterns;  // the given list; empty: none was given
};

// How a log line or a failure names an origin ("an unknown origin" for the empty one).
std::wstring OriginForText(const std::wstring& origin);
// The trust list entry that would trust origin ("*" for the unknown one).
std::wstring TrustEntryFor(const std::wstring& origin);
