// The limit of page-driven log lines per browser, on a clock the test moves; and a page that
// posts more messages at once than the limit lets through.
#include "browser/page_log_limit.h"
#include <gtest/gtest.h>
#include <regex>
#include "host_output_fixture.h"
#include "test_env.h"

using namespace browsertest;

namespace {
ULONGLONG Now = 0;
ULONGLONG WINAPI TestClock() { return Now; }

// Admits `count` lines at the current time; how many were admitted.
int AdmitMany(TPageLogLimit& limit, int count, const std::wstring& name = L"Rect1") {
  int admitted = 0;
  for (int i = 0; i < count; ++i) admitted += limit.Admit(name) ? 1 : 0;
  return admitted;
}

// The texts of the log's lines, after their time stamp and ids.
std::vector<std::string> Texts(const testhost::TScopedLocalAppData& appData) {
  std::vector<std::string> texts;
  for (const std::string& line : appData.LogLines()) {
    const size_t ids = line.find(" | TID=");
    const size_t at = ids == std::string::npos ? std::string::npos : line.find(" | ", ids + 1);
    texts.push_back(at == std::string::npos ? line : line.substr(at + 3));
  }
  return texts;
}
}  // namespace

TEST(PageLogLimit, FiftyLinesASecondThenOneSummaryWhenLoggingResumes) {
  testhost::TScopedLocalAppData appData;
  Now = 5000;
  {
    TPageLogLimit limit(&TestClock);
    EXPECT_EQ(AdmitMany(limit, 60), 50);
    Now = 5999;  // still the same second
    EXPECT_EQ(AdmitMany(limit, 3), 0);
    EXPECT_TRUE(appData.LogLines().empty());
    Now = 6000;
    EXPECT_TRUE(limit.Admit(L"Rect1"));
    EXPECT_EQ(Texts(appData), std::vector<std::string>{
                                  "13 page-driven log line(s) of Rectangle \"Rect1\" were not logged (more than 50 a "
                                  "second)"});
    EXPECT_EQ(AdmitMany(limit, 49), 49);  // the new second's fifty, the resumed line included
    EXPECT_FALSE(limit.Admit(L"Rect1"));
    Now = 9000;  // a quiet stretch: a full second again, and the one refused line summed up
    EXPECT_EQ(AdmitMany(limit, 50), 50);
    EXPECT_EQ(appData.LogLines().size(), 2u);
    EXPECT_FALSE(limit.Admit(L"Renamed"));
    EXPECT_FALSE(limit.Admit(L"Renamed"));
  }
  // The limit's end (the browser's) sums up what was refused last, under the name it had then.
  const auto texts = Texts(appData);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1], "1 page-driven log line(s) of Rectangle \"Rect1\" were not logged (more than 50 a second)");
  EXPECT_EQ(texts[2], "2 page-driven log line(s) of Rectangle \"Renamed\" were not logged (more than 50 a second)");
}

TEST(PageLogLimit, NothingRefusedWritesNoSummary) {
  testhost::TScopedLocalAppData appData;
  Now = 100;
  {
    TPageLogLimit limit(&TestClock);
    for (int second = 0; second < 5; ++second, Now += 1000) EXPECT_EQ(AdmitMany(limit, 50), 50);
  }
  EXPECT_TRUE(appData.LogLines().empty());
}

// Every message reaches the host; the log gets at most the limit's lines and one line that
// counts the rest, so that logged and counted lines add up to the messages.
TEST_F(HostOutputTest, AFloodOfPageMessagesIsDeliveredWholeButLoggedOnlyUpToTheLimit) {
  ReadyHost();
  ASSERT_EQ(Bridge(L"Rect1", L"[Msg]", L"Script"), 1);
  const size_t mark = Mark();
  const size_t logMark = LogTexts().size();
  constexpr int kMessages = 400;
  for (int i = 0; i < kMessages; ++i) Engine().PostWebMessage(1, L"m" + std::to_wstring(i));
  DrainPostedMessages();
  EXPECT_EQ(HostOutput(mark).size(), 2u * kMessages);
  EXPECT_EQ(FHost->Var("[Msg]"), "m" + std::to_string(kMessages - 1));
  ASSERT_EQ(Destroy(L"Rect1"), 1);  // sums up what was still not logged

  const std::regex summary(
      R"(^(\d+) page-driven log line\(s\) of Rectangle "Rect1" were not logged \(more than 50 a second\)$)");
  int logged = 0, counted = 0;
  for (const std::string& text : LogSince(logMark)) {
    std::smatch m;
    if (text.rfind("Web message received from Rectangle \"Rect1\"; length=", 0) == 0) ++logged;
    if (std::regex_match(text, m, summary)) counted += std::stoi(m[1]);
  }
  EXPECT_EQ(logged + counted, kMessages);
  EXPECT_GT(counted, 0);
}
