// Actions 17 and 18: local HTML files and local web application folders.
#include "actions/file_url.h"
#include "browser_fixture.h"

using namespace browsertest;

namespace {

// A folder (with a blank, an accented letter and "#" in its name) holding:
//   other.html  app\index.html  app\page.html  app\pages\home.html  and an empty folder "empty"
class LocalContentTest : public BrowserTest {
 protected:
  // The root folder's name holds a blank, an accented letter and "#" so that URL encoding is
  // exercised; names are appended to FRoot directly, so it ends with a separator.
  void SetUp() override {
    BrowserTest::SetUp();
    FRoot = testhost::MakeTempDir(L"web \u00e9#1");
    ASSERT_FALSE(FRoot.empty());
    FApp = FRoot + L"app\\";
    ASSERT_TRUE(CreateDirectoryW(FApp.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((FApp + L"pages").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((FRoot + L"empty").c_str(), nullptr));
    for (const std::wstring& file :
         {FRoot + L"other.html", FApp + L"index.html", FApp + L"page.html", FApp + L"pages\\home.html"})
      ASSERT_TRUE(testhost::WriteFileBytes(file, "<html></html>"));
  }
  // The base teardown runs first and the folder tree is removed afterwards.
  void TearDown() override {
    BrowserTest::TearDown();
    testhost::RemoveTree(FRoot);
  }

  // Rect1 with a created WebView.
  void ReadyRect1() { ASSERT_NO_FATAL_FAILURE(ReadyHost()); }
  // Action 17 takes the Rectangle name and a file path; action 18 takes the name, a folder and a
  // start page.
  int32_t LoadFile(const std::wstring& name, const std::wstring& path) { return FHost->ExecW(17, {name, path}); }
  int32_t LoadFolder(const std::wstring& name, const std::wstring& folder, const std::wstring& page) {
    return FHost->ExecW(18, {name, folder, page});
  }
  // The URLs passed to Navigate on browser 1, in order.
  static std::vector<std::wstring> Navigations() { return engine::Client().ArgsOf(L"Navigate", 1); }
  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> errors;
    for (const auto& t : LogTexts())
      if (t.rfind("ERROR: ", 0) == 0) errors.push_back(t);
    return errors;
  }
  // The failure was reported once: one log line and one "[LastError]" with the message.
  void ExpectReportedOnce(const std::wstring& message) {
    // ErrorLines scans the whole log, so this also proves that no other ERROR line was written
    // during the test.
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{"ERROR: " + testhost::Utf8(message)});
    // The log holds UTF-8 text while "[LastError]" holds the Ansi form, hence the two conversions
    // of the same message.
    EXPECT_EQ(FHost->SetsOf("[LastError]"), std::vector<std::string>{testhost::Ansi(message)});
  }
  // Log texts are UTF-8, so the wide text is converted before searching.
  bool Logged(const std::wstring& text) const { return LogHas(testhost::Utf8(text)); }

