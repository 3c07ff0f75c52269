// The log rolls over at 10 MB: tamrelDesk.log becomes tamrelDesk.1.log (the one previous file
// kept), also while several processes write, without losing or tearing a line.
#include <gtest/gtest.h>
#include <windows.h>
#include <regex>
#include <string>
#include <vector>
#include "support/diagnostic_log.h"
#include "child_processes.h"
#include "test_env.h"

using namespace testhost;

namespace {
constexpr int kRollChildren = 2, kRollLinesPerChild = 300;
constexpr size_t kRollOverBytes = 10u * 1024 * 1024;

// One child's line: its number, the line's index and about a kilobyte of y.
std::string RollLineText(int child, int index) {
  return "r" + std::to_string(child) + "-" + std::to_string(index) + "-" +
         std::string(900 + static_cast<size_t>(index * 13 + child * 7) % 200, 'y');
}

// A child of the test below, in a copy of this program started with the variable set: waits
// for the common start, writes its lines and ends before any test runs.
const bool kIsRollChild = [] {
  wchar_t value[128];
  const DWORD length = GetEnvironmentVariableW(L"TAMREL_ROLL_CHILD", value, 128);
  if (length == 0 || length >= 128) return false;
  const int child = value[0] - L'0';
  HANDLE start = OpenEventW(SYNCHRONIZE, FALSE, value + 2);
  if (start) WaitForSingleObject(start, 30000);
  for (int i = 0; i < kRollLinesPerChild; ++i) WriteLog(Widen(RollLineText(child, i)));
  TerminateProcess(GetCurrentProcess(), 0);
  return true;
}();

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "a line without its end";
  return lines;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
}  // namespace

TEST(LogRollOver, TwoProcessesRollTheLogOverOnceKeepingOnePreviousFileAndEveryLine) {
  TScopedLocalAppData appData;
  const std::wstring folder = appData.Dir() + L"tamrelDesk\\";
  ASSERT_TRUE(ForceDirectories(folder));
  // A previous file from an earlier roll-over, and a log 100 KB short of the size.
  ASSERT_TRUE(WriteFileBytes(folder + L"tamrelDesk.1.log", "an older previous file\r\n"));
  std::string seed;
  for (int i = 0; seed.size() < kRollOverBytes - 100 * 1024; ++i)
    seed += "seed-" + std::to_string(i) + "-" + std::string(1000, 'z') + "\r\n";
  ASSERT_TRUE(WriteFileBytes(appData.LogPath(), seed));

  ASSERT_NO_FATAL_FAILURE(supporttest::RunChildrenTogether(L"TAMREL_ROLL_CHILD", L"tamrelRollStart", kRollChildren));

  const std::string previous = ReadFileBytes(folder + L"tamrelDesk.1.log"), current = ReadFileBytes(appData.LogPath());
  EXPECT_FALSE(Exists(folder + L"tamrelDesk.2.log"));
  EXPECT_EQ(previous.find("an older previous file"), std::string::npos) << "the older previous file was kept";
  ASSERT_GE(previous.size(), kRollOverBytes) << "no roll-over";
  EXPECT_EQ(previous.compare(0, seed.size(), seed), 0) << "the rolled log does not begin with the old log";
  EXPECT_LT(current.size(), kRollOverBytes);

  // Every child's line once, whole and in its child's order: the previous file's, then the log's.
  const std::regex form(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} \| PID=\d+ \| TID=\d+ \| (r(\d)-(\d+)-y*)$)");
  std::vector<int> next(kRollChildren, 0);
  int inPrevious = 0, inCurrent = 0;
  for (int file = 0; file < 2; ++file) {
    const std::vector<std::string> lines = Lines(file == 0 ? previous.substr(seed.size()) : current);
    (file == 0 ? inPrevious : inCurrent) = static_cast<int>(lines.size());
    for (const std::string& line : lines) {
      std::smatch m;
      ASSERT_TRUE(std::regex_match(line, m, form)) << line.substr(0, 200);
      const int child = std::stoi(m[2]), index = std::stoi(m[3]);
      ASSERT_LT(child, kRollChildren);
      EXPECT_EQ(index, next[child]) << "child " << child;
      EXPECT_EQ(m[1].str(), RollLineText(child, index));
      next[child] = index + 1;
    }
  }
  EXPECT_EQ(next, std::vector<int>(kRollChildren, kRollLinesPerChild));
  EXPECT_GT(inPrevious, 0);
  EXPECT_GT(inCurrent, 0);
}
