#include "browser/link_rules.h"
#include "browser/link_words.h"
#include "browser/trusted_origins.h"
#include "support/text.h"

namespace {
template <class TChoice, size_t N>
bool ReadWord(const std::wstring& text, const wchar_t* const (&words)[N], const TChoice (&choices)[N],
              const wchar_t* what, TChoice& choice, std::wstring& failure) {
  const std::wstring word = Trim(text);
  if (word.empty()) {
    choice = choices[0];
    return true;
  }
  std::wstring known;
  for (size_t i = 0; i < N; ++i) {
    if (SameTextAscii(word, words[i])) {
      choice = choices[i];
      return true;
    }
    known += (i ? (i + 1 == N ? L" or " : L", ") : L"") + std::wstring(words[i]);
  }
  failure = L"\"" + word + L"\" is no choice for " + what + L": write " + known + L".";
  return false;
}

constexpr TOtherLinks kOtherChoices[] = {TOtherLinks::Block, TOtherLinks::Browser};
constexpr TNewWindows kNewWindowChoices[] = {TNewWindows::Window, TNewWindows::Same, TNewWindows::Browser,
                                             TNewWindows::Block};
}  // namespace

bool TLinkRules::Allows(const std::wstring& url) const {
  if (Allowed.empty()) return true;
  const std::wstring origin = OriginOfURL(url);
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
  TLinkRules read;
  failure = ParseOriginPatterns(sites, read.Allowed);
  if (!failure.empty()) return false;
  if (!ReadWord(other, kOtherLinkWords, kOtherChoices, L"other links", read.Other, failure)) return false;
  if (!ReadWord(newWindows, kNewWindowWords, kNewWindowChoices, L"new windows", read.NewWindows, failure)) return false;
  rules = std::move(read);
  return true;
}