  std::wstring FRoot, FApp;
};

// ---- one file ---------------------------------------------------------------------------------

TEST_F(LocalContentTest, FileIsNavigatedAsAFileUrl) {
  ReadyRect1();
  // Leading blanks and a trailing tab around the path are trimmed before the file is looked up.
  EXPECT_EQ(LoadFile(L"Rect1", L"  " + FApp + L"page.html\t"), 1);
  ASSERT_EQ(Navigations().size(), 1u);
  EXPECT_EQ(testhost::Utf8(Navigations()[0]), testhost::Utf8(PathToFileURL(FApp + L"page.html")));
  // The folder name's blank, accented letter and "#" are encoded in the URL.
  EXPECT_NE(Navigations()[0].find(L"web%20%C3%A9%231"), std::wstring::npos) << testhost::Utf8(Navigations()[0]);
  // A path on a drive gives a URL beginning with three slashes.
  EXPECT_EQ(Navigations()[0].rfind(L"file:///", 0), 0u);
  EXPECT_TRUE(Logged(L"Local HTML file queued: " + FApp + L"page.html"));
  EXPECT_FALSE(FHost->HasVar("[LastError]"));
}

TEST_F(LocalContentTest, FileLoadedBeforeCreationCompletesIsShownWhenItDoes) {
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1"), 1);
  // "RECT1" still finds Rect1. Before the host is ready the call succeeds but nothing is navigated
  // yet; the queued URL is navigated once WaitReady(1) returns.
  EXPECT_EQ(LoadFile(L"RECT1", FApp + L"index.html"), 1);
  EXPECT_TRUE(Navigations().empty());
  ASSERT_TRUE(WaitReady(1));
  EXPECT_EQ(Navigations(), std::vector<std::wstring>{PathToFileURL(FApp + L"index.html")});
}

TEST_F(LocalContentTest, RelativePathsResolveAgainstTheCurrentDirectory) {
  ReadyRect1();
  // With the current directory set to FApp, "pages\\home.html" resolves inside app, while
  // "..\\other.html" resolves to the root folder.
  ASSERT_TRUE(SetCurrentDirectoryW(FApp.c_str()));
  EXPECT_EQ(LoadFile(L"Rect1", L"pages\\home.html"), 1);
  EXPECT_EQ(LoadFile(L"Rect1", L"..\\other.html"), 1);
  EXPECT_EQ(Navigations(), (std::vector<std::wstring>{PathToFileURL(FApp + L"pages\\home.html"),
                                                      PathToFileURL(FRoot + L"other.html")}));
  // The log names each full resolved path, in call order.
  EXPECT_TRUE(InOrder(LogTexts(), {testhost::Utf8(L"Local HTML file queued: " + FApp + L"pages\\home.html"),
                                   testhost::Utf8(L"Local HTML file queued: " + FRoot + L"other.html")}));
  // The message shows the full path too.
  EXPECT_EQ(LoadFile(L"Rect1", L"missing.html"), 0);
  EXPECT_EQ(LastError(), testhost::Ansi(L"Local HTML file was not found: " + FApp + L"missing.html"));
}

// One file that cannot be loaded, with the path passed and the path its message is expected to
// show.
struct TFileFailure {
  const char* Label;
  std::wstring Path;  // after the root folder's path when `rooted`
  bool Rooted;
  std::wstring Shown;  // path in the message, after the root folder's path when `rooted`
};
void PrintTo(const TFileFailure& c, std::ostream* os) { *os << c.Label; }

class LocalFileFailure : public LocalContentTest, public ::testing::WithParamInterface<TFileFailure> {};

TEST_P(LocalFileFailure, IsReportedOnceWithTheFullPath) {
  const TFileFailure& c = GetParam();
  ReadyRect1();
  // The unrooted cases Empty and Blanks pass no root folder, so their message ends right after
  // "not found: " with an empty path.
  EXPECT_EQ(LoadFile(L"Rect1", c.Rooted ? FRoot + c.Path : c.Path), 0);
  ExpectReportedOnce(L"Local HTML file was not found: " + (c.Rooted ? FRoot + c.Shown : c.Shown));
  EXPECT_TRUE(Navigations().empty());
}

INSTANTIATE_TEST_SUITE_P(
    LocalContent, LocalFileFailure,
    ::testing::Values(TFileFailure{"Empty", L"", false, L""}, TFileFailure{"Blanks", L" \t ", false, L""},
                      TFileFailure{"Missing", L"app\\nothing.html", true, L"app\\nothing.html"},
                      TFileFailure{"AFolder", L"app", true, L"app"},
                      TFileFailure{"AFolderWithDotSteps", L"app\\pages\\.\\..\\pages", true, L"app\\pages"}),
    [](const ::testing::TestParamInfo<TFileFailure>& info) { return std::string(info.param.Label); });

// An empty path gives the no-host message, not a not-found one, so the host check comes before the
// path is examined.
TEST_F(LocalContentTest, FileNeedsARegisteredHostBeforeThePathIsLookedAt) {
  AddRectangle("Rect1");
  EXPECT_EQ(LoadFile(L"Rect1", L""), 0);
  ExpectReportedOnce(L"No WebView2 instance is attached to \"Rect1\".");
  EXPECT_FALSE(LogHas("Local HTML file queued: "));
}

// ---- a web application folder -----------------------------------------------------------------

struct TFolderCase {
  const char* Label;
  std::wstring Folder;       // after the root folder's path
  std::wstring Page;         // "<root>" stands for the root folder's path, "<nodrive>" for it without the drive
  std::wstring Opened;       // full path of the page opened, after the root folder's path
  std::wstring ShownFolder;  // folder in the second log line, after the root folder's path
};
void PrintTo(const TFolderCase& c, std::ostream* os) { *os << c.Label; }

class WebAppFolder : public LocalContentTest, public ::testing::WithParamInterface<TFolderCase> {};

TEST_P(WebAppFolder, OpensTheStartPageAndLogsPageThenFolder) {
  const TFolderCase& c = GetParam();
  ReadyRect1();
  // A page beginning with a backslash is rooted on the current drive: the root folder's drive.
  ASSERT_TRUE(SetCurrentDirectoryW(FRoot.c_str()));
  std::wstring page = c.Page;
  // "<root>" is 6 characters long and is replaced by the full root path; "<nodrive>" is 9
  // characters long and is replaced by FRoot without its first two characters, for example
  // "C:\\x\\" becomes "\\x\\".
  if (page.find(L"<root>") != std::wstring::npos) page.replace(page.find(L"<root>"), 6, FRoot);
  if (page.find(L"<nodrive>") != std::wstring::npos) page.replace(page.find(L"<nodrive>"), 9, FRoot.substr(2));
  // The folder is wrapped in a leading blank and a trailing tab, which must be trimmed.
  EXPECT_EQ(LoadFolder(L"Rect1", L" " + FRoot + c.Folder + L"\t", page), 1);
  EXPECT_EQ(Navigations(), std::vector<std::wstring>{PathToFileURL(FRoot + c.Opened)});
  // Only the last two of the remaining lines are checked: first the page line, then the folder
  // line.
  const std::vector<std::string> lines = WithoutDependencyLines(LogTexts());
  ASSERT_GE(lines.size(), 2u);
  // The folder line keeps a trailing separator when one was given ("app\\", or "app/" shown as
  // "app\\") and has none otherwise.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{
                testhost::Utf8(L"Local HTML file queued: " + FRoot + c.Opened),
                testhost::Utf8(L"Local web application loaded from folder: " + FRoot + c.ShownFolder)}));
  EXPECT_FALSE(FHost->HasVar("[LastError]"));
}

