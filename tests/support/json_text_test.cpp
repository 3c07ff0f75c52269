// JSON texts for the host: every character the code page holds stays a code-page character,
// every other one becomes a JSON escape, and the text reads as the same value either way.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <string>
#include <vector>
#include "support/text.h"
#include "test_env.h"

using testhost::Utf8;

namespace {
// The tokens of a JSON text, each string as its value (escapes decoded) behind a '"', every
// other character outside strings as a token of its own; blanks are dropped. Two texts with
// equal tokens read as the same JSON value.
std::vector<std::wstring> JsonTokens(const std::wstring& json) {
  std::vector<std::wstring> tokens;
  for (size_t i = 0; i < json.size(); ++i) {
    const wchar_t c = json[i];
    if (c == L' ' || c == L'\t' || c == L'\r' || c == L'\n') continue;
    if (c != L'"') {
      tokens.push_back(std::wstring(1, c));
      continue;
    }
    std::wstring value = L"\"";
    for (++i; i < json.size() && json[i] != L'"'; ++i) {
      if (json[i] != L'\\') {
        value += json[i];
        continue;
      }
      const wchar_t e = json[++i];
      if (e == L'u') {
        value += static_cast<wchar_t>(std::stoul(json.substr(i + 1, 4), nullptr, 16));
        i += 4;
      } else {
        const std::wstring from = L"\"\\/bfnrt", to = L"\"\\/\b\f\n\r\t";
        value += to[from.find(e)];
      }
    }
    tokens.push_back(value);
  }
  return tokens;
}

// What the host reads: the ANSI text widened through the code page.
std::wstring Widened(const std::string& ansi, unsigned codePage) {
  if (ansi.empty()) return std::wstring();
  const int n = MultiByteToWideChar(codePage, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(codePage, 0, ansi.data(), static_cast<int>(ansi.size()), &out[0], n);
  return out;
}

struct TJsonCase {
  const char* What;
  std::wstring TJson;
  std::string Ansi;  // expected in code page 1252
};
}  // namespace

TEST(JsonText, UnheldCharactersBecomeEscapesThatReadAsTheSameValue) {
  ASSERT_EQ(GetACP(), 1252u);
  const std::wstring longAscii(70000, L'a');
  const TJsonCase cases[] = {
      {"empty", L"", ""},
      {"ASCII", L"{\"a\":[1,2.5,true,null],\"b\":\"plain ?\"}", "{\"a\":[1,2.5,true,null],\"b\":\"plain ?\"}"},
      {"code-page letters stay letters", L"{\"name\":\"caf\u00e9 \u20ac\"}", "{\"name\":\"caf\xE9 \x80\"}"},
      {"CJK", L"{\"customer\":\"\u738b\u5c0f\u660e\"}", "{\"customer\":\"\\u738b\\u5c0f\\u660e\"}"},
      {"emoji as a pair of escapes", L"\"title \U0001F600!\"", "\"title \\ud83d\\ude00!\""},
      {"lone surrogates", std::wstring(L"[\"\xD800x\",\"\xDC00\",\"y\xDBFF\"]"),
       "[\"\\ud800x\",\"\\udc00\",\"y\\udbff\"]"},
      {"a high surrogate at the very end", std::wstring(L"\"\xD83D"), "\"\\ud83d"},
      {"quote and backslash next to escaped characters", L"{\"q\":\"say \\\"\u4f60\\\" \\\\\u597d\\\\\"}",
       "{\"q\":\"say \\\"\\u4f60\\\" \\\\\\u597d\\\\\"}"},
      {"keys", L"{\"\u540d\u524d\":\"x\",\"\u00e9\":1,\"\u0416\":[]}",
       "{\"\\u540d\\u524d\":\"x\",\"\xE9\":1,\"\\u0416\":[]}"},
      {"escapes of the page stay", L"\"\\u00e9\\ud83d\\ude00\"", "\"\\u00e9\\ud83d\\ude00\""},
      {"no look-alike letters", L"\"a\u0101\u0416\u2460\"", "\"a\\u0101\\u0416\\u2460\""},
      {"long ASCII then one unheld character", L"\"" + longAscii + L"\u4e2d\"",
       "\"" + std::string(70000, 'a') + "\\u4e2d\""},
  };
  for (const TJsonCase& c : cases) {
    const std::string ansi = JsonToAnsi(c.TJson);
    EXPECT_EQ(ansi, c.Ansi) << c.What;
    EXPECT_EQ(JsonToCodePage(c.TJson, 1252), c.Ansi) << c.What;
    EXPECT_EQ(JsonTokens(Widened(ansi, 1252)), JsonTokens(c.TJson)) << c.What;
    std::string into = "old content";
    JsonToAnsiInto(c.TJson, into);
    EXPECT_EQ(into, c.Ansi) << c.What;
  }
}

TEST(JsonText, OtherCodePagesKeepWhatTheyHold) {
  const std::wstring json = L"{\"\u540d\":\"\u00e9 \u0416 \U0001F600 \u30a2\",\"x\":\"\xDC01\"}";
  const struct {
    unsigned CodePage;
    std::wstring Held;  // the characters of `json` the code page holds
  } pages[] = {
      {932, L"\u540d\u0416\u30a2"},  // Japanese: kanji, katakana and Cyrillic, no e-acute
      {1251, L"\u0416"},             // Cyrillic
      {CP_UTF8, L"\u540d\u00e9\u0416\U0001F600\u30a2"},
  };
  for (const auto& p : pages) {
    const std::string ansi = JsonToCodePage(json, p.CodePage);
    const std::wstring back = Widened(ansi, p.CodePage);
    EXPECT_EQ(JsonTokens(back), JsonTokens(json)) << p.CodePage;
    for (const wchar_t c : std::wstring(L"\u540d\u00e9\u0416\u30a2")) {
      const bool held = p.Held.find(c) != std::wstring::npos;
      EXPECT_EQ(back.find(c) != std::wstring::npos, held) << p.CodePage << " " << Utf8(std::wstring(1, c));
    }
    // A lone surrogate is never held: the host would read a replacement character.
    EXPECT_NE(ansi.find("\\udc01"), std::string::npos) << p.CodePage;
    EXPECT_EQ(ansi.find('?'), std::string::npos) << p.CodePage;
  }
}

// A JSON text whose characters the code page all holds, ASCII or not, reaches the host exactly
// as the plain conversion gives it. (What it costs beside the plain conversion is a matter for a
// benchmark, not for a timed test.)
TEST(JsonText, NothingEscapedGivesThePlainConversion) {
  const std::wstring ascii = L"{\"rows\":[" + std::wstring(1 << 20, L'a') + L"]}";
  const std::wstring latin = L"{\"rows\":\"" + std::wstring(1 << 19, L'\u00e9') + L"\"}";
  for (const std::wstring* text : {&ascii, &latin}) {
    std::string into;
    JsonToAnsiInto(*text, into);
    EXPECT_EQ(into, WideToAnsi(*text));
    EXPECT_EQ(JsonToAnsi(*text), WideToAnsi(*text));
  }
}
