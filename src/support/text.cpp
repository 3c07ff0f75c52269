#include "support/text.h"
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <cwchar>
#include "support/ascii_copy.h"

namespace {
bool NarrowAsciiInto(const wchar_t* text, size_t length, std::string& out) {
  out.resize(length);
  return length == 0 || NarrowAscii(text, length, &out[0]);
}

bool WidenAsciiInto(const char* text, std::wstring& out) {
  const size_t length = std::strlen(text);
  out.resize(length);
  return length == 0 || WidenAscii(text, length, &out[0]);
}

// Through the code-page table; `text` is neither null nor empty.
void AnsiThroughTableInto(const char* text, std::wstring& out) {
  out.clear();
  const int len = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (len <= 1) return;
  out.resize(static_cast<size_t>(len));
  MultiByteToWideChar(CP_ACP, 0, text, -1, &out[0], len);
  out.resize(static_cast<size_t>(len - 1));
}
}  // namespace

std::wstring AnsiToWide(const char* text) {
  std::wstring out;
  AnsiToWideInto(text, out);
  return out;
}

void AnsiToWideInto(const char* text, std::wstring& out) {
  out.clear();
  if (!text || !*text || WidenAsciiInto(text, out)) return;
  AnsiThroughTableInto(text, out);
}

std::wstring AnsiToWideSlow(const char* text) {
  std::wstring out;
  if (text && *text) AnsiThroughTableInto(text, out);
  return out;
}

namespace {
void WideToCodePageInto(std::wstring_view text, UINT cp, DWORD flags, std::string& out) {
  out.clear();
  if (text.empty()) return;
  const int wlen = static_cast<int>(text.size());
  const int len = WideCharToMultiByte(cp, flags, text.data(), wlen, nullptr, 0, nullptr, nullptr);
  if (len <= 0) return;
  out.resize(static_cast<size_t>(len));
  WideCharToMultiByte(cp, flags, text.data(), wlen, &out[0], len, nullptr, nullptr);
}

// No best-fit mapping: a character the code page lacks becomes its default character
// instead of a look-alike letter that would silently change the text. UTF-8 and UTF-7 hold
// every character and refuse that flag, so they convert without it.
DWORD ExactFlags(unsigned codePage) { return (codePage == CP_UTF8 || codePage == CP_UTF7) ? 0 : WC_NO_BEST_FIT_CHARS; }
}  // namespace

std::string WideToCodePageExact(const std::wstring& text, unsigned codePage) {
  std::string out;
  WideToCodePageInto(text, codePage, ExactFlags(codePage), out);
  return out;
}

void WideToAnsiInto(std::wstring_view text, std::string& out) {
  if (NarrowAsciiInto(text.data(), text.size(), out)) return;
  const UINT codePage = GetACP();
  WideToCodePageInto(text, codePage, ExactFlags(codePage), out);
}

std::string WideToAnsi(const std::wstring& text) {
  std::string out;
  WideToAnsiInto(text, out);
  return out;
}

namespace {
bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool HasSurrogate(std::wstring_view text) {
  return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0xD800 && c <= 0xDFFF; });
}

// One character (one unit, or a surrogate pair) in the code page; false when the page lacks
// it. UTF-8 and UTF-7 hold every character but refuse the used-default test.
bool CharacterInCodePage(const wchar_t* units, int count, UINT cp, std::string& out) {
  char bytes[16];
  const bool anyCharacter = cp == CP_UTF8 || cp == CP_UTF7;
  BOOL usedDefault = FALSE;
  const int n = WideCharToMultiByte(cp, ExactFlags(cp), units, count, bytes, sizeof bytes, nullptr,
                                    anyCharacter ? nullptr : &usedDefault);
  if (n <= 0 || usedDefault) return false;
  out.append(bytes, static_cast<size_t>(n));
  return true;
}

void AppendJsonEscape(wchar_t unit, std::string& out) {
  const char* const hex = "0123456789abcdef";
  const unsigned u = static_cast<unsigned>(unit);
  const char escape[6] = {'\\', 'u', hex[(u >> 12) & 15], hex[(u >> 8) & 15], hex[(u >> 4) & 15], hex[u & 15]};
  out.append(escape, sizeof escape);
}

// Character by character: ASCII as it is, what the code page holds as its bytes, anything else
// (a lone surrogate too) as escapes.
void JsonThroughCharactersInto(std::wstring_view text, UINT cp, std::string& out) {
  out.clear();
  out.reserve(text.size() + text.size() / 4);
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    const bool pair = IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
    const bool lone = !pair && (IsHighSurrogate(c) || IsLowSurrogate(c));
    if (!lone && CharacterInCodePage(&text[i], pair ? 2 : 1, cp, out)) {
      if (pair) ++i;
      continue;
    }
    AppendJsonEscape(c, out);
    if (pair) AppendJsonEscape(text[++i], out);
  }
}

// The plain conversion when the code page holds every character of the text, else character
// by character. Surrogates always take the careful way: a lone one has no code-page form, and
// whether a conversion reports it differs between code pages.
void JsonToCodePageInto(std::wstring_view text, UINT cp, std::string& out) {
  out.clear();
  if (text.empty()) return;
  if (!HasSurrogate(text)) {
    const int wlen = static_cast<int>(text.size());
    const bool anyCharacter = cp == CP_UTF8 || cp == CP_UTF7;
    BOOL usedDefault = FALSE;
    BOOL* const askUsed = anyCharacter ? nullptr : &usedDefault;
    const int len = WideCharToMultiByte(cp, ExactFlags(cp), text.data(), wlen, nullptr, 0, nullptr, askUsed);
    if (len > 0 && !usedDefault) {
      out.resize(static_cast<size_t>(len));
      WideCharToMultiByte(cp, ExactFlags(cp), text.data(), wlen, &out[0], len, nullptr, nullptr);
      return;
    }
  }
  JsonThroughCharactersInto(text, cp, out);
}
}  // namespace