INSTANTIATE_TEST_SUITE_P(
    LocalContent, WebAppFolder,
    ::testing::Values(TFolderCase{"EmptyPageIsIndex", L"app", L"", L"app\\index.html", L"app"},
                      TFolderCase{"BlankPageIsIndex", L"app\\", L" \t ", L"app\\index.html", L"app\\"},
                      TFolderCase{"FolderWithSlash", L"app/", L"page.html", L"app\\page.html", L"app\\"},
                      TFolderCase{"NamedPage", L"app", L" page.html ", L"app\\page.html", L"app"},
                      TFolderCase{"PageBelowTheFolder", L"app", L"pages\\home.html", L"app\\pages\\home.html", L"app"},
                      TFolderCase{"PageWithSlashes", L"app", L"pages/home.html", L"app\\pages\\home.html", L"app"},
                      TFolderCase{"PageLeavingTheFolder", L"app", L"..\\other.html", L"other.html", L"app"},
                      TFolderCase{"PageWithDotSteps", L"app\\pages", L".\\..\\index.html", L"app\\index.html",
                                  L"app\\pages"},
                      TFolderCase{"AbsolutePageElsewhere", L"app", L"<root>other.html", L"other.html", L"app"},
                      // Not the folder joined with the page: the page is rooted on the current drive.
                      TFolderCase{"PageRootedOnTheDrive", L"empty", L"<nodrive>other.html", L"other.html", L"empty"}),
    [](const ::testing::TestParamInfo<TFolderCase>& info) { return std::string(info.param.Label); });

