// The fuzz run's log check must reject what a broken writer leaves: a line without its fields,
// a partial last line, two lines run together, invalid UTF-8, another thread's id.
#include <gtest/gtest.h>
#include <string>
#include "log_check.h"

namespace {
// One log sample. WellFormed says whether FirstLogFault must return an empty string for Bytes.
struct TLogCase {
  const char* Label;
  std::string Bytes;
  bool WellFormed;
};
// gtest prints a failing parameter through PrintTo, so a failure shows the label instead of the
// raw bytes.
void PrintTo(const TLogCase& c, std::ostream* os) { *os << c.Label; }

// Ids 42 and 7 match the literal PID and TID fields of the samples. The mark is the two-byte UTF-8
// sequence that the MarkedContinuation and ContinuationFirst samples put at the start of a line.
soak::TLogForm Form() {
  soak::TLogForm form;
  form.ProcessId = 42;
  form.ThreadId = 7;
  form.TimeSeparator = ":";
  form.ContinuationMark = "\xC2\xB6";
  return form;
}

// 23 bytes, the stamp length HoldsAnotherHeader expects with the ":" separator.
const std::string kStamp = "2026-12-10 14:05:09.007";
const std::string kLine = kStamp + " | PID=42 | TID=7 | tamrelCreate called for Rectangle \"Rect1\"\r\n";

class LogForm : public ::testing::TestWithParam<TLogCase> {};
}  // namespace

TEST_P(LogForm, TellsWellFormedFromBroken) {
  const TLogCase& c = GetParam();
  const std::string fault = soak::FirstLogFault(c.Bytes, Form());
  // Only whether a fault is found is checked, not its text.
  if (c.WellFormed) {
    EXPECT_EQ(fault, "");
  } else {
    EXPECT_NE(fault, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LogForm,
    ::testing::Values(
        TLogCase{"Empty", "", true}, TLogCase{"OneLine", kLine, true},
        TLogCase{"EmptyText", kStamp + " | PID=42 | TID=7 | \r\n", true},
        TLogCase{"ThreeWriters",
                 kLine + kStamp + " | PID=42 | TID=7 | NeoBookDependency | found\r\n" + kStamp + " | WebAssets | x\r\n",
                 true},
        TLogCase{"TextWithUtf8", kStamp + " | PID=42 | TID=7 | caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\r\n", true},
        TLogCase{"MarkedContinuation", kStamp + " | PID=42 | TID=7 | a\r\n\xC2\xB6 b\"\r\n" + kLine, true},
        TLogCase{"BarsInTheText", kStamp + " | PID=42 | TID=7 | Browser event: TitleChanged | a | b\r\n", true},
        TLogCase{"PartialLastLine", kLine + kStamp + " | PID=42 | TID=7 | cut", false},
        TLogCase{"UnmarkedContinuation", kStamp + " | PID=42 | TID=7 | a\r\nb\r\n", false},
        TLogCase{"ContinuationFirst", "\xC2\xB6 b\r\n", false},
        TLogCase{"LinesRunTogether", kStamp + " | PID=42 | TID=7 | a" + kLine, false},
        TLogCase{"ByteOrderMark", "\xEF\xBB\xBF" + kLine, false},
        TLogCase{"AnsiByte", kStamp + " | PID=42 | TID=7 | caf\xE9\r\n", false},
        TLogCase{"OverlongUtf8", kStamp + " | PID=42 | TID=7 | \xC0\xAF\r\n", false},
        TLogCase{"EncodedSurrogate", kStamp + " | PID=42 | TID=7 | \xED\xA0\x80\r\n", false},
        TLogCase{"CutUtf8", kStamp + " | PID=42 | TID=7 | \xE2\x82\r\n", false},
        TLogCase{"OtherThread", kStamp + " | PID=42 | TID=8 | x\r\n", false},
        TLogCase{"OtherProcess", kStamp + " | PID=43 | TID=7 | x\r\n", false},
        TLogCase{"LeadingZeroId", kStamp + " | PID=042 | TID=7 | x\r\n", false},
        TLogCase{"NoMilliseconds", "2026-12-10 14:05:09 | PID=42 | TID=7 | x\r\n", false},
        TLogCase{"MonthThirteen", "2026-13-10 14:05:09.007 | PID=42 | TID=7 | x\r\n", false},
        TLogCase{"BareLineFeedEnd", kStamp + " | PID=42 | TID=7 | x\n", false},
        TLogCase{"NoTextSeparator", kStamp + " | PID=42 | TID=7\r\n", false}),
    [](const ::testing::TestParamInfo<TLogCase>& info) { return std::string(info.param.Label); });
