// Page text in a log line: line breaks shown escaped, long text cut with its length noted, and
// the escaping linear in the text's length (a page can post megabytes).
#include "support/page_text_log.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include "support/text.h"
#include "test_env.h"

namespace {
struct TLogTextCase {
  const char* Label;
  std::wstring Text;
  std::wstring Logged;
};
void PrintTo(const TLogTextCase& c, std::ostream* os) { *os << c.Label; }

class PageTextInLog : public ::testing::TestWithParam<TLogTextCase> {};

const std::wstring kFull(kPageTextLogLimit, L'a');
std::wstring Cut(const std::wstring& kept, size_t length) {
  return kept + L" ... (" + UnsignedText(length) + L" characters, cut at 2000)";
}

// The fastest of five runs of each of two pieces of work, in performance-counter ticks; the
// runs alternate, so a busy moment of the machine spoils one run of each, not all runs of one.
struct TFastest {
  int64_t First = INT64_MAX, Second = INT64_MAX;
};
template <class F, class G>
TFastest FastestOfFive(F first, G second) {
  TFastest best;
  auto time = [](auto& work, int64_t& fastest) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    work();
    QueryPerformanceCounter(&end);
    fastest = std::max<int64_t>(std::min<int64_t>(fastest, end.QuadPart - start.QuadPart), 1);
  };
  for (int run = 0; run < 5; ++run) {
    time(first, best.First);
    time(second, best.Second);
  }
  return best;
}
}  // namespace

TEST_P(PageTextInLog, EscapesLineBreaksAndCutsLongText) {
  EXPECT_EQ(PageTextForLog(GetParam().Text), GetParam().Logged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageTextInLog,
    ::testing::Values(TLogTextCase{"Empty", L"", L""}, TLogTextCase{"Plain", L"title", L"title"},
                      TLogTextCase{"LineBreaks", L"a\r\nb\nc\r", L"a\\r\\nb\\nc\\r"},
                      TLogTextCase{"BackslashesStayAsTheyAre", L"C:\\n\\r", L"C:\\n\\r"},
                      TLogTextCase{"ExactlyTheLimit", kFull, kFull},
                      TLogTextCase{"OneOverTheLimit", kFull + L"b", Cut(kFull, 2001)},
                      // The cut counts the page's characters, not the escaped ones.
                      TLogTextCase{"LineBreaksAtTheCut", std::wstring(2500, L'\n'),
                                   Cut(
                                       [] {
                                         std::wstring escaped;
                                         for (int i = 0; i < 2000; ++i) escaped += L"\\n";
                                         return escaped;
                                       }(),
                                       2500)},
                      // A pair of surrogates is kept whole or not at all.
                      TLogTextCase{"SurrogatePairAtTheCut", std::wstring(1999, L'a') + L"\U0001F600" + L"z",
                                   Cut(std::wstring(1999, L'a'), 2002)}),
    [](const ::testing::TestParamInfo<TLogTextCase>& info) { return std::string(info.param.Label); });

// Ten times the line breaks cost about ten times as long; replacing them one by one in place
// (each replacement moving the rest of the text) costs a hundred times as long.
TEST(PageTextInLogSpeed, ReplacingEveryLineBreakIsLinear) {
  const std::wstring small(100000, L'\n'), large(1000000, L'\n');
  std::wstring smallOut, largeOut;
  const TFastest ticks = FastestOfFive([&] { smallOut = ReplaceAll(small, L"\n", L"\\n"); },
                                       [&] { largeOut = ReplaceAll(large, L"\n", L"\\n"); });
  ASSERT_EQ(smallOut.size(), 200000u);
  ASSERT_EQ(largeOut.size(), 2000000u);
  const int64_t smallTicks = ticks.First, largeTicks = ticks.Second;
  EXPECT_LT(largeTicks, 35 * smallTicks) << "100,000: " << smallTicks << " ticks, 1,000,000: " << largeTicks;
}

TEST(PageTextInLogSpeed, AMillionLineBreaksCostNoMoreThanTheKeptPart) {
  const std::wstring small(kPageTextLogLimit + 1, L'\n'), large(1000000, L'\n');
  std::wstring smallOut, largeOut;
  const TFastest ticks =
      FastestOfFive([&] { smallOut = PageTextForLog(small); }, [&] { largeOut = PageTextForLog(large); });
  EXPECT_EQ(largeOut.substr(0, 4), L"\\n\\n");
  const int64_t smallTicks = ticks.First, largeTicks = ticks.Second;
  EXPECT_LT(largeTicks, 35 * smallTicks) << "2,001: " << smallTicks << " ticks, 1,000,000: " << largeTicks;
}

TEST(TextRules, ReplaceAllReplacesEveryMatchOnce) {
  EXPECT_EQ(ReplaceAll(L"a-b--c", L"-", L"--"), L"a--b----c");
  EXPECT_EQ(ReplaceAll(L"aaaa", L"aa", L"a"), L"aa");
  EXPECT_EQ(ReplaceAll(L"abc", L"", L"x"), L"abc");
  EXPECT_EQ(ReplaceAll(L"abc", L"abc", L""), L"");
  EXPECT_EQ(ReplaceAll(L"xyz", L"q", L"r"), L"xyz");
}