TEST_F(LocalContentTest, ExtendedLengthStartPageIsUsedUnchangedAndNamesTheSameFile) {
  ReadyRect1();
  const std::wstring page = L"\\\\?\\" + FRoot + L"other.html";
  EXPECT_EQ(LoadFolder(L"Rect1", FApp, page), 1);
  ASSERT_EQ(Navigations(), std::vector<std::wstring>{PathToFileURL(FRoot + L"other.html")});
  EXPECT_EQ(Navigations()[0].rfind(L"file:///", 0), 0u);
  EXPECT_TRUE(Logged(L"Local HTML file queued: " + page));
}

// A start page on another drive than the folder: the folder must exist, the page is opened.
TEST_F(LocalContentTest, AbsoluteStartPageOnAnotherDrive) {
  const std::wstring other = (FRoot[0] == L'C' || FRoot[0] == L'c') ? L"Z:\\tmp\\" : L"C:\\";
  const std::wstring folder = other + L"tamrel-state-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
  if (!CreateDirectoryW(folder.c_str(), nullptr)) GTEST_SKIP() << "no writable second drive";
  // The write result is checked only after the folder has been removed, so a failed assertion
  // cannot leave the folder behind.
  const bool written = testhost::WriteFileBytes(folder + L"start.html", "<html></html>");
  ReadyRect1();
  const int32_t result = LoadFolder(L"Rect1", FApp, folder + L"start.html");
  const auto navigations = Navigations();
  // The navigations are read before removing the folder for the same reason.
  testhost::RemoveTree(folder);
  ASSERT_TRUE(written);
  EXPECT_EQ(result, 1);
  ASSERT_EQ(navigations, std::vector<std::wstring>{PathToFileURL(folder + L"start.html")});
  EXPECT_EQ(testhost::Utf8(navigations[0].substr(0, 10)), testhost::Utf8(L"file:///" + other.substr(0, 2)));
  // The folder line names FApp even though the page lies on the other drive.
  EXPECT_TRUE(Logged(L"Local web application loaded from folder: " + FApp));
}

// Windows refuses paths of MAX_PATH characters or more without the extended-length prefix and
// takes a prefixed path literally; the plug-in's file-system calls keep those rules here.
TEST_F(LocalContentTest, PathsOfMaxPathOrLongerLoadUnderWindowsPathRules) {
  // A folder nested under app deep enough that the paths used below reach or pass MAX_PATH
  // characters.
  const std::wstring deep = testhost::MakeDeepFolder(FRoot + L"app", 300);
  ASSERT_FALSE(deep.empty());
  ASSERT_TRUE(CreateDirectoryW((deep + L"\\pages").c_str(), nullptr));
  for (const wchar_t* file : {L"\\index.html", L"\\pages\\home.html"})
    ASSERT_TRUE(testhost::WriteFileBytes(deep + file, "<html></html>"));
  ReadyRect1();
  FHost->KeepWindowsPathRules();

  EXPECT_EQ(LoadFile(L"Rect1", deep + L"\\pages\\home.html"), 1) << LastError();
  // The page "pages/../index.html" resolves to index.html directly in the deep folder.
  EXPECT_EQ(LoadFolder(L"Rect1", deep, L"pages/../index.html"), 1) << LastError();
  // The folder is passed with the extended-length prefix and a trailing backslash, and an empty
  // page means index.html. Both log lines keep the prefix and the URL drops it, as the expected
  // lines below show.
  EXPECT_EQ(LoadFolder(L"Rect1", L"\\\\?\\" + deep + L"\\", L""), 1) << LastError();
  EXPECT_EQ(Navigations(),
            (std::vector<std::wstring>{PathToFileURL(deep + L"\\pages\\home.html"),
                                       PathToFileURL(deep + L"\\index.html"), PathToFileURL(deep + L"\\index.html")}));
  EXPECT_TRUE(
      InOrder(LogTexts(), {testhost::Utf8(L"Local HTML file queued: " + deep + L"\\pages\\home.html"),
                           testhost::Utf8(L"Local HTML file queued: " + deep + L"\\index.html"),
                           testhost::Utf8(L"Local web application loaded from folder: " + deep),
                           testhost::Utf8(L"Local HTML file queued: \\\\?\\" + deep + L"\\index.html"),
                           testhost::Utf8(L"Local web application loaded from folder: \\\\?\\" + deep + L"\\")}));
  // Still not found when missing: the long form does not make every path exist.
  EXPECT_EQ(LoadFile(L"Rect1", deep + L"\\missing.html"), 0);
  EXPECT_EQ(LastError(), testhost::Ansi(L"Local HTML file was not found: " + deep + L"\\missing.html"));
}

