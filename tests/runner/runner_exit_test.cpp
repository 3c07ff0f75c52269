// The runner as an author meets it: a publication file that cannot run gives its message and a
// non-zero exit before anything runs; a run whose Expect, WaitFor or Screenshot fails ends
// with exit code 1; a good run on the engine double ends with 0.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "runner_process.h"
#include "toolhost/test_env.h"

namespace runnertest {
namespace {

// Each test gets its own temporary folder, removed afterwards, which holds the publication files
// and is also passed as the pictures folder. The local app data folder is scoped to the test.
class RunnerExit : public ::testing::Test {
 protected:
  void SetUp() override {
    FDir = testhost::MakeTempDir(L"runner");
    ASSERT_FALSE(FDir.empty());
  }
  void TearDown() override { testhost::RemoveTree(FDir); }

  // Writes the text as raw bytes under the temporary folder and returns the full path. A failed
  // write is reported without stopping the test, so the runner then meets a missing or partial
  // file.
  std::wstring Write(const std::string& text, const std::wstring& name = L"test.pub") {
    const std::wstring path = FDir + name;
    EXPECT_TRUE(testhost::WriteFileBytes(path, text));
    return path;
  }
  // Runs the runner on the release folder of the engine double with the given publication text.
  // The options are placed in front as they stand, so a caller must end them with a space, as
  // "--report-module " and "--check " do.
  TRunnerResult Run(const std::string& text, const std::wstring& options = L"") {
    return RunRunner(options + L"--release " + Quote(DoubleReleaseFolder()) + L" --pictures " + Quote(FDir) + L" " +
                     Quote(Write(text)));
  }

