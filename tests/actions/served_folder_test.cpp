// Action 25: a web-app folder served from a virtual https origin, on the engine double: the
// mapping call with its exact arguments before the navigation, at once or queued, and the
// failures of the folder, the start page, the host name and the engine.
#include "actions/served_origin.h"
#include <set>
#include "browser_fixture.h"

using namespace browsertest;

namespace {

// A child of the host name test below: a copy of this program started with the variable set
// writes the default host name of Rectangle "Rect1" into the file it names and ends before any
// test runs.
const bool kIsHostNameChild = [] {
  // This runs during static initialization, before any test. GetEnvironmentVariableW returns 0
  // when the variable is unset, and a value of MAX_PATH or more when the buffer is too small; both
  // cases mean this is no child.
  wchar_t file[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"TAMREL_HOST_NAME_CHILD", file, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  testhost::WriteFileBytes(file, testhost::Utf8(DefaultServedHostName(L"Rect1")));
  // Ending the process here skips the test runner and static destructors; the exit code 0 comes
  // from this call.
  TerminateProcess(GetCurrentProcess(), 0);
  return true;
}();

// Runs a program as such a child and gives what it wrote ("" when it wrote nothing).
std::wstring HostNameOfProgram(const std::wstring& program, const std::wstring& outFile) {
  // The old output file is deleted first, so a child that writes nothing yields "" instead of an
  // earlier result.
  DeleteFileW(outFile.c_str());
  // The variable is set in this process because CreateProcessW, given a null environment, passes
  // the current environment on to the child.
  if (!SetEnvironmentVariableW(L"TAMREL_HOST_NAME_CHILD", outFile.c_str())) return std::wstring();
  // "-*" excludes every test, in case the child does not end during initialization.
  std::wstring command = L"\"" + program + L"\" --gtest_filter=-*";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  // CreateProcessW may write into its command line, so it gets the string's own buffer rather than
  // a literal.
  const BOOL started =
      CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
  // The variable is removed at once, so this process and any later child it starts are not turned
  // into host-name children.
  SetEnvironmentVariableW(L"TAMREL_HOST_NAME_CHILD", nullptr);
  if (!started) return std::wstring();
  CloseHandle(process.hThread);
  // The handle is waited on without a timeout, so the file is read only after the child has ended.
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hProcess);
  return testhost::Widen(testhost::ReadFileBytes(outFile));
}

constexpr wchar_t kMapping[] = L"SetVirtualHostNameToFolderMapping";

// A folder (with a blank, an accented letter and "#" in its name) holding:
//   other.html  app\index.html  app\pages\my page é.html
class ServedFolderTest : public BrowserTest {
 protected:
  // The root name holds a blank, an accented letter and "#" to exercise path handling and URL
  // encoding. FRoot is joined to "app" without a separator, so it ends with one.
  void SetUp() override {
    BrowserTest::SetUp();
    FRoot = testhost::MakeTempDir(L"served \u00e9#1");
    ASSERT_FALSE(FRoot.empty());
    FApp = FRoot + L"app";
    ASSERT_TRUE(CreateDirectoryW(FApp.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((FApp + L"\\pages").c_str(), nullptr));
    for (const std::wstring& file :
         {FRoot + L"other.html", FApp + L"\\index.html", FApp + L"\\pages\\my page \u00e9.html"})
      ASSERT_TRUE(testhost::WriteFileBytes(file, "<html></html>"));
  }
  // The temporary tree is removed after the base fixture has torn down.
  void TearDown() override {
    BrowserTest::TearDown();
    testhost::RemoveTree(FRoot);
  }

  // Runs the zkTamrelServeFolder action with the Rectangle name, folder, start page and host name,
  // and returns its result (1 on success, 0 on failure).
  int32_t Serve(const std::wstring& name, const std::wstring& folder, const std::wstring& page,
                const std::wstring& hostName) {
    return Exec("zkTamrelServeFolder", {name, folder, page, hostName});
  }
  // Mappings and navigations of webview 1, in the order they were made.
  static std::vector<std::wstring> Requests() {
    // Keeps only mapping and navigation calls, tagged "map", "go" or "html", so tests can compare
    // their order; the mapping arguments read "host|folder|flag".
    std::vector<std::wstring> out;
    for (const TEngineCall& c : engine::CallsOf(1)) {
      if (c.Name == kMapping) out.push_back(L"map " + c.Args);
      if (c.Name == L"Navigate") out.push_back(L"go " + c.Args);
      if (c.Name == L"NavigateToString") out.push_back(L"html " + c.Args);
    }
    return out;
  }
  // From here on only new host calls and log lines count.
  void Forget() {
    // Clears recorded host calls and variables and moves the log mark, so each case in a loop is
    // judged on its own.
    FHost->Calls.clear();
    FHost->Variables.clear();
    FLogMark = LogTexts().size();
  }
  // rfind at position 0 is a prefix test: only lines that begin with "ERROR: " are collected.
  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> errors;
    const std::vector<std::string> texts = LogTexts();
    for (size_t i = FLogMark; i < texts.size(); ++i)
      if (texts[i].rfind("ERROR: ", 0) == 0) errors.push_back(texts[i]);
    return errors;
  }
  // A failure counts as reported once only when it produces exactly one error log line, in UTF-8,
  // and exactly one write of [LastError], in the ANSI text.
  void ExpectReportedOnce(const std::wstring& message) {
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{"ERROR: " + testhost::Utf8(message)});
    EXPECT_EQ(FHost->SetsOf("[LastError]"), std::vector<std::string>{testhost::Ansi(message)});
  }

