// The browser commands: actions 10 to 13 and the command word of action 16.
#include "browser_fixture.h"

using namespace browsertest;

namespace {
struct TCommandCase {
  const char* Label;
  int Action;  // 10..13, or 16 with `command`
  std::wstring Command;
  bool CanGoBack, CanGoForward;
  std::vector<std::wstring> ExpectedCalls;  // engine calls the action makes
  std::string Word;                         // in the log line
};

class BrowserCommand : public BrowserTest, public ::testing::WithParamInterface<TCommandCase> {};

const std::vector<std::wstring> kCommandCalls = {L"get_CanGoBack", L"get_CanGoForward", L"GoBack",
                                                 L"GoForward",     L"Reload",           L"Stop",
                                                 L"Navigate",      L"NavigateToString"};
}  // namespace

TEST_P(BrowserCommand, AppliesTheOperationAndLogsTheWord) {
  const TCommandCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  engine::SetHistory(1, c.CanGoBack, c.CanGoForward);
  // Calls recorded while ReadyHost set up the browser are skipped by starting from this index, so
  // only calls made by the action itself are compared.
  const size_t before = engine::CallsOf(1).size();

  // Action 16 takes the command word through Control; actions 10 to 13 take only the Rectangle
  // name, so the same expectations cover both routes.
  const int32_t result = c.Action == 16 ? Control(L"Rect1", c.Command) : FHost->ExecW(c.Action, {L"Rect1"});
  EXPECT_EQ(result, 1);
  std::vector<std::wstring> made;
  // Only calls named in kCommandCalls are kept, so any other engine call made along the way cannot
  // change the comparison.
  const auto calls = engine::CallsOf(1);
  for (size_t i = before; i < calls.size(); ++i)
    if (std::find(kCommandCalls.begin(), kCommandCalls.end(), calls[i].Name) != kCommandCalls.end())
      made.push_back(calls[i].Name);
  EXPECT_EQ(made, c.ExpectedCalls);
  // The log shows the normalised word, not the text as passed: " refresh " is logged as "REFRESH"
  // and "\tsToP\r\n" as "STOP".
  EXPECT_TRUE(LogHas("Browser control \"" + c.Word + "\" applied to \"Rect1\""));
  EXPECT_FALSE(FHost->HasVar("[LastError]"));
}

// Back and Forward first ask the engine whether history allows the step, so with CanGoBack false
// case BackWithEmptyHistory records get_CanGoBack and no GoBack, yet still succeeds and logs
// "BACK".
INSTANTIATE_TEST_SUITE_P(
    Browser, BrowserCommand,
    ::testing::Values(TCommandCase{"Back", 10, L"", true, false, {L"get_CanGoBack", L"GoBack"}, "BACK"},
                      TCommandCase{"BackWithEmptyHistory", 10, L"", false, true, {L"get_CanGoBack"}, "BACK"},
                      TCommandCase{"Forward", 11, L"", false, true, {L"get_CanGoForward", L"GoForward"}, "FORWARD"},
                      TCommandCase{"ForwardWithEmptyHistory", 11, L"", true, false, {L"get_CanGoForward"}, "FORWARD"},
                      TCommandCase{"Refresh", 12, L"", false, false, {L"Reload"}, "REFRESH"},
                      TCommandCase{"Stop", 13, L"", false, false, {L"Stop"}, "STOP"},
                      TCommandCase{"WordTrimmedAndUpperCased", 16, L" refresh ", false, false, {L"Reload"}, "REFRESH"},
                      TCommandCase{"WordWithControlCharacters", 16, L"\tsToP\r\n", false, false, {L"Stop"}, "STOP"},
                      TCommandCase{"WordBack", 16, L"back", true, true, {L"get_CanGoBack", L"GoBack"}, "BACK"}),
    [](const ::testing::TestParamInfo<TCommandCase>& info) { return std::string(info.param.Label); });

TEST_F(BrowserTest, UnknownCommandWordsFailWithTheTextAsPassed) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  const size_t before = engine::CallsOf(1).size();
  // Each word fails after trimming and upper-casing: "RELOAD" is not a command word even though
  // Reload is the engine call, " Go back " becomes "GO BACK", the empty text stays empty, and "B
  // ACK" keeps its inner blank.
  for (const std::wstring& word :
       {std::wstring(L"reload"), std::wstring(L" Go back "), std::wstring(L""), std::wstring(L"B ACK")}) {
    EXPECT_EQ(Control(L"Rect1", word), 0) << testhost::Utf8(word);
    // The message carries the word as passed, untrimmed and converted with Ansi, not the
    // normalised form.
    EXPECT_EQ(LastError(), "Unsupported browser command: " + testhost::Ansi(word));
  }
  EXPECT_TRUE(LogHas("ERROR: Unsupported browser command: reload"));
  // A refused word reaches no engine call at all.
  EXPECT_EQ(engine::CallsOf(1).size(), before);
}

// Checks come in a fixed order: first whether a host is registered for the Rectangle, then whether
// it is ready, and only after that the command word.
TEST_F(BrowserTest, CommandsNeedARegisteredAndReadyHost) {
  AddRectangle("Rect1");
  EXPECT_EQ(FHost->ExecW(12, {L"Rect1"}), 0);
  EXPECT_EQ(LastError(), "No WebView2 instance is attached to \"Rect1\".");
  ASSERT_EQ(Create(L"Rect1"), 1);
  // Not ready until the engine's completions arrive; an unknown word is not even looked at.
  EXPECT_EQ(Control(L"Rect1", L"reload"), 0);
  EXPECT_EQ(LastError(), "WebView2 is not ready yet.");
  EXPECT_EQ(FHost->ExecW(10, {L"Rect1"}), 0);
  EXPECT_EQ(LastError(), "WebView2 is not ready yet.");
  // Navigate is accepted while the host is not ready, unlike the commands above; after
  // WaitReady(1) the same Back action succeeds.
  EXPECT_EQ(Navigate(L"Rect1", L"https://queued.example/"), 1);
  ASSERT_TRUE(WaitReady(1));
  EXPECT_EQ(FHost->ExecW(10, {L"Rect1"}), 1);
}
