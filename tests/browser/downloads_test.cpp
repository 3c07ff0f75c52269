// zkTamrelDownloads on the engine double: a browser with a download choice subscribes
// DownloadStarting; a folder gets each download as a safe, numbered file with the dialog hidden,
// block cancels it; when a download ends, completed or interrupted, the variable receives its JSON
// line and the script runs, through the delivery queue. The choice waits for readiness, ends with
// the browser, and a runtime without ICoreWebView2_4 is named.
#include "host_output_fixture.h"

using namespace browsertest;

namespace {
// These are state and interrupt-reason numbers handed to Engine().EndDownload. The expected JSON
// below shows kNetworkFailed turning into "network_failed" and the states turning into
// "interrupted" and "completed".
constexpr int32_t kInterrupted = 1, kCompleted = 2, kNetworkFailed = 12;
const wchar_t kUrl[] = L"https://app.example/report.pdf";

class Downloads : public HostOutputTest {
 protected:
  // Runs zkTamrelDownloads for Rect1 with a folder (or a choice such as block), the variable to
  // set and the script to run. The tests expect 1 on success and 0, with LastError set, on
  // failure.
  int32_t Choose(const std::wstring& folder, const std::wstring& variable = L"[Done]",
                 const std::wstring& script = L"GoSub \"Saved\"") {
    return Exec("zkTamrelDownloads", {L"Rect1", folder, variable, script});
  }
  // Starts a download on webview 1 that the runtime would save as suggested; waits for the decision.
  int32_t Start(const std::wstring& suggested, const std::wstring& url = kUrl) {
    // The index the double returns identifies this download for Decision and EndDownload. Draining
    // runs whatever the host queued in response.
    const int32_t index = Engine().StartDownload(1, url, suggested, 1000);
    DrainPostedMessages();
    return index;
  }
  // These are the values the host's handler left on the download event. Made is the double's
  // answer, 1 once a decision exists; Path is the result file path; Cancel and Handled are the two
  // flags.
  struct TDecision {
    int32_t Made;
    std::wstring Path;
    bool Cancel, Handled;
  };
  TDecision Decision(int32_t index) {
    TDecision d{};
    d.Made = Engine().DownloadDecision(1, index, d.Path, d.Cancel, d.Handled);
    return d;
  }
  std::wstring Folder() const { return FFolder.Path(); }

  // The tests append file names straight to Folder(), so the expected paths show that Path ends
  // with a separator.
  testhost::TScopedTempDir FFolder{L"downloads"};
};

TEST_F(Downloads, AFolderTakesTheDownloadWithoutADialog) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  ASSERT_EQ(Choose(Folder()), 1) << LastError();
  // Only the suggested file name is kept; the suggested directory is dropped in favour of the
  // chosen folder.
  const TDecision d = Decision(Start(L"C:\\Users\\me\\Downloads\\report.pdf"));
  EXPECT_EQ(d.Made, 1);
  EXPECT_EQ(d.Path, Folder() + L"report.pdf");
  EXPECT_FALSE(d.Cancel);
  EXPECT_TRUE(d.Handled);
}

TEST_F(Downloads, ATakenNameGetsANumber) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  // A file already present under the name forces numbering, so report.pdf becomes report (1).pdf.
  ASSERT_TRUE(testhost::WriteFileBytes(Folder() + L"report.pdf", "old"));
  ASSERT_EQ(Choose(Folder()), 1) << LastError();
  EXPECT_EQ(Decision(Start(L"C:\\dl\\report.pdf")).Path, Folder() + L"report (1).pdf");
  // The first one is still running: its name is taken too.
  EXPECT_EQ(Decision(Start(L"C:\\dl\\report.pdf")).Path, Folder() + L"report (2).pdf");
}

struct TNameCase {
  const char* Label;
  std::wstring Suggested;
  std::wstring File;
};
// Lets gtest print a failing case by its Label instead of dumping the struct's bytes.
void PrintTo(const TNameCase& c, std::ostream* os) { *os << c.Label; }

class HostileNames : public Downloads, public ::testing::WithParamInterface<TNameCase> {};

TEST_P(HostileNames, LandInsideTheFolder) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  ASSERT_EQ(Choose(Folder()), 1) << LastError();
  EXPECT_EQ(Decision(Start(GetParam().Suggested)).Path, Folder() + GetParam().File);
}

