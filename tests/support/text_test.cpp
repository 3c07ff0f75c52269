// Text rules every layer uses: the host platform's integer forms, trimming, ASCII case
// folding and the ANSI conversions.
#include "support/text.h"
#include <gtest/gtest.h>
#include <windows.h>
#include "test_env.h"

using testhost::Utf8;

namespace {
// When Ok is false, Value is never read; it is only compared when parsing is expected to succeed
// and does.
struct TIntCase {
  const wchar_t* Text;
  bool Ok;
  int32_t Value;
};
}  // namespace

// Leading blanks are allowed, but trailing blanks, a tab or an inner blank are not. The hex
// prefixes are "$", "0x" and "x" in either case, and a sign may come before them (-$10 is -16).
// Decimals must fit int32. Hex takes up to 32 bits, so $FFFFFFFF wraps to -1 while $100000000
// fails.
TEST(IntegerRule, ReadsTheHostPlatformsIntegerForms) {
  const TIntCase cases[] = {
      {L"150", true, 150},
      {L" 150", true, 150},
      {L"   150", true, 150},
      {L"150 ", false, 0},
      {L"", false, 0},
      {L"$96", true, 150},
      {L"0x96", true, 150},
      {L"0X96", true, 150},
      {L"x96", true, 150},
      {L"X96", true, 150},
      {L"+7", true, 7},
      {L"-", false, 0},
      {L"+", false, 0},
      {L"$", false, 0},
      {L"0x", false, 0},
      {L"2147483647", true, 2147483647},
      {L"2147483648", false, 0},
      {L"-2147483648", true, INT32_MIN},
      {L"-2147483649", false, 0},
      {L"150%", false, 0},
      {L"1 50", false, 0},
      {L"\t150", false, 0},
      {L"-$10", true, -16},
      {L"0", true, 0},
      {L"007", true, 7},
      {L"$FFFFFFFF", true, -1},
      {L"$100000000", false, 0},
      {L"1e3", false, 0},
  };
  for (const auto& c : cases) {
    // No case expects 12345, so a reported success that left v untouched fails the comparison.
    int32_t v = 12345;
    const bool ok = TryStrToInt(c.Text, v);
    EXPECT_EQ(ok, c.Ok) << "text [" << Utf8(c.Text) << "]";
    if (c.Ok && ok) {
      EXPECT_EQ(v, c.Value) << "text [" << Utf8(c.Text) << "]";
    }
    // StrToIntDef must agree with TryStrToInt: the parsed value on success, otherwise the default
    // 100.
    EXPECT_EQ(StrToIntDef(c.Text, 100), c.Ok ? c.Value : 100) << "text [" << Utf8(c.Text) << "]";
  }
}

TEST(TextRules, TrimAndAsciiCaseFolding) {
  // Every code from 0 to 32 is trimmed at both ends, \x01 included.
  EXPECT_EQ(Trim(std::wstring(L"\x01\t a b \r\n ")), L"a b");
  // The explicit length 3 keeps the NULs in the string; built from the literal alone, it would end
  // at the first one.
  EXPECT_EQ(Trim(std::wstring(L"\0a\0", 3)), L"a");
  EXPECT_EQ(Trim(L"\u00a0x\u00a0"), L"\u00a0x\u00a0");  // only codes 0 to 32
  EXPECT_TRUE(SameTextAscii(L"Rect1", L"rECT1"));
  // Only ASCII letters fold, so an upper and lower A-umlaut differ, and a leading blank is not
  // ignored.
  EXPECT_FALSE(SameTextAscii(L"\u00c4rea", L"\u00e4rea"));
  EXPECT_FALSE(SameTextAscii(L"Rect1", L" Rect1"));
  EXPECT_EQ(UpperAscii(L"refresh \u00e9"), L"REFRESH \u00e9");
}

TEST(TextRules, ListEntriesAreSplitAtCommasSemicolonsAndBlanks) {
  using TEntries = std::vector<std::wstring>;
  const struct {
    const wchar_t* Text;
    TEntries Entries;
  } cases[] = {
      {L"a, b; c d", {L"a", L"b", L"c", L"d"}},
      {L" a\tb\r\nc ", {L"a", L"b", L"c"}},
      {L"camera=allow,*=deny", {L"camera=allow", L"*=deny"}},
      {L",, ;", {}},
      {L"", {}},
  };
  // Commas, semicolons and blanks all separate entries. Runs of them yield no empty entries, so an
  // input of separators only gives an empty list.
  for (const auto& c : cases) EXPECT_EQ(SplitListEntries(c.Text), c.Entries) << Utf8(c.Text);
}