  // FRoot ends with a separator; FApp has no trailing separator.
  std::wstring FRoot, FApp;
  size_t FLogMark = 0;
};

// ---- served at once -------------------------------------------------------------------------------

TEST_F(ServedFolderTest, ReadyHostMapsTheFolderThenOpensTheStartPage) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  const std::wstring hostName = DefaultServedHostName(L"Rect1");
  // A trailing separator and blanks around the folder are not part of the mapping.
  EXPECT_EQ(Serve(L"Rect1", L" " + FApp + L"\\ ", L"", L""), 1);
  // The mapping is made before the navigation; with no start page given, index.html is opened
  // under the default host.
  EXPECT_EQ(Requests(), (std::vector<std::wstring>{L"map " + hostName + L"|" + FApp + L"|0",
                                                   L"go https://" + hostName + L"/index.html"}));
  // The "queued" line is logged before the "served" line.
  EXPECT_TRUE(InOrder(
      LogTexts(),
      {testhost::Utf8(L"Served web application page queued: https://" + hostName + L"/index.html"),
       testhost::Utf8(L"Local web application served from folder: " + FApp + L" as https://" + hostName + L"/")}));
  EXPECT_EQ(engine::Client().VirtualHostFolder(1, hostName), FApp);
  EXPECT_FALSE(FHost->HasVar("[LastError]"));
}

// One start page with the URL path it must become.
struct TStartPage {
  const char* Label;
  std::wstring Page;
  std::wstring Path;  // of the URL, after the host's "/"
};
void PrintTo(const TStartPage& c, std::ostream* os) { *os << c.Label; }
class ServedStartPage : public ServedFolderTest, public ::testing::WithParamInterface<TStartPage> {};

// A start page relative to the folder is opened with each path segment percent-encoded as UTF-8,
// e.g. "my page é.html" becomes "my%20page%20%C3%A9.html". Backslashes and forward slashes act
// alike, "." and ".." steps are resolved, and a blank page means index.html.
TEST_P(ServedStartPage, OpensThePageBelowTheHostEncodedPerSegment) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  EXPECT_EQ(Serve(L"Rect1", FApp, GetParam().Page, L"app.example"), 1);
  EXPECT_EQ(Requests(), (std::vector<std::wstring>{L"map app.example|" + FApp + L"|0",
                                                   L"go https://app.example/" + GetParam().Path}));
}

