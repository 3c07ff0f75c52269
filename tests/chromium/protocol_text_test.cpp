// The Chromium engine's protocol text, tested directly (compiled in from the engine's source):
// a lone surrogate, escaped or as raw bytes, survives the reader, UTF-16 and the writer.
#include <gtest/gtest.h>

#include <string>

#include "protocol_json.h"
#include "text_utf8.h"

namespace {

using chromium::FromUtf8;
using chromium::ParseProtocolJson;
using chromium::ProtocolJsonText;
using chromium::TJson;
using chromium::ToUtf8;

struct TReadCase {
  const char* Name;
  std::string TJson;      // a protocol message {"v": ...}
  std::wstring Expected;  // the UTF-16 of its string v
};

TEST(ProtocolText, StringsReadAsTheirUtf16Units) {
  const TReadCase cases[] = {
      {"plain escape of a pair", R"({"v":"\ud83d\ude00"})", L"\xD83D\xDE00"},
      {"lone high escape", R"({"v":"a\ud800b"})",
       L"a\xD800"
       L"b"},
      {"lone low escape", R"({"v":"\udc00"})", L"\xDC00"},
      {"high escape at the end", R"({"v":"x\udbff"})", L"x\xDBFF"},
      {"two highs, then a low", R"({"v":"\ud800\ud801\udc37"})", L"\xD800\xD801\xDC37"},
      {"lone high, then an escaped quote", R"({"v":"\ud800\""})", L"\xD800\""},
      {"raw WTF-8 lone surrogate", "{\"v\":\"a\xED\xA0\x80z\"}", L"a\xD800z"},
      {"raw CESU-8 pair", "{\"v\":\"\xED\xA0\xBD\xED\xB8\x80\"}", L"\xD83D\xDE00"},
      {"raw UTF-8 beside a lone escape", "{\"v\":\"\xC3\xA9\\ud800\xF0\x9F\x98\x80\"}", L"\x00E9\xD800\xD83D\xDE00"},
      {"a byte that is no UTF-8", "{\"v\":\"a\xFFz\\ud800\"}", L"a\xFFFDz\xD800"},
  };
  for (const TReadCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TJson message = ParseProtocolJson(c.TJson);
    ASSERT_TRUE(message.is_object());
    ASSERT_TRUE(message["v"].is_string());
    EXPECT_EQ(c.Expected, FromUtf8(message["v"].get<std::string>()));
  }
}

TEST(ProtocolText, TheLenientReaderKeepsEveryOtherValue) {
  const TJson message = ParseProtocolJson(
      R"( {"id": 12, "result": {"n": -1.5e3, "big": 18446744073709551615, "t": true, "f": false, "z": null,)"
      R"( "a": [1, "\ud800", {}], "\ud801k": "x"}} )");
  ASSERT_TRUE(message.is_object());
  EXPECT_EQ(12, message["id"].get<int>());
  const TJson& result = message["result"];
  EXPECT_DOUBLE_EQ(-1500.0, result["n"].get<double>());
  EXPECT_EQ(18446744073709551615ull, result["big"].get<unsigned long long>());
  EXPECT_TRUE(result["t"].get<bool>());
  EXPECT_FALSE(result["f"].get<bool>());
  EXPECT_TRUE(result["z"].is_null());
  ASSERT_EQ(3u, result["a"].size());
  EXPECT_EQ(L"\xD800", FromUtf8(result["a"][1].get<std::string>()));
  EXPECT_TRUE(result.contains(ToUtf8(L"\xD801k")));
}

TEST(ProtocolText, WhatIsNoJsonIsRefused) {
  const char* const cases[] = {
      R"({"v":"\ud800)",      R"({"v":"\ud80"})",  R"({"v":"\uzzzz"})",
      R"({"v":"a\ud800"} x)", "{\"v\":\"a\x01\"}", R"({"v":[1,2})",
      R"({"v" "x"})",         R"({"v":tru})",      "",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(ParseProtocolJson(text).is_discarded());
  }
  // Nesting deeper than any protocol message is refused, not recursed into without end.
  EXPECT_TRUE(ParseProtocolJson(std::string(100000, '[') + "\"\\ud800\"" + std::string(100000, ']')).is_discarded());
}

TEST(ProtocolText, TheWriterEscapesWhatJsonMustAndLoneSurrogates) {
  TJson message{{"expression", ToUtf8(L"'x\xD800y' + \"\\\n\t\x01\" + '\x00E9\xD83D\xDE00'")}};
  EXPECT_EQ(std::string("{\"expression\":\"'x\\ud800y' + \\\"\\\\\\n\\t\\u0001\\\" + '") + "\xC3\xA9\xF0\x9F\x98\x80" +
                "'\"}",
            ProtocolJsonText(message));
  // What it writes reads back to the same UTF-16.
  const std::wstring text =
      L"\xDC00"
      L"a\xD800\xD800\xDC00"
      L"b\xDBFF";
  const TJson back = ParseProtocolJson(ProtocolJsonText(TJson{{"v", ToUtf8(text)}}));
  ASSERT_TRUE(back.is_object());
  EXPECT_EQ(text, FromUtf8(back["v"].get<std::string>()));
  // Bytes that are no UTF-8 are written as U+FFFD, never as text a strict reader refuses.
  EXPECT_EQ("\"a\\ufffdb\"", ProtocolJsonText(TJson(std::string("a\xFF") + "b")));
}

TEST(ProtocolText, Utf16RoundTripsThroughUtf8) {
  const std::wstring cases[] = {L"", L"plain", L"\x00E9\x4E2D\xD83D\xDE00", L"\xD800", L"x\xDFFFy", L"\xDBFF\xD800"};
  for (const std::wstring& text : cases) EXPECT_EQ(text, FromUtf8(ToUtf8(text)));
  EXPECT_EQ("\xED\xA0\x80", ToUtf8(L"\xD800"));
}

}  // namespace