  testhost::TScopedLocalAppData FAppData;
  std::wstring FDir;
};

const char kHeader[] = "Window \"Test\" 640 480\nRectangle \"Dash\" 0 0 640 480\n:Startup\n";

TEST_F(RunnerExit, PublicationsThatCannotRunStopBeforeTheirFirstLine) {
  const struct {
    std::string Script;
    DWORD ExitCode;
    const char* Message;
  } cases[] = {
      {"SetVar \"[a]\" \"1\"\nzkTamrelCreate \"Dash\n", 2, "line 5: syntax error: parameter 1 has no closing"},
      {"SetVar \"[a]\" \"1\"\nzkTamrelCreat \"Dash\" \"\"\n", 2, "line 5: unknown action \"zkTamrelCreat\""},
      {"SetVar \"[a]\" \"1\"\nzkTamrelCreate \"Dash\"\n", 2, "line 5: zkTamrelCreate takes 2 parameters, not 1"},
      {"SetVar \"[a]\" \"1\"\nzkTamrelSetZoom \"Dash\" \"150\" \"x\"\n", 2,
       "line 5: zkTamrelSetZoom takes 2 parameters, not 3"},
      {"SetVar \"[a]\" \"1\"\nzkTamrelCreate \"Nowhere\" \"\"\n", 2,
       "line 5: unknown Rectangle \"Nowhere\": the publication defines only \"Dash\""},
      {"SetVar \"[a]\" \"1\"\nGoSub \"Missing\"\n", 2, "line 5: GoSub to a label the publication does not have"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Script);
    const TRunnerResult r = Run(kHeader + c.Script);
    EXPECT_EQ(r.ExitCode, c.ExitCode) << r.Output;
    EXPECT_NE(r.Output.find("error: "), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find(c.Message), std::string::npos) << r.Output;
    EXPECT_EQ(r.Output.find("SetVar [a]"), std::string::npos) << "a line ran: " << r.Output;
  }
}

TEST_F(RunnerExit, EveryBadLineOfAFileIsNamed) {
  const TRunnerResult r =
      Run(std::string(kHeader) + "zkTamrelBack \"Dash\" \"x\"\nFoo \"1\"\n:Sub\nzkTamrelCreate \"Side\" \"\"\n");
  EXPECT_EQ(r.ExitCode, 2u) << r.Output;
  EXPECT_NE(r.Output.find("line 4: zkTamrelBack takes 1 parameter, not 2"), std::string::npos) << r.Output;
  EXPECT_NE(r.Output.find("line 5: unknown action \"Foo\""), std::string::npos) << r.Output;
  EXPECT_NE(r.Output.find("line 7: unknown Rectangle \"Side\""), std::string::npos) << r.Output;
}

// A missing or empty release folder ends with 3, a missing or unstartable publication ends with 2,
// and "--release" with no value after it ends with 4, the usage code.
TEST_F(RunnerExit, MissingFilesAndFoldersAreNamed) {
  const std::wstring good = Write(std::string(kHeader) + "SetVar \"[a]\" \"1\"\n", L"good.pub");
  const std::wstring empty = FDir + L"empty-release\\";
  // The result is not checked. If the folder already existed, the case still only needs a folder
  // with no plug-in in it.
  CreateDirectoryW(empty.c_str(), nullptr);
  const struct {
    std::wstring Arguments;
    DWORD ExitCode;
    const char* Message;
  } cases[] = {
      {L"--release " + Quote(FDir + L"no-such-folder") + L" " + Quote(good), 3, "release folder not found: "},
      {L"--release " + Quote(empty) + L" " + Quote(good), 3, "the release folder has no plug-in: "},
      {L"--release " + Quote(DoubleReleaseFolder()) + L" " + Quote(FDir + L"missing.pub"), 2,
       "publication file not found: "},
      {L"--release " + Quote(DoubleReleaseFolder()) + L" " + Quote(Write("Window \"t\" 9 9\n", L"nostart.pub")), 2,
       "the publication has no :Startup label"},
      {L"--release", 4, "usage: tamrel_runner"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    const TRunnerResult r = RunRunner(c.Arguments);
    EXPECT_EQ(r.ExitCode, c.ExitCode) << r.Output;
    EXPECT_NE(r.Output.find(c.Message), std::string::npos) << r.Output;
  }
}

// A file named zkTamrelDesk.nbp that is no plug-in: the run and the list of actions both end
// with the exit code of a plug-in that does not load.
TEST_F(RunnerExit, APlugInThatDoesNotLoadEndsWithThree) {
  // A release folder whose plug-in file holds plain text, so that loading it fails.
  const std::wstring release = FDir + L"broken-release\\";
  ASSERT_TRUE(CreateDirectoryW(release.c_str(), nullptr));
  ASSERT_TRUE(testhost::WriteFileBytes(release + L"zkTamrelDesk.nbp", "not a library"));
  const std::wstring publication = Write(std::string(kHeader) + "SetVar \"[a]\" \"1\"\n");
  // The same broken release is used both for running a publication and for listing actions. Both
  // must end with 3 and say the plug-in could not be loaded.
  for (const std::wstring& what : {Quote(publication), std::wstring(L"--actions")}) {
    SCOPED_TRACE(testhost::Utf8(what));
    const TRunnerResult r = RunRunner(L"--release " + Quote(release) + L" " + what);
    EXPECT_EQ(r.ExitCode, 3u) << r.Output;
    EXPECT_NE(r.Output.find("could not be loaded"), std::string::npos) << r.Output;
  }
}

// Errors found while running end with 1, except a variable that names an unknown Rectangle: it is
// caught at run time but still ends with 2, like the same problem found by the check. GoSub
// calling itself stops once the nesting passes 40.
TEST_F(RunnerExit, FailuresWhileRunningEndTheRunWithTheirLine) {
  const struct {
    std::string Script;
    DWORD ExitCode;
    const char* Message;
  } cases[] = {
      {"SetVar \"[a]\" \"x\"\nExpect \"[a]\" \"y\"\nSetVar \"[b]\" \"after\"\n", 1,
       "line 5: Expect [a] failed: it is \"x\", expected \"y\""},
      {"WaitFor \"[Never]\" \"50\"\n", 1, "line 4: WaitFor [Never]: still empty after 50 ms"},
      {"Delay \"soon\"\n", 1, "line 4: a time in whole milliseconds"},
      {"SetVar \"[R]\" \"Nope\"\nzkTamrelDestroy \"[R]\"\n", 2, "line 5: unknown Rectangle \"Nope\""},
      {"zkTamrelCreate \"Dash\" \"\"\nDelay \"300\"\nScreenshot \"Dash\" \"shot.png\"\n", 1,
       "line 6: Screenshot of \"Dash\": Nothing to capture yet: the browser of Rectangle \"Dash\" has not started "
       "loading a page."},
      {"GoSub \"Loop\"\n:Loop\nGoSub \"Loop\"\n", 1, "scripts call each other more than 40 deep"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Script);
    const TRunnerResult r = Run(kHeader + c.Script);
    EXPECT_EQ(r.ExitCode, c.ExitCode) << r.Output;
    EXPECT_NE(r.Output.find(c.Message), std::string::npos) << r.Output;
    // Only the first case has a line after the failing one. For the others these two checks only
    // confirm that the run did not report completion.
    EXPECT_EQ(r.Output.find("SetVar [b]"), std::string::npos) << "the run went on: " << r.Output;
    EXPECT_EQ(r.Output.find("run complete"), std::string::npos) << r.Output;
  }
}

// The page is written beside test.pub, so "[PubDir]page one.html" names it. The space shows as %20
// in the URL, and the star in the Expect stands for the folder path.
TEST_F(RunnerExit, AGoodRunOnTheEngineDoubleEndsWithZero) {
  ASSERT_TRUE(testhost::WriteFileBytes(FDir + L"page one.html", "<html></html>"));
  const TRunnerResult r = Run(std::string(kHeader) +
                              "zkTamrelCreate \"Dash\" \"\"\n"
                              "Delay \"300\"\n"
                              "zkTamrelGetInfo \"dash\" \"WEBVIEW_CREATED\" \"[Created]\"\n"
                              "Expect \"[Created]\" \"True\"\n"
                              "zkTamrelSetZoom \"Dash\" \"150\"\n"
                              "tamrelGetZoom \"Dash\" \"[Zoom]\"\n"
                              "Expect \"[Zoom]\" \"150\"\n"
                              "zkTamrelSetZoom \"Dash\" \"600\"\n"
                              "Expect \"[LastError]\" \"Zoom must be between 25 and 500 percent.\"\n"
                              "SetVar \"[Page]\" \"[PubDir]page one.html\"\n"
                              "zkTamrelLoadFile \"Dash\" \"[Page]\"\n"
                              "zkTamrelGetInfo \"Dash\" \"URL\" \"[Url]\"\n"
                              "Expect \"[Url]\" \"file:///*/page%20one.html\"\n"
                              "GoSub \"Twice\"\n"
                              "Expect \"[Counter]\" \"xx\"\n"
                              "tamrelPrepareAssets \"TABULATOR\" \"[Summary]\"\n"
                              "Expect \"[Summary]\" \"Registered 3 web asset file(s). Components=TABULATOR\"\n"
                              ":Twice\n"
                              "SetVar \"[Counter]\" \"[Counter]x\"\n"
                              "SetVar \"[Counter]\" \"[Counter]x\"\n");
  // Nineteen lines run: the 17 Startup lines before :Twice, plus the two SetVar lines of :Twice
  // run once through GoSub. The :Startup script ends at :Twice without running into it. Six Expect
  // lines hold. [Counter] starts empty and becomes "x", then "xx".
  EXPECT_EQ(r.ExitCode, 0u) << r.Output;
  EXPECT_NE(r.Output.find("run complete: 19 line(s) ran, 6 Expect line(s) held"), std::string::npos) << r.Output;
  EXPECT_NE(r.Output.find("publication file registered: "), std::string::npos) << r.Output;
  EXPECT_NE(r.Output.find("WebView2Loader.dll"), std::string::npos) << r.Output;
  EXPECT_NE(r.Output.find("tabulator.min.css"), std::string::npos) << r.Output;
  EXPECT_NE(r.Output.find("[Zoom] = \"150\""), std::string::npos) << r.Output;
  // A zoom of 600 lies outside 25 to 500, so the action returns 0, and the transcript shows
  // [LastError] followed by the "-> 0 (failed)" line.
  EXPECT_NE(r.Output.find("[LastError] = \"Zoom must be between 25 and 500 percent.\"\n    -> 0 (failed)"),
            std::string::npos)
      << r.Output;
  EXPECT_NE(r.Output.find("end of run mode (message 2)"), std::string::npos) << r.Output;
}

// Help ends with 0. No arguments, an unknown option and two publication files each end with 4. In
// every case the usage text, including --help, is printed.
TEST_F(RunnerExit, HelpEndsWithZeroAndAWrongCommandLineWithFour) {
  const struct {
    std::wstring Arguments;
    DWORD ExitCode;
  } cases[] = {{L"--help", 0}, {L"-h", 0}, {L"", 4}, {L"--no-such-option x.pub", 4}, {L"a.pub b.pub", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testhost::Utf8(c.Arguments));
    const TRunnerResult r = RunRunner(c.Arguments);
    EXPECT_EQ(r.ExitCode, c.ExitCode) << r.Output;
    EXPECT_NE(r.Output.find("usage: tamrel_runner"), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find("--help"), std::string::npos) << r.Output;
  }
}

// The plug-in gets its parameters in the system's code page (1252 here): the transcript shows
// what it got, so a character the code page cannot hold shows as the "?" the plug-in received,
// or as the near letter the system's best-fit mapping put in its place (an Omega becomes "O").
TEST_F(RunnerExit, TheTranscriptShowsParametersAsThePlugInReceivedThem) {
  // The first case expects the replacements described above. In the second case the transcript
  // shows the written bytes unchanged, so every character in it survived the trip through the code
  // page.
  const struct {
    const char* Written;
    const char* Shown;
  } cases[] = {{"\xCE\xA9mega \xE2\x86\x92 x", "\"Omega ? x\""},
               {"caf\xC3\xA9 \xE2\x82\xAC", "\"caf\xC3\xA9 \xE2\x82\xAC\""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Written);
    const TRunnerResult r = Run(std::string(kHeader) + "tamrelPrepareAssets \"" + c.Written + "\" \"[Summary]\"\n");
    EXPECT_EQ(r.ExitCode, 0u) << r.Output;
    EXPECT_NE(r.Output.find(std::string("line 4: tamrelPrepareAssets ") + c.Shown + " \"[Summary]\""),
              std::string::npos)
        << r.Output;
  }
}

// A long text that differs far from its start: the message names the byte where the two texts
// first differ and shows both around it, however long they are.
TEST_F(RunnerExit, AFailedExpectShowsWhereTheTextsFirstDiffer) {
  // With 300 "a" bytes before the difference, the first differing byte is 300, counting from 0.
  // The needles require ten bytes before it in each text; where one text ends there, its snippet
  // ends with the closing quote. Texts as short as "x" and "y" are shown whole.
  const std::string a(300, 'a'), b(100, 'b');
  const struct {
    std::string Actual, Expected;
    const char* At;
    std::string ActualAround, ExpectedAround;
  } cases[] = {
      {a + "X" + b, a + "Y" + b, "first differ at byte 300", "aaaaaaaaaaXbbbbbbbbbb", "aaaaaaaaaaYbbbbbbbbbb"},
      {a, a + "tail" + b, "first differ at byte 300", "aaaaaaaaaa\"", "aaaaaaaaaatailbbbbbb"},
      {a + "X" + b, a + "Y*", "first differ at byte 300", "aaaaaaaaaaXbbbbbbbbbb", "aaaaaaaaaaY*\""},
      {"x", "y", "first differ at byte 0", "it is \"x\"", "expected \"y\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.At);
    const TRunnerResult r =
        Run(std::string(kHeader) + "SetVar \"[a]\" \"" + c.Actual + "\"\nExpect \"[a]\" \"" + c.Expected + "\"\n");
    EXPECT_EQ(r.ExitCode, 1u) << r.Output;
    const size_t error = r.Output.find("error: line 5: Expect [a] failed");
    ASSERT_NE(error, std::string::npos) << r.Output;
    // Only the error's own output line is searched, so the offset and both snippets must all
    // appear on that one line.
    const std::string message = r.Output.substr(error, r.Output.find('\n', error) - error);
    EXPECT_NE(message.find(c.At), std::string::npos) << message;
    EXPECT_NE(message.find(c.ActualAround), std::string::npos) << message;
    EXPECT_NE(message.find(c.ExpectedAround), std::string::npos) << message;
  }
}

// The runner loads the plug-in as the host does and leaves it alone: every import slot holds
// what the loader wrote or what the plug-in itself put there (it records its own TLS indexes,
// inside its own image), and the pin the plug-in takes when its first browser starts is real,
// so the module stays loaded after the host's FreeLibrary.
TEST_F(RunnerExit, ThePlugInRunsUntouchedAndItsPinHolds) {
  // "--report-module" asks the runner to report on the plug-in's import slots and on whether the
  // module is still loaded after FreeLibrary. The Create and Delay start a browser first, so the
  // plug-in has taken its pin by then.
  const TRunnerResult r = Run(
      std::string(kHeader) +
          "zkTamrelCreate \"Dash\" \"\"\nDelay \"300\"\nzkTamrelGetInfo \"Dash\" \"WEBVIEW_CREATED\" \"[Created]\"\n"
          "Expect \"[Created]\" \"True\"\n",
      L"--report-module ");
  EXPECT_EQ(r.ExitCode, 0u) << r.Output;
  const size_t report = r.Output.find("plug-in import table: ");
  ASSERT_NE(report, std::string::npos) << r.Output;
  // Reads the slot count that follows the label. atoi stops at the first character that is not a
  // digit.
  const int slots = std::atoi(r.Output.c_str() + report + std::strlen("plug-in import table: "));
  EXPECT_GT(slots, 50) << r.Output;  // kernel32, user32, ole32, the C run-time...
  EXPECT_NE(r.Output.find("slot(s) compared, none changed by the host"), std::string::npos) << r.Output;
  EXPECT_EQ(r.Output.find(" changed: "), std::string::npos) << r.Output;
  EXPECT_EQ(r.Output.find("not looked up"), std::string::npos) << r.Output;
  EXPECT_NE(r.Output.find("plug-in after FreeLibrary: still loaded (pinned)"), std::string::npos) << r.Output;
}

// With --check, the two lines are checked and counted, but nothing runs: the Expect on [a] would
// fail at run time, yet the exit code is 0 and the transcript never shows the create line.
TEST_F(RunnerExit, CheckingRunsNothing) {
  const TRunnerResult r =
      Run(std::string(kHeader) + "zkTamrelCreate \"Dash\" \"\"\nExpect \"[a]\" \"never\"\n", L"--check ");
  EXPECT_EQ(r.ExitCode, 0u) << r.Output;
  EXPECT_NE(r.Output.find("checked 2 script line(s) in 1 script(s)"), std::string::npos) << r.Output;
  EXPECT_EQ(r.Output.find("zkTamrelCreate \"Dash\""), std::string::npos) << r.Output;
}

// The smoke run loads a plug-in file once and prints what the host receives: given the file, or
// the one in the release folder; a file that is no plug-in ends with 1 and says why.
TEST_F(RunnerExit, TheSmokeRunPrintsWhatTheHostReceives) {
  // Smoke runs take either a plug-in file or the release folder. A text file named as a plug-in
  // must end with 1, and no case may fall back to printing the usage text.
  const std::wstring release = DoubleReleaseFolder();
  const std::wstring notAPlugin = Write("not a plug-in", L"empty.nbp");
  const struct {
    std::wstring Arguments;
    DWORD ExitCode;
    std::vector<std::string> Shown;
  } cases[] = {
      {L"--smoke " + Quote(release + L"zkTamrelDesk.nbp"),
       0,
       {"plug-in: ", "registered ", " actions in ", " groups; ", "tamrelPrepareAssets: Registered "}},
      {L"--release " + Quote(release) + L" --smoke", 0, {"plug-in: ", "tamrelPrepareAssets: Registered "}},
      {L"--smoke " + Quote(notAPlugin), 1, {"smoke run failed: cannot load the plug-in"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testhost::Utf8(c.Arguments));
    const TRunnerResult r = RunRunner(c.Arguments);
    EXPECT_EQ(r.ExitCode, c.ExitCode) << r.Output;
    for (const std::string& text : c.Shown)
      EXPECT_NE(r.Output.find(text), std::string::npos) << text << "\n" << r.Output;
    EXPECT_EQ(r.Output.find("usage: tamrel_runner"), std::string::npos) << r.Output;
  }
}

}  // namespace
}  // namespace runnertest