INSTANTIATE_TEST_SUITE_P(
    ServedFolder, ServedStartPage,
    ::testing::Values(TStartPage{"Default", L"  ", L"index.html"},
                      TStartPage{"BelowWithBlankAndAccent", L"pages\\my page \u00e9.html",
                                 L"pages/my%20page%20%C3%A9.html"},
                      TStartPage{"ForwardSlashes", L"pages/my page \u00e9.html", L"pages/my%20page%20%C3%A9.html"},
                      TStartPage{"DotSteps", L"pages\\..\\.\\index.html", L"index.html"}),
    [](const ::testing::TestParamInfo<TStartPage>& info) { return std::string(info.param.Label); });

// An absolute path lying inside the served folder is turned into a path relative to it.
TEST_F(ServedFolderTest, AbsoluteStartPageInsideTheFolderIsServedFromIt) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  EXPECT_EQ(Serve(L"Rect1", FApp, FApp + L"\\pages\\my page \u00e9.html", L"app.example"), 1);
  EXPECT_EQ(Requests().back(), L"go https://app.example/pages/my%20page%20%C3%A9.html");
}

TEST_F(ServedFolderTest, GivenHostNameIsTrimmedAndLowerCased) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  // The host name is given with blanks, a tab and capitals; it is mapped and opened as
  // "my-app.example".
  EXPECT_EQ(Serve(L"Rect1", FApp, L"", L" My-App.Example\t"), 1);
  EXPECT_EQ(Requests(), (std::vector<std::wstring>{L"map my-app.example|" + FApp + L"|0",
                                                   L"go https://my-app.example/index.html"}));
}

// ---- queued until the browser is ready -------------------------------------------------------------

TEST_F(ServedFolderTest, BeforeReadinessTheMappingAndTheNavigationWaitAndComeInThatOrder) {
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1"), 1);
  // Serving before readiness succeeds but makes no mapping call yet.
  EXPECT_EQ(Serve(L"RECT1", FApp, L"", L""), 1);
  EXPECT_EQ(CountCalls(engine::Calls(), kMapping), 0);
  ASSERT_TRUE(WaitReady(1));
  DrainPostedMessages();
  // The name given in other letter case is the same Rectangle, and so the same host.
  const std::wstring hostName = DefaultServedHostName(L"Rect1");
  EXPECT_EQ(Requests(), (std::vector<std::wstring>{L"map " + hostName + L"|" + FApp + L"|0",
                                                   L"go https://" + hostName + L"/index.html"}));
}

// Steps are applied in order to a host that is not ready yet.
struct TSequence {
  const char* Label;
  std::vector<std::string> Steps;      // "serve:<host>", "go:<url>", "html:<text>"
  std::vector<std::wstring> Requests;  // at readiness; "<app>" stands for the folder
};
void PrintTo(const TSequence& c, std::ostream* os) { *os << c.Label; }
class PendingServedFolder : public ServedFolderTest, public ::testing::WithParamInterface<TSequence> {};