// After "\\?\" the system resolves neither "/" nor ".." steps: the plug-in does, so such a start
// page names the file it means, in the log and in the URL.
TEST_F(LocalContentTest, ExtendedLengthStartPageWithSlashesAndDotStepsUnderWindowsPathRules) {
  ReadyRect1();
  FHost->KeepWindowsPathRules();
  // The prefixed page's slashes and dot steps are resolved to FApp's index.html; the log keeps the
  // prefix in front of the resolved path.
  EXPECT_EQ(LoadFolder(L"Rect1", FApp, L"\\\\?\\" + FRoot + L"app/pages/./../index.html"), 1) << LastError();
  EXPECT_EQ(Navigations(), std::vector<std::wstring>{PathToFileURL(FApp + L"index.html")});
  EXPECT_TRUE(Logged(L"Local HTML file queued: \\\\?\\" + FApp + L"index.html"));
}

// One folder load refused before any lookup, with its expected message; "<root>" in Message is
// replaced by the root folder's path.
struct TFolderFailure {
  const char* Label;
  std::wstring Folder;  // after the root folder's path
  std::wstring Page;
  std::wstring Message;  // "<root>" stands for the root folder's path
};
void PrintTo(const TFolderFailure& c, std::ostream* os) { *os << c.Label; }

class WebAppFolderFailure : public LocalContentTest, public ::testing::WithParamInterface<TFolderFailure> {};

// The Rectangle has no browser host: every one of these checks comes before the lookup.
TEST_P(WebAppFolderFailure, IsReportedOnceBeforeTheRectangleIsLookedUp) {
  const TFolderFailure& c = GetParam();
  std::wstring message = c.Message;
  const size_t at = message.find(L"<root>");
  if (at != std::wstring::npos) message.replace(at, 6, FRoot);
  // "Nobody" is not a Rectangle at all, yet each case gives its folder or page message, so every
  // one of these checks runs before the lookup.
  EXPECT_EQ(LoadFolder(L"Nobody", FRoot + c.Folder, c.Page), 0);
  ExpectReportedOnce(message);
  EXPECT_FALSE(LogHas("Local HTML file queued: "));
}

INSTANTIATE_TEST_SUITE_P(
    LocalContent, WebAppFolderFailure,
    ::testing::Values(
        TFolderFailure{"MissingFolder", L"nothing", L"", L"Local web application folder was not found: <root>nothing"},
        TFolderFailure{"FolderIsAFile", L"other.html", L"",
                       L"Local web application folder was not found: <root>other.html"},
        TFolderFailure{"Star", L"app", L"a*b.html", L"Invalid characters in path"},
        TFolderFailure{"Bar", L"app", L"a|b.html", L"Invalid characters in path"},
        TFolderFailure{"Question", L"app", L"page.html?x=1", L"Invalid characters in path"},
        TFolderFailure{"Angles", L"app", L"<page>.html", L"Invalid characters in path"},
        TFolderFailure{"Quote", L"app", L"\"page.html\"", L"Invalid characters in path"},
        TFolderFailure{"ControlInside", L"app", L"pa\tge.html", L"Invalid characters in path"},
        TFolderFailure{"QuestionAfterExtendedPrefix", L"app", L"\\\\?\\C:\\a?.html", L"Invalid characters in path"},
        TFolderFailure{"MissingPage", L"app", L"nope.html",
                       L"Web application entry page was not found: <root>app\\nope.html"},
        TFolderFailure{"PageIsAFolder", L"app", L"pages",
                       L"Web application entry page was not found: <root>app\\pages"},
        TFolderFailure{"NoIndex", L"empty", L"", L"Web application entry page was not found: <root>empty\\index.html"}),
    [](const ::testing::TestParamInfo<TFolderFailure>& info) { return std::string(info.param.Label); });