// Each suggested name ends up as a bare file name inside the chosen folder. Directories and ".."
// are dropped, a device name gets a leading "_", each refused character becomes "_", trailing dots
// and blanks and a leading dot are removed, and an empty result becomes "download".
INSTANTIATE_TEST_SUITE_P(Names, HostileNames,
                         ::testing::Values(TNameCase{"ClimbingOut", L"C:\\dl\\..\\..\\Windows\\evil.exe", L"evil.exe"},
                                           TNameCase{"OnlyDots", L"C:\\dl\\..", L"download"},
                                           TNameCase{"ForwardSlashes", L"a/b/../c.txt", L"c.txt"},
                                           TNameCase{"DeviceName", L"C:\\dl\\CON.txt", L"_CON.txt"},
                                           TNameCase{"DeviceWithoutExtension", L"nul", L"_nul"},
                                           TNameCase{"RefusedCharacters", L"C:\\dl\\a<b>c:d\"e|f?g*.txt",
                                                     L"a_b_c_d_e_f_g_.txt"},
                                           TNameCase{"TrailingDotsAndBlanks", L"C:\\dl\\report.pdf. . ", L"report.pdf"},
                                           TNameCase{"HiddenByALeadingDot", L"C:\\dl\\.profile", L"profile"},
                                           TNameCase{"Nothing", L"", L"download"}));

TEST_F(Downloads, BlockCancelsAndReports) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  // " BLOCK " here and "block" further down both select blocking, so the choice is accepted with
  // surrounding blanks and in either case.
  ASSERT_EQ(Choose(L" BLOCK "), 1) << LastError();
  // Mark records the current end of the host output, so HostOutput(mark) returns only what comes
  // after it.
  const size_t mark = Mark();
  const TDecision d = Decision(Start(L"C:\\dl\\report.pdf"));
  EXPECT_TRUE(d.Cancel);
  // A blocked download is reported straight away, with an empty file, 0 bytes and an empty reason,
  // followed by the script run.
  EXPECT_EQ(HostOutput(mark),
            (std::vector<std::string>{"set [Done]={\"url\":\"https://app.example/report.pdf\",\"file\":\"\",\"state\":"
                                      "\"blocked\",\"bytes\":0,\"reason\":\"\"}",
                                      "run GoSub \"Saved\""}));
}

TEST_F(Downloads, TheEndReachesTheVariableAndTheScript) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  ASSERT_EQ(Choose(Folder()), 1) << LastError();
  // The quotes in this suggested name come out as "_" in the file name, as the first expected JSON
  // line shows.
  const int32_t done = Start(L"C:\\dl\\a \"quoted\" name.txt");
  // This second download, with its own URL, keeps running while the first one ends.
  const int32_t failed = Start(L"C:\\dl\\b.txt", L"https://app.example/b.txt");
  size_t mark = Mark();
  Engine().EndDownload(1, done, kCompleted, 0, 1000);
  DrainPostedMessages();
  std::wstring folderJson;
  // Doubles each backslash of the folder, the way the file path is escaped inside the JSON line.
  for (wchar_t c : Folder()) folderJson += c == L'\\' ? std::wstring(L"\\\\") : std::wstring(1, c);
  EXPECT_EQ(HostOutput(mark),
            (std::vector<std::string>{
                "set [Done]={\"url\":\"https://app.example/report.pdf\",\"file\":\"" + testhost::Ansi(folderJson) +
                    "a _quoted_ name.txt\",\"state\":\"completed\",\"bytes\":1000,\"reason\":\"\"}",
                "run GoSub \"Saved\""}));
  mark = Mark();
  // The download is interrupted with a network failure after 300 bytes.
  Engine().EndDownload(1, failed, kInterrupted, kNetworkFailed, 300);
  DrainPostedMessages();
  EXPECT_EQ(HostOutput(mark),
            (std::vector<std::string>{
                "set [Done]={\"url\":\"https://app.example/b.txt\",\"file\":\"" + testhost::Ansi(folderJson) +
                    "b.txt\",\"state\":\"interrupted\",\"bytes\":300,\"reason\":\"network_failed\"}",
                "run GoSub \"Saved\""}));
  // Each watch ends with its download.
  EXPECT_EQ(CountCalls(engine::CallsOf(1), L"remove_StateChanged"), 2);
}