void JsonToAnsiInto(std::wstring_view json, std::string& out) {
  if (NarrowAsciiInto(json.data(), json.size(), out)) return;
  JsonToCodePageInto(json, GetACP(), out);
}

std::string JsonToAnsi(std::wstring_view json) {
  std::string out;
  JsonToAnsiInto(json, out);
  return out;
}

std::string JsonToCodePage(std::wstring_view json, unsigned codePage) {
  std::string out;
  JsonToCodePageInto(json, codePage, out);
  return out;
}

std::string WideToUtf8(const std::wstring& text) {
  std::string out;
  if (!NarrowAsciiInto(text.data(), text.size(), out)) WideToCodePageInto(text, CP_UTF8, 0, out);
  return out;
}

std::vector<std::wstring> SplitListEntries(const std::wstring& text) {
  std::vector<std::wstring> entries;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find_first_of(L",; \t\r\n", at), text.size());
    if (end > at) entries.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return entries;
}

std::wstring Trim(const std::wstring& text) {
  size_t b = 0, e = text.size();
  while (b < e && text[b] <= 32) ++b;
  while (e > b && text[e - 1] <= 32) --e;
  return text.substr(b, e - b);
}

std::wstring UpperAscii(const std::wstring& text) {
  std::wstring out = text;
  for (auto& c : out) c = UpperAsciiChar(c);
  return out;
}

bool SameTextAscii(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && UpperAsciiChar(a[i]) != UpperAsciiChar(b[i])) return false;
  return true;
}

size_t FoldedAsciiHash(const std::wstring& text) {
  uint32_t hash = 2166136261u;  // FNV-1a over the folded code units
  for (const wchar_t c : text) hash = (hash ^ static_cast<uint32_t>(UpperAsciiChar(c))) * 16777619u;
  return hash;
}

bool TryStrToInt(const std::wstring& s, int32_t& value) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n && s[i] == L' ') ++i;
  bool negative = false;
  if (i < n && (s[i] == L'+' || s[i] == L'-')) {
    negative = s[i] == L'-';
    ++i;
  }
  bool hex = false;
  if (i < n && (s[i] == L'$' || s[i] == L'x' || s[i] == L'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < n && s[i] == L'0' && (s[i + 1] == L'x' || s[i + 1] == L'X')) {
    hex = true;
    i += 2;
  }
  if (i >= n) return false;
  uint64_t acc = 0;
  for (; i < n; ++i) {
    const wchar_t c = s[i];
    unsigned d;
    if (c >= L'0' && c <= L'9')
      d = c - L'0';
    else if (hex && c >= L'a' && c <= L'f')
      d = c - L'a' + 10;
    else if (hex && c >= L'A' && c <= L'F')
      d = c - L'A' + 10;
    else
      return false;
    acc = acc * (hex ? 16 : 10) + d;
    if (acc > 0xFFFFFFFFull) return false;
  }
  if (hex) {
    // Hexadecimal spans the full 32 bits, as the host platform reads "$FFFFFFFF" as -1.
    const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(acc));
    value = negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : v;
    return true;
  }
  if (negative) {
    if (acc > 2147483648ull) return false;
    value = static_cast<int32_t>(-static_cast<int64_t>(acc));
  } else {
    if (acc > 2147483647ull) return false;
    value = static_cast<int32_t>(acc);
  }
  return true;
}

int32_t StrToIntDef(const std::wstring& text, int32_t fallback) {
  int32_t v;
  return TryStrToInt(text, v) ? v : fallback;
}

std::wstring HexUpper8(uint32_t value) {
  std::wstring out;
  AppendHexDigits(out, value, 8, true);
  return out;
}

void AppendHexDigits(std::wstring& out, uint64_t value, int digits, bool upperCase) {
  const wchar_t* const hex = upperCase ? L"0123456789ABCDEF" : L"0123456789abcdef";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += hex[(value >> shift) & 15];
}

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
  return text.compare(0, wcslen(prefix), prefix) == 0;
}

// By hand: the C library's wide formatting would pull its whole formatter into the plug-in.
std::wstring UnsignedText(uint64_t value) {
  wchar_t digits[24];
  size_t n = 0;
  do {
    digits[n++] = static_cast<wchar_t>(L'0' + value % 10);
    value /= 10;
  } while (value);
  std::wstring out;
  while (n) out += digits[--n];
  return out;
}

std::wstring DecimalText(int64_t value) {
  if (value >= 0) return UnsignedText(static_cast<uint64_t>(value));
  return L"-" + UnsignedText(0 - static_cast<uint64_t>(value));
}

// One pass that builds the result: replacing in place would move the rest of the text once
// per match.
std::wstring ReplaceAll(std::wstring text, const std::wstring& what, const std::wstring& with) {
  if (what.empty()) return text;
  size_t pos = text.find(what);
  if (pos == std::wstring::npos) return text;
  std::wstring out;
  out.reserve(text.size());
  size_t from = 0;
  for (; pos != std::wstring::npos; pos = text.find(what, from)) {
    out.append(text, from, pos - from).append(with);
    from = pos + what.size();
  }
  out.append(text, from, std::wstring::npos);
  return out;
}