TEST_P(PendingServedFolder, TheLastRequestWinsWhateverItsKind) {
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1"), 1);
  for (const std::string& step : GetParam().Steps) {
    const std::string kind = step.substr(0, step.find(':'));
    const std::wstring arg = testhost::Widen(step.substr(step.find(':') + 1));
    if (kind == "serve") {
      ASSERT_EQ(Serve(L"Rect1", FApp, L"", arg), 1);
    } else if (kind == "go") {
      ASSERT_EQ(Navigate(L"Rect1", arg), 1);
    } else if (kind == "html") {
      ASSERT_EQ(SetHTML(L"Rect1", arg), 1);
    }
  }
  ASSERT_TRUE(WaitReady(1));
  DrainPostedMessages();
  std::vector<std::wstring> expected;
  for (std::wstring r : GetParam().Requests) {
    const size_t at = r.find(L"<app>");
    // 5 is the length of "<app>", which is replaced by the real folder.
    if (at != std::wstring::npos) r.replace(at, 5, FApp);
    expected.push_back(r);
  }
  // Only the last queued request reaches the engine. A navigation or HTML set after a serve drops
  // the pending mapping as well, while a serve coming last brings its mapping followed by its
  // start page.
  EXPECT_EQ(Requests(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    ServedFolder, PendingServedFolder,
    ::testing::Values(
        TSequence{"ServeThenNavigate", {"serve:a.example", "go:https://example.org/"}, {L"go https://example.org/"}},
        TSequence{"ServeThenHtml", {"serve:a.example", "html:<p>x</p>"}, {L"html <p>x</p>"}},
        TSequence{"NavigateThenServe",
                  {"go:https://example.org/", "serve:a.example"},
                  {L"map a.example|<app>|0", L"go https://a.example/index.html"}},
        TSequence{"HtmlThenServe",
                  {"html:<p>x</p>", "serve:a.example"},
                  {L"map a.example|<app>|0", L"go https://a.example/index.html"}},
        TSequence{"ServeTwice",
                  {"serve:a.example", "serve:b.example"},
                  {L"map b.example|<app>|0", L"go https://b.example/index.html"}}),
    [](const ::testing::TestParamInfo<TSequence>& info) { return std::string(info.param.Label); });

// ---- the engine refuses -------------------------------------------------------------------------------

TEST_F(ServedFolderTest, RuntimeWithoutTheInterfaceIsAClearErrorAndNothingIsOpened) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  // The engine double is made to lack the interface for folder mapping; 0x80004002 in the message
  // is E_NOINTERFACE.
  engine::Client().SetVirtualHostMapping(FALSE, S_OK);
  EXPECT_EQ(Serve(L"Rect1", FApp, L"", L"app.example"), 0);
  ExpectReportedOnce(
      L"This WebView2 runtime cannot serve a folder (no ICoreWebView2_3, HRESULT 0x80004002): update it, or use "
      L"zkTamrelLoadFolder.");
  // With the interface missing neither a mapping nor a navigation is sent, and no page is queued.
  EXPECT_TRUE(Requests().empty());
  EXPECT_FALSE(LogHas("Served web application page queued: "));
}

TEST_F(ServedFolderTest, RefusedMappingIsReportedWithItsHresultAndNothingIsOpened) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  // Here the interface exists but the mapping call itself fails with E_INVALIDARG (0x80070057).
  engine::Client().SetVirtualHostMapping(TRUE, E_INVALIDARG);
  EXPECT_EQ(Serve(L"Rect1", FApp, L"", L"app.example"), 0);
  ExpectReportedOnce(L"SetVirtualHostNameToFolderMapping failed for app.example (HRESULT 0x80070057).");
  // The failed mapping is recorded, and no navigation follows it.
  EXPECT_EQ(Requests(), std::vector<std::wstring>{L"map app.example|" + FApp + L"|0"});
}

TEST_F(ServedFolderTest, QueuedFolderOnARuntimeWithoutTheInterfaceIsLoggedAtReadinessAndNotOpened) {
  // The interface is removed before the host is created, so the lack is found only when the queued
  // folder is applied.
  engine::Client().SetVirtualHostMapping(FALSE, S_OK);
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1"), 1);
  // Serve returns 1 because the interface is checked only at readiness.
  EXPECT_EQ(Serve(L"Rect1", FApp, L"", L"app.example"), 1);
  ASSERT_TRUE(WaitReady(1));
  DrainPostedMessages();
  EXPECT_TRUE(Requests().empty());
  // The failure then goes to the log under "Pending served folder not applied: ", since no action
  // is waiting for a result.
  EXPECT_TRUE(
      LogHas("Pending served folder not applied: This WebView2 runtime cannot serve a folder (no "
             "ICoreWebView2_3, HRESULT 0x80004002): update it, or use zkTamrelLoadFolder."));
}