TEST(TextRules, AnsiRoundTripKeepsEveryCodePageCharacter) {
  // The expected bytes belong to code page 1252, so on another system page the test stops here.
  ASSERT_EQ(GetACP(), 1252u);
  std::string all;
  // Starts at 1 because AnsiToWide reads a C string, which would end at a 0 byte.
  for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
  const std::wstring wide = AnsiToWide(all.c_str());
  EXPECT_EQ(WideToAnsi(wide), all);
  EXPECT_EQ(AnsiToWide(nullptr), L"");
  // With no best fit, characters 1252 lacks become "?", while the euro sign becomes its own 1252
  // byte 0x80.
  EXPECT_EQ(WideToAnsi(L"\u0416\u0101\u20ac"), "??\x80");
}

TEST(TextRules, EveryAnsiCodePageConvertsWithoutLookAlikes) {
  const std::wstring text = L"Gr\u00fc\u00dfe \u0416 \u0101";
  // Code page 1252 has the umlaut and sharp s; the Cyrillic letter and a-macron become "?".
  EXPECT_EQ(WideToCodePageExact(text, 1252),
            "Gr\xFC\xDF"
            "e ? ?");
  // A system whose ANSI code page is UTF-8 gets every character, not an empty text.
  EXPECT_EQ(WideToCodePageExact(text, CP_UTF8), Utf8(text));
  // Empty input gives empty output for the UTF-8 page too.
  EXPECT_EQ(WideToCodePageExact(L"", CP_UTF8), "");
}

namespace {
// The code-page conversions as they were before the all-ASCII shortcut: always through the table.
std::string NarrowThroughTable(const std::wstring& text) {
  // WideCharToMultiByte fails on a zero length, so empty text returns here. The first call sizes
  // the output and the second fills it; WC_NO_BEST_FIT_CHARS makes unheld characters the default
  // character instead of a look-alike.
  if (text.empty()) return std::string();
  const int n = static_cast<int>(text.size());
  const int len = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), n, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(len), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), n, &out[0], len, nullptr, nullptr);
  return out;
}
}  // namespace

// All-ASCII text takes a shortcut; every text must come out exactly as through the table,
// including a single other unit at the very end of a long ASCII text.
TEST(TextRules, AsciiShortcutGivesWhatTheCodePageGives) {
  ASSERT_EQ(GetACP(), 1252u);
  std::wstring allAscii;
  // Every unit from 1 to 127; 0 is left to the embedded NUL case.
  for (wchar_t c = 1; c < 0x80; ++c) allAscii += c;
  // Putting one non-ASCII unit after 65536 ASCII ones makes the shortcut check the whole text, not
  // just a prefix of it.
  const std::wstring longAscii(65536, L'a');
  const struct {
    const char* What;
    std::wstring Text;
    const char* Ansi;  // expected in code page 1252, null: only compared with the table
  } cases[] = {
      {"empty", L"", ""},
      {"plain", L"Hello, World! {\"a\":1}\r\n", "Hello, World! {\"a\":1}\r\n"},
      {"every ASCII unit", allAscii, nullptr},
      {"embedded NUL", std::wstring(L"a\0b", 3), nullptr},
      {"delete and the first non-ASCII", L"\x7F\x80", nullptr},
      {"Latin-1 letters", L"Gr\u00fc\u00dfe",
       "Gr\xFC\xDF"
       "e"},
      {"code-page letters above Latin-1", L"\u20ac\u0152\u2122", "\x80\x8C\x99"},
      {"no look-alike for a-macron or Cyrillic", L"a\u0101\u0416", "a??"},
      {"surrogate pair and lone surrogate", L"x\U0001F600\xD800y", nullptr},
      {"long ASCII", longAscii, nullptr},
      {"long ASCII then a non-ASCII unit", longAscii + L"\u00e9", nullptr},
      {"long ASCII then an unconvertible unit", longAscii + L"\u0416", nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WideToAnsi(c.Text), NarrowThroughTable(c.Text)) << c.What;
    // The exact conversion with the system's own page must match the table too.
    EXPECT_EQ(WideToCodePageExact(c.Text, GetACP()), NarrowThroughTable(c.Text)) << c.What;
    if (c.Ansi) {
      EXPECT_EQ(WideToAnsi(c.Text), c.Ansi) << c.What;
    }
    EXPECT_EQ(WideToUtf8(c.Text), Utf8(c.Text)) << c.What;
    // Back from ANSI: the shortcut and the table agree, up to the first NUL.
    const std::string ansi = NarrowThroughTable(c.Text);
    // c_str ends at the first NUL, so for the embedded NUL case only "a" is compared.
    EXPECT_EQ(AnsiToWide(ansi.c_str()), AnsiToWideSlow(ansi.c_str())) << c.What;
  }
  EXPECT_EQ(AnsiToWide("plain ASCII"), L"plain ASCII");
  EXPECT_EQ(AnsiToWide("caf\xE9 \x80"), L"caf\u00e9 \u20ac");
  EXPECT_EQ(AnsiToWide(std::string(70000, 'z').c_str()), std::wstring(70000, L'z'));
  // A non-ASCII byte after 70000 ASCII ones must still go through the code page: 0xFC comes back
  // as u-umlaut.
  EXPECT_EQ(AnsiToWide((std::string(70000, 'z') + "\xFC").c_str()), std::wstring(70000, L'z') + L"\u00fc");
}

