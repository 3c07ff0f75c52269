/*
 * Escapes text into a JSON string literal, and checks whether text is exactly one JSON value with
 * a recursive-descent walk that keeps no value. TJsonCheck holds a view of the text and one
 * cursor, FAt, which every step moves past what it accepted. Value picks a rule from the next
 * character, and Members recurses back into Value for each element, one level deeper each time.
 */
#include "support/json_text.h"

std::wstring JsonQuote(std::wstring_view text) {
  static const wchar_t kHex[] = L"0123456789abcdef";
  std::wstring out;
  out.reserve(text.size() + 2);
  out += L'"';
  for (const wchar_t c : text) {
    switch (c) {
      case L'"': out += L"\\\""; break;
      case L'\\': out += L"\\\\"; break;
      case L'\n': out += L"\\n"; break;
      case L'\r': out += L"\\r"; break;
      case L'\t': out += L"\\t"; break;
      default:
        if (c < 0x20) {
          out += L"\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += L'"';
  return out;
}

namespace {
constexpr int kMostDepth = 512;

// A recursive-descent check over the text; each step moves FAt past what it accepted.
class TJsonCheck {
 public:
  explicit TJsonCheck(std::wstring_view text) : FText(text) {}

  bool Whole() {
    SkipBlanks();
    if (!Value(0)) return false;
    SkipBlanks();
    // Text left after the value, as in "1 2", makes the whole check fail.
    return FAt == FText.size();
  }

 private:
  bool More() const { return FAt < FText.size(); }
  // The NUL returned past the end matches no rule, so each check fails there without its own
  // bounds test.
  wchar_t Peek() const { return More() ? FText[FAt] : L'\0'; }
  void SkipBlanks() {
    while (More() && (Peek() == L' ' || Peek() == L'\t' || Peek() == L'\n' || Peek() == L'\r')) ++FAt;
  }
  bool Literal(std::wstring_view word) {
    if (FText.substr(FAt, word.size()) != word) return false;
    FAt += word.size();
    return true;
  }
  bool Digits() {
    const size_t start = FAt;
    while (More() && Peek() >= L'0' && Peek() <= L'9') ++FAt;
    return FAt > start;
  }
  bool Number() {
    if (Peek() == L'-') ++FAt;
    // A leading zero takes no more digits: in "01" the 1 is left over and fails the caller.
    if (Peek() == L'0') {
      ++FAt;
    } else if (!Digits()) {
      return false;
    }
    if (Peek() == L'.') {
      ++FAt;
      if (!Digits()) return false;
    }
    if (Peek() == L'e' || Peek() == L'E') {
      ++FAt;
      if (Peek() == L'+' || Peek() == L'-') ++FAt;
      if (!Digits()) return false;
    }
    return true;
  }
  bool String() {
    ++FAt;  // the opening quote
    while (More()) {
      const wchar_t c = FText[FAt++];
      if (c == L'"') return true;
      if (c < 0x20) return false;
      if (c != L'\\') continue;
      if (!More()) return false;
      const wchar_t e = FText[FAt++];
      if (e == L'u') {
        for (int i = 0; i < 4; ++i, ++FAt) {
          const wchar_t h = Peek();
          if (!((h >= L'0' && h <= L'9') || (h >= L'a' && h <= L'f') || (h >= L'A' && h <= L'F'))) return false;
        }
      } else if (std::wstring_view(L"\"\\/bfnrt").find(e) == std::wstring_view::npos) {
        return false;
      }
    }
    // The text ended before the closing quote.
    return false;
  }
  bool Members(int depth, wchar_t close, bool named) {
    ++FAt;  // the opening bracket
    SkipBlanks();
    // After a comma the loop demands another value, so "[1,]" fails.
    if (Peek() == close) {
      ++FAt;
      return true;
    }
    for (;;) {
      SkipBlanks();
      if (named) {
        if (Peek() != L'"' || !String()) return false;
        SkipBlanks();
        if (Peek() != L':') return false;
        ++FAt;
        SkipBlanks();
      }
      if (!Value(depth + 1)) return false;
      SkipBlanks();
      if (Peek() == L',') {
        ++FAt;
        continue;
      }
      if (Peek() != close) return false;
      ++FAt;
      return true;
    }
  }
  bool Value(int depth) {
    // Each nested bracket adds one level, which keeps the recursion bounded.
    if (depth > kMostDepth) return false;
    switch (Peek()) {
      case L'{': return Members(depth, L'}', true);
      case L'[': return Members(depth, L']', false);
      case L'"': return String();
      case L't': return Literal(L"true");
      case L'f': return Literal(L"false");
      case L'n': return Literal(L"null");
      // Any other first character is tried as a number.
      default: return Number();
    }
  }

  std::wstring_view FText;
  size_t FAt = 0;
};
}  // namespace

bool IsJsonText(std::wstring_view text) { return TJsonCheck(text).Whole(); }