// ---- the folder, the start page and the host name ------------------------------------------------------

TEST_F(ServedFolderTest, FolderAndPageFailuresAreReportedOnceWithTheFullPath) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  // The cases are a missing folder, a file named as the folder, a missing page, a directory named
  // as the page, a page with "*" (whose message has no path), and three pages outside the folder.
  // The "app2" case shares the folder's text prefix, so containment is judged by path, not by
  // string prefix.
  const struct {
    std::wstring Folder, Page, Message;
  } cases[] = {
      {FRoot + L"nothing", L"", L"Served web application folder was not found: " + FRoot + L"nothing"},
      {FRoot + L"other.html", L"", L"Served web application folder was not found: " + FRoot + L"other.html"},
      {FApp, L"missing.html", L"Served web application entry page was not found: " + FApp + L"\\missing.html"},
      {FApp, L"pages", L"Served web application entry page was not found: " + FApp + L"\\pages"},
      {FApp, L"a*b.html", L"Invalid characters in path"},
      {FApp, L"..\\other.html",
       L"Served web application entry page is outside the served folder: " + FRoot + L"other.html"},
      {FApp, FRoot + L"other.html",
       L"Served web application entry page is outside the served folder: " + FRoot + L"other.html"},
      {FApp, L"..\\app2\\index.html",
       L"Served web application entry page is outside the served folder: " + FRoot + L"app2\\index.html"},
  };
  for (const auto& c : cases) {
    Forget();
    EXPECT_EQ(Serve(L"Rect1", c.Folder, c.Page, L""), 0) << testhost::Utf8(c.Message);
    ExpectReportedOnce(c.Message);
  }
  EXPECT_TRUE(Requests().empty());
}

TEST_F(ServedFolderTest, FolderLongerThanTheMappingTakesIsRefusedBeforeAnythingElse) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  // The long folder is exactly one character over kMaxServedFolderLength, and the message names
  // that limit.
  const std::wstring longFolder = FRoot + std::wstring(kMaxServedFolderLength + 1 - FRoot.size(), L'x');
  ASSERT_EQ(longFolder.size(), kMaxServedFolderLength + 1);
  EXPECT_EQ(Serve(L"Rect1", longFolder, L"", L""), 0);
  // The length is checked before the folder's existence, so the path that does not exist is
  // refused as too long.
  ExpectReportedOnce(L"Served web application folder path is longer than 259 characters: " + longFolder);
  // One character less is checked as any folder (it does not exist).
  Forget();
  // At exactly the limit the path gets past the length check and then fails as an ordinary missing
  // folder.
  EXPECT_EQ(Serve(L"Rect1", longFolder.substr(0, kMaxServedFolderLength), L"", L""), 0);
  ExpectReportedOnce(L"Served web application folder was not found: " + longFolder.substr(0, kMaxServedFolderLength));
}