TEST(TextRules, NumbersWrittenByHand) {
  const struct {
    int64_t Value;
    const wchar_t* Text;
  } signedCases[] = {
      {0, L"0"}, {7, L"7"}, {-1, L"-1"}, {2147483647, L"2147483647"}, {INT64_MIN, L"-9223372036854775808"}};
  for (const auto& c : signedCases) EXPECT_EQ(DecimalText(c.Value), c.Text) << c.Value;
  EXPECT_EQ(UnsignedText(0), L"0");
  EXPECT_EQ(UnsignedText(4294967295u), L"4294967295");
  EXPECT_EQ(UnsignedText(UINT64_MAX), L"18446744073709551615");
  // HexUpper8 always writes eight upper-case digits, padding with leading zeros.
  EXPECT_EQ(HexUpper8(0), L"00000000");
  EXPECT_EQ(HexUpper8(0x80004005u), L"80004005");
  EXPECT_EQ(HexUpper8(0xABCDEFu), L"00ABCDEF");
}

// Digits counts the lowest hex digits written. Zeros pad on the left and higher digits are
// dropped, so 0x1234ABCD with 4 gives "abcd", and 0 digits appends nothing.
TEST(TextRules, HexDigitsAreAppendedWithTheirLeadingZeros) {
  const struct {
    uint64_t Value;
    int Digits;
    bool UpperCase;
    const wchar_t* Text;
  } cases[] = {{0x0F, 2, true, L"pre0F"},
               {0xE9, 2, false, L"pree9"},
               {0x1234ABCD, 4, false, L"preabcd"},  // only the lowest digits
               {0xFEDCBA9876543210ull, 16, false, L"prefedcba9876543210"},
               {0x5, 0, true, L"pre"}};
  for (const auto& c : cases) {
    std::wstring out = L"pre";
    AppendHexDigits(out, c.Value, c.Digits, c.UpperCase);
    EXPECT_EQ(out, c.Text) << c.Digits;
  }
}

// Case counts. The empty prefix matches any text, and a prefix longer than the text never matches.
TEST(TextRules, StartsWithComparesExactly) {
  EXPECT_TRUE(StartsWith(L"\\\\?\\C:\\x", L"\\\\?\\"));
  EXPECT_TRUE(StartsWith(L"abc", L""));
  EXPECT_FALSE(StartsWith(L"ab", L"abc"));
  EXPECT_FALSE(StartsWith(L"ABC", L"abc"));
}

TEST(TextRules, FoldedHashAgreesWithTheNameMatch) {
  const struct {
    const wchar_t *A, *B;
  } same[] = {{L"Rect1", L"rECT1"}, {L"", L""}, {L"a-z_AZ09", L"A-Z_az09"}, {L"\u00c4rger", L"\u00c4RGER"}};
  // Texts that SameTextAscii calls equal must hash equally, or a hash lookup would miss a name the
  // match accepts.
  for (const auto& c : same) {
    EXPECT_TRUE(SameTextAscii(c.A, c.B));
    EXPECT_EQ(FoldedAsciiHash(c.A), FoldedAsciiHash(c.B)) << Utf8(c.A);
  }
  // Only a to z fold: the neighbours of the letters and non-ASCII letters stay apart.
  const struct {
    const wchar_t *A, *B;
  } differ[] = {{L"@", L"`"}, {L"[", L"{"}, {L"\u00c4", L"\u00e4"}, {L"ab", L"abc"}, {L"Rect1", L"Rect2"}};
  // The pairs "@" and "`", and "[" and "{", are each 32 apart like upper and lower letters, so a
  // fold that just flipped that bit would merge them. Only the match is checked for these pairs;
  // their hashes may still be equal.
  for (const auto& c : differ) EXPECT_FALSE(SameTextAscii(c.A, c.B)) << Utf8(c.A);
}