TEST_F(LocalContentTest, EmptyFolderIsNotFound) {
  // A folder of blanks only is trimmed to empty, so the message ends right after "not found: ".
  EXPECT_EQ(LoadFolder(L"Nobody", L"  ", L""), 0);
  ExpectReportedOnce(L"Local web application folder was not found: ");
}

TEST_F(LocalContentTest, FolderLoadWithoutAHostIsReportedOnceByTheFileLoad) {
  AddRectangle("Rect1");
  // The folder and page both exist, so the failure comes from the file load's host check; it is
  // reported once and no folder line is written.
  EXPECT_EQ(LoadFolder(L"Rect1", FApp, L""), 0);
  ExpectReportedOnce(L"No WebView2 instance is attached to \"Rect1\".");
  EXPECT_FALSE(LogHas(testhost::Utf8(L"Local web application loaded from folder: " + FApp)));
}

// A navigation the engine refuses fails the load; nothing claims the page was queued.
TEST_F(LocalContentTest, RefusedFileNavigationFailsTheLoad) {
  ReadyRect1();
  // The staged failure still lets Navigate be recorded, so the URL appears below even though the
  // load fails.
  engine::FailStep(engineStepNavigate, E_INVALIDARG);
  EXPECT_EQ(LoadFile(L"Rect1", FApp + L"page.html"), 0);
  EXPECT_EQ(Navigations(), std::vector<std::wstring>{PathToFileURL(FApp + L"page.html")});
  // E_INVALIDARG is shown as the eight upper-case hex digits 0x80070057.
  ExpectReportedOnce(L"Navigate failed (HRESULT 0x80070057).");
  EXPECT_FALSE(Logged(L"Local HTML file queued: " + FApp + L"page.html"));
}

TEST_F(LocalContentTest, RefusedFolderNavigationFailsTheLoadOnce) {
  ReadyRect1();
  // HRESULT_FROM_WIN32 of ERROR_INVALID_STATE (5023, hex 139F) gives 0x8007139F, the value the
  // message shows.
  engine::FailStep(engineStepNavigate, HRESULT_FROM_WIN32(ERROR_INVALID_STATE));
  EXPECT_EQ(LoadFolder(L"Rect1", FApp, L""), 0);
  EXPECT_EQ(Navigations(), std::vector<std::wstring>{PathToFileURL(FApp + L"index.html")});
  ExpectReportedOnce(L"Navigate failed (HRESULT 0x8007139F).");
  EXPECT_FALSE(Logged(L"Local HTML file queued: " + FApp + L"index.html"));
  // Neither the page line nor the folder line is logged when the navigation fails.
  EXPECT_FALSE(Logged(L"Local web application loaded from folder: " + FApp));
}

TEST_F(LocalContentTest, FolderLoadedBeforeCreationCompletesIsShownWhenItDoes) {
  AddRectangle("Rect1");
  // The create names its own start URL, and the folder load comes before the host is ready; after
  // WaitReady only the folder's page has been navigated.
  ASSERT_EQ(Create(L"Rect1", L"https://first.example/"), 1);
  EXPECT_EQ(LoadFolder(L"Rect1", FApp, L"pages\\home.html"), 1);
  ASSERT_TRUE(WaitReady(1));
  // The folder load replaced the pending URL of the create.
  EXPECT_EQ(Navigations(), std::vector<std::wstring>{PathToFileURL(FApp + L"pages\\home.html")});
}

}  // namespace