TEST_F(ServedFolderTest, HostNamesChromiumWouldNotTakeAreRefused) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  // A label of 64 characters is one too many.
  const std::wstring tooLongLabel(64, L'a');
  std::wstring tooLongName;
  for (int i = 0; i < 3; ++i) tooLongName += std::wstring(63, L'b') + L".";
  // Three labels of 63 characters plus their dots make 192, and 62 more give 254 characters in
  // all.
  tooLongName += std::wstring(62, L'c');  // 254 characters
  for (const std::wstring& bad :
       {std::wstring(L"bad_host.example"), std::wstring(L"-app.example"), std::wstring(L"app-.example"),
        std::wstring(L"a..example"), std::wstring(L".app.example"), std::wstring(L"app.example."),
        std::wstring(L"192.168.0.1"), std::wstring(L"app example"), std::wstring(L"app.example:8080"),
        std::wstring(L"app/x.example"), std::wstring(L"\u00e4pp.example"), tooLongLabel + L".example", tooLongName}) {
    Forget();
    EXPECT_EQ(Serve(L"Rect1", FApp, L"", bad), 0) << testhost::Utf8(bad);
    // Every bad name gets the same message, which states the rule and quotes the name as given.
    ExpectReportedOnce(
        L"Invalid host name for a served folder (dot-separated labels of letters, digits and inner hyphens, 1 to 63 "
        L"characters each, the last not all digits; 253 at most): \"" +
        bad + L"\".");
  }
  EXPECT_TRUE(Requests().empty());
  // One character less is the longest name accepted.
  ASSERT_EQ(tooLongName.size(), 254u);
  // Cutting the name to 253 characters drops only the last "c", and that name is accepted.
  EXPECT_EQ(Serve(L"Rect1", FApp, L"", tooLongName.substr(0, 253)), 1);
  // Labels may begin or end with digits, since the last label is not all digits.
  EXPECT_EQ(CanonicalServedHostName(L"x1.2y.example"), L"x1.2y.example");
}

TEST_F(ServedFolderTest, TheFolderIsCheckedBeforeTheRectangleWhichIsLookedUpOnce) {
  // No host was created, yet the missing folder is reported first; only a valid folder leads to
  // the Rectangle lookup.
  AddRectangle("Rect1");
  EXPECT_EQ(Serve(L"Rect1", FRoot + L"nothing", L"", L""), 0);
  ExpectReportedOnce(L"Served web application folder was not found: " + FRoot + L"nothing");
  Forget();
  EXPECT_EQ(Serve(L"Rect1", FApp, L"", L""), 0);
  // ExpectReportedOnce shows that the lookup failure is reported exactly once.
  ExpectReportedOnce(L"No WebView2 instance is attached to \"Rect1\".");
  EXPECT_FALSE(LogHas("Local web application served from folder: "));
}

// ---- the host name made for a Rectangle ---------------------------------------------------------------

TEST(ServedHostName, IsAValidHostUniquePerRectangleAndTheSameForTheSameRectangle) {
  // The names include an empty one, accented letters in both cases, punctuation only, 200
  // characters, a dot and an em dash.
  const std::wstring names[] = {L"Rect1",
                                L"Rect 1",
                                L"rect-1",
                                L"Rect_1",
                                L"",
                                L"\u00c9cran",
                                L"\u00e9cran",
                                L"!!!",
                                std::wstring(200, L'z'),
                                L"a.b",
                                L"Dashboard \u2014 Sales"};
  std::set<std::wstring> hosts;
  for (const std::wstring& name : names) {
    const std::wstring host = DefaultServedHostName(name);
    // Each default host is already canonical, and each ends in ".example".
    EXPECT_EQ(CanonicalServedHostName(host), host) << testhost::Utf8(name);
    EXPECT_TRUE(host.size() >= 8 && host.compare(host.size() - 8, 8, L".example") == 0) << testhost::Utf8(host);
    hosts.insert(host);
  }
  // Different Rectangles (only A to Z fold: É and é are two) never share a host.
  EXPECT_EQ(hosts.size(), sizeof names / sizeof names[0]);
  // ASCII letter case folds to the same host, whichever case is given.
  EXPECT_EQ(DefaultServedHostName(L"rect1"), DefaultServedHostName(L"RECT1"));
  EXPECT_EQ(DefaultServedHostName(L"Dashboard Sales"), DefaultServedHostName(L"DASHBOARD sales"));
  // A blank becomes a hyphen in the readable prefix, which is followed by a further "-" part.
  EXPECT_EQ(DefaultServedHostName(L"Rect 1").rfind(L"rect-1-", 0), 0u);
}

