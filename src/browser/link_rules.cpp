/*
 * Parses and evaluates the link rules of zkTamrelLinks. ParseLinkRules reads the site list through
 * ParseOriginPatterns and the two words through WordIndex, and writes to rules only when all three
 * succeed, so a failure leaves the caller's rules as they were. Allows compares a URL's origin
 * with the patterns, and Describe renders the rules for the log by indexing the word tables with
 * the enum values.
 */
#include "browser/link_rules.h"
#include <iterator>
#include "browser/link_words.h"
#include "browser/trusted_origins.h"
#include "support/text.h"

namespace {
// The index of the word text names among count words (0, the default, for an empty text); -1
// with the reason in failure for any other text.
int WordIndex(const std::wstring& text, const wchar_t* const* words, size_t count, const wchar_t* what,
              std::wstring& failure) {
  const std::wstring word = Trim(text);
  if (word.empty()) return 0;
  std::wstring known;
  for (size_t i = 0; i < count; ++i) {
    if (SameTextAscii(word, words[i])) return static_cast<int>(i);
    // Builds the list of choices for the failure text: with two words this gives "block or
    // browser", and with four it gives "window, same, browser or block".
    known += (i ? (i + 1 == count ? L" or " : L", ") : L"") + std::wstring(words[i]);
  }
  failure = L"\"" + word + L"\" is no choice for " + what + L": write " + known + L".";
  return -1;
}
}  // namespace

bool TLinkRules::Allows(const std::wstring& url) const {
  if (Allowed.empty()) return true;
  const std::wstring origin = OriginOfURL(url);
  // about:blank passes even when no pattern would match it; an empty pattern list has already
  // allowed everything above.
  return origin == L"about:blank" || AnyPatternMatches(Allowed, origin);
}

std::wstring TLinkRules::Describe() const {
  std::wstring sites;
  for (const std::wstring& pattern : Allowed) sites += (sites.empty() ? L"" : L", ") + pattern;
  return L"allowed sites " + (sites.empty() ? std::wstring(L"anywhere") : sites) + L"; other links " +
         kOtherLinkWords[static_cast<int>(Other)] + L"; new windows " + kNewWindowWords[static_cast<int>(NewWindows)];
}

bool ParseLinkRules(const std::wstring& sites, const std::wstring& other, const std::wstring& newWindows,
                    TLinkRules& rules, std::wstring& failure) {
  std::vector<std::wstring> allowed;
  failure = ParseOriginPatterns(sites, allowed);
  if (!failure.empty()) return false;
  const int otherIndex = WordIndex(other, kOtherLinkWords, std::size(kOtherLinkWords), L"other links", failure);
  if (otherIndex < 0) return false;
  const int windowIndex = WordIndex(newWindows, kNewWindowWords, std::size(kNewWindowWords), L"new windows", failure);
  if (windowIndex < 0) return false;
  rules.Allowed = std::move(allowed);
  // The words' order is the enumerators' order.
  rules.Other = static_cast<TOtherLinks>(otherIndex);
  rules.NewWindows = static_cast<TNewWindows>(windowIndex);
  return true;
}