TEST_F(Downloads, NothingReachesTheHostInsideTheEngineEvent) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  ASSERT_EQ(Choose(L"block"), 1) << LastError();
  const size_t mark = Mark();
  Engine().StartDownload(1, kUrl, L"C:\\dl\\x.bin", -1);
  // Pumped until the engine's event was handled but not the host's delivery after it.
  testhost::PumpUntil([&] { return Engine().PendingDeliveries() == 0; });
  bool cancel = false, handled = false;
  std::wstring path;
  // The decision was already made inside the engine's event, while nothing had yet been written to
  // host output.
  ASSERT_EQ(Engine().DownloadDecision(1, 0, path, cancel, handled), 1);
  EXPECT_EQ(HostOutput(mark), std::vector<std::string>{});
  DrainPostedMessages();
  // The variable's set and the script run arrive only through the host's later delivery.
  EXPECT_EQ(HostOutput(mark).size(), 2u);
}

TEST_F(Downloads, GivenBeforeReadinessTheyWaitAndApplyWhenReady) {
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1"), 1);
  ASSERT_EQ(Choose(Folder()), 1) << LastError();
  // The choice was accepted before readiness, but the subscription is held back until then.
  EXPECT_EQ(FindCall(engine::CallsOf(1), L"add_DownloadStarting"), -1);
  ASSERT_TRUE(WaitReady(1));
  EXPECT_EQ(CountCalls(engine::CallsOf(1), L"add_DownloadStarting"), 1);
  EXPECT_EQ(Decision(Start(L"C:\\dl\\report.pdf")).Path, Folder() + L"report.pdf");
  EXPECT_TRUE(LogHas("Downloads of Rectangle \"Rect1\" applied now that its browser is ready."));
}

TEST_F(Downloads, WithoutTheActionNothingIsSubscribed) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  EXPECT_EQ(FindCall(engine::CallsOf(1), L"add_DownloadStarting"), -1);
  const TDecision d = Decision(Start(L"C:\\dl\\report.pdf"));
  // Without the action, the runtime's own suggested path stays in place and Handled stays false.
  EXPECT_EQ(d.Path, L"C:\\dl\\report.pdf");
  EXPECT_FALSE(d.Handled);
}

TEST_F(Downloads, AnEmptyFolderKeepsTheRuntimesFileAndHidesTheDialog) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  ASSERT_EQ(Choose(L""), 1) << LastError();
  const TDecision d = Decision(Start(L"C:\\dl\\report.pdf"));
  EXPECT_EQ(d.Path, L"C:\\dl\\report.pdf");
  EXPECT_TRUE(d.Handled);
  // An empty folder marks the event handled but never sets a result path.
  EXPECT_EQ(FindCall(engine::CallsOf(1), L"put_ResultFilePath"), -1);
}

TEST_F(Downloads, DestroyEndsThem) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  ASSERT_EQ(Choose(Folder()), 1) << LastError();
  Start(L"C:\\dl\\report.pdf");
  // Destroy drops the DownloadStarting subscription and the running download's StateChanged watch.
  ASSERT_EQ(Destroy(L"Rect1"), 1);
  const std::vector<TEngineCall> calls = engine::CallsOf(1);
  EXPECT_EQ(CountCalls(calls, L"remove_DownloadStarting"), 1);
  EXPECT_EQ(CountCalls(calls, L"remove_StateChanged"), 1);
  // The new browser is webview 2. The earlier choice is not carried over to it.
  ASSERT_EQ(Create(L"Rect1"), 1);
  ASSERT_TRUE(WaitReady(2));
  EXPECT_EQ(FindCall(engine::CallsOf(2), L"add_DownloadStarting"), -1);
}

TEST_F(Downloads, ARuntimeWithoutICoreWebView2_4IsNamed) {
  // The double is told to withhold some later interfaces; with this setting the action names
  // ICoreWebView2_4 as missing.
  Engine().SetLaterInterfaces(false, false, true);
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  EXPECT_EQ(Choose(Folder()), 0);
  EXPECT_EQ(LastError(), "This WebView2 runtime cannot handle downloads (no ICoreWebView2_4): update it.");
}

TEST_F(Downloads, AMissingFolderFails) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  // A folder that does not exist is rejected before anything is subscribed.
  EXPECT_EQ(Choose(Folder() + L"nowhere"), 0);
  EXPECT_EQ(LastError(), "The download folder \"" + testhost::Ansi(Folder()) + "nowhere\" does not exist.");
  EXPECT_EQ(FindCall(engine::CallsOf(1), L"add_DownloadStarting"), -1);
}

}  // namespace