// The storage of an origin (localStorage, IndexedDB, cookies) lies in the one data folder of the
// Windows user, so two publications must not get the same origin for Rectangles of one name.
TEST(ServedHostName, DependsOnTheRunningProgramAndStaysTheSameForIt) {
  // The running test program is copied under two names and each copy is run as a host-name child,
  // so the host for "Rect1" is seen from two different programs.
  wchar_t self[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  const std::wstring folder = testhost::MakeTempDir(L"two hosts");
  ASSERT_FALSE(folder.empty());
  const std::wstring first = folder + L"Sales Report.exe", second = folder + L"Stock List.exe";
  ASSERT_TRUE(CopyFileW(self, first.c_str(), FALSE));
  ASSERT_TRUE(CopyFileW(self, second.c_str(), FALSE));
  const std::wstring out = folder + L"host.txt";

  const std::wstring hostOfFirst = HostNameOfProgram(first, out), hostOfSecond = HostNameOfProgram(second, out);
  ASSERT_FALSE(hostOfFirst.empty());
  ASSERT_FALSE(hostOfSecond.empty());
  EXPECT_NE(hostOfFirst, hostOfSecond);
  // Both are valid host names under the same suffix, and each program gets its own every run.
  for (const std::wstring& host : {hostOfFirst, hostOfSecond}) {
    EXPECT_EQ(CanonicalServedHostName(host), host);
    // Both hosts start with the readable "rect1-" and end in the same 19-character suffix.
    EXPECT_EQ(host.rfind(L"rect1-", 0), 0u) << testhost::Utf8(host);
    EXPECT_EQ(host.compare(host.size() - 19, 19, L".tamreldesk.example"), 0) << testhost::Utf8(host);
  }
  // Running the same program again gives the same host.
  EXPECT_EQ(HostNameOfProgram(first, out), hostOfFirst);
  EXPECT_EQ(HostNameOfProgram(second, out), hostOfSecond);
  // Windows does not tell paths apart by letter case: neither does the host name.
  const std::wstring upper = folder + L"SALES REPORT.EXE";
  ASSERT_TRUE(MoveFileW(first.c_str(), upper.c_str()));
  // Renaming the program file in other letter case keeps its host.
  EXPECT_EQ(HostNameOfProgram(upper, out), hostOfFirst);
  // And this program is neither of them.
  EXPECT_NE(DefaultServedHostName(L"Rect1"), hostOfFirst);
  EXPECT_NE(DefaultServedHostName(L"Rect1"), hostOfSecond);
  // The copies and the output file are removed at the end.
  testhost::RemoveTree(folder);
}

}  // namespace

TEST_F(ServedFolderTest, RefusedNavigationAfterTheMappingFailsTheActionOrIsLoggedAtReadiness) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  // From here on the engine double refuses Navigate with E_INVALIDARG, while the mapping still
  // succeeds.
  engine::FailStep(engineStepNavigate, E_INVALIDARG);
  Forget();
  EXPECT_EQ(Serve(L"Rect1", FApp, L"", L"app.example"), 0);
  ExpectReportedOnce(L"Navigate failed (HRESULT 0x80070057).");
  // The mapping was made before the failing navigation, so both calls appear even though the
  // action returned 0.
  EXPECT_EQ(Requests(),
            (std::vector<std::wstring>{L"map app.example|" + FApp + L"|0", L"go https://app.example/index.html"}));

  // Queued, the refusal comes when nobody is asking: a log line, and a later request goes out alone.
  AddRectangle("Rect2");
  ASSERT_EQ(Create(L"Rect2"), 1);
  // Serving on a host that is not ready yet succeeds; the navigation fails only when it is
  // delivered at readiness.
  EXPECT_EQ(Serve(L"Rect2", FApp, L"", L"queued.example"), 1);
  ASSERT_TRUE(WaitReady(2));
  DrainPostedMessages();
  // That refusal comes with no caller to receive it, so it appears only as a log line.
  EXPECT_TRUE(LogHas("Pending navigation not delivered: Navigate failed (HRESULT 0x80070057)."));
  // The injected failure is set back to S_OK at the end of the test.
  engine::FailStep(engineStepNavigate, S_OK);
}
