// Action 24 against WebLibraries trees made here and against the release layout.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include "publishing/web_assets.h"
#include "support/diagnostic_log.h"
#include "plugin/dispatcher.h"
#include "host/host_callbacks.h"
#include "support/module.h"
#include "test_env.h"
#include "test_host.h"

using testhost::TCallKind;
using testhost::TTestHost;

namespace {
// The one fixed text a failing run leaves in [LastError]. The details of the failure go only to
// the log.
const char kLastErrorText[] = "One or more web assets could not be registered. Check the tamrelDesk log.";

// The full fixture tree, relative to WebLibraries; the files that are not assets are there to
// show that they are left out.
const char* const kTree[] = {"ECharts\\dist\\echarts.min.js",
                             "ECharts\\dist\\extension\\bmap.js",
                             "ECharts\\dist\\extension\\readme.txt",
                             "ECharts\\dist\\extension\\nested\\deeper\\tool.JS",
                             "ECharts\\theme\\dark.js",
                             "ECharts\\theme\\old\\retro.js",
                             "ECharts\\LICENSE",
                             "Tabulator\\tabulator.min.js",
                             "Tabulator\\tabulator.min.css",
                             "Tabulator\\LICENSE",
                             "Quill\\quill.js",
                             "Quill\\quill.bubble.css",
                             "Quill\\LICENSE"};

const std::vector<std::string> kECharts = {"ECharts\\dist\\echarts.min.js", "ECharts\\dist\\extension\\bmap.js",
                                           "ECharts\\dist\\extension\\nested\\deeper\\tool.JS",
                                           "ECharts\\theme\\dark.js", "ECharts\\LICENSE"};
// Every fixture file under Tabulator and Quill registers, in the order listed.
const std::vector<std::string> kTabulator = {"Tabulator\\tabulator.min.js", "Tabulator\\tabulator.min.css",
                                             "Tabulator\\LICENSE"};
const std::vector<std::string> kQuill = {"Quill\\quill.js", "Quill\\quill.bubble.css", "Quill\\LICENSE"};

// Concatenates the lists in argument order. Join({kTabulator, kQuill}) has six entries, the
// Tabulator ones first.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}
// Takes the list by value so the shared constants stay unchanged, and removes every entry equal to
// item.
std::vector<std::string> Without(std::vector<std::string> list, const std::string& item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
  return list;
}

// Creates the parent folders, which are everything before the last backslash, and then writes a
// one-byte file. A false return lets callers skip on file systems that refuse a name.
bool WriteTreeFile(const std::wstring& path) {
  ForceDirectories(path.substr(0, path.find_last_of(L'\\')));
  return testhost::WriteFileBytes(path, "x");
}

// A plug-in copy with a WebLibraries tree beside it, and a private log.
class TAssetFolder {
 public:
  // Each folder gets its own temporary directory and its own plug-in copy. Registered paths are
  // then checked against the WebLibraries folder beside that copy.
  TAssetFolder() : Dir(testhost::MakeTempDir(L"assets")) {
    EXPECT_TRUE(CopyFileW(testhost::DefaultPluginPath().c_str(), (Dir + L"zkTamrelDesk.nbp").c_str(), FALSE));
  }
  ~TAssetFolder() { testhost::RemoveTree(Dir); }
  std::wstring Libraries() const { return Dir + L"WebLibraries\\"; }
  void LayTree() {
    // ASSERT inside a void member ends only LayTree, so the test itself carries on with whatever
    // part of the tree was written.
    for (const char* f : kTree) ASSERT_TRUE(WriteTreeFile(Libraries() + testhost::Widen(f)));
  }
  // Removes a file or a whole folder. "ECharts\\theme" takes dark.js and old\retro.js with it.
  void Remove(const std::string& relative) { testhost::RemoveTree(Libraries() + testhost::Widen(relative)); }

  // Runs action 24 through a freshly loaded plug-in; host.calls then holds only the action's calls.
  int32_t Run(TTestHost& host, const std::string& components, bool addFile = true, bool setVariable = true) {
    // The two flags decide whether the host offers the add-file and set-variable callbacks to the
    // plug-in.
    host.Register(addFile, setVariable);
    host.Calls.clear();
    host.Variables.clear();
    // The first parameter is the component list, and the second names the variable that receives
    // the summary.
    return host.Exec(24, {components, "[Summary]"});
  }
  // Registered paths relative to WebLibraries; every one with the flag 1.
  std::vector<std::string> Registered(const TTestHost& host) const {
    // Registered paths reach the host as ANSI text, so the prefix is converted the same way. Each
    // path must start with that prefix before the prefix is cut off.
    const std::string prefix = testhost::Ansi(Libraries());
    std::vector<std::string> out;
    for (const auto& call : host.CallsOf(TCallKind::AddFile)) {
      EXPECT_EQ(call.Flag, 1);
      EXPECT_EQ(call.Text.rfind(prefix, 0), 0u) << call.Text;
      out.push_back(call.Text.substr(prefix.size()));
    }
    return out;
  }
  std::vector<std::string> AssetLines() const {
    std::vector<std::string> out;
    for (const auto& line : AppData.LogLines()) {
      // 15 is the length of " | WebAssets | ", so the kept part is the message alone, without the
      // log's leading fields.
      const size_t at = line.find(" | WebAssets | ");
      if (at != std::string::npos) out.push_back(line.substr(at + 15));
    }
    return out;
  }
  // Compares whole lines, so an expected message must match a logged one exactly.
  bool Logged(const std::string& text) const {
    const auto lines = AssetLines();
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }

  // Members are built in declaration order, so the private log location exists before Dir and the
  // plug-in copy.
  testhost::TScopedLocalAppData AppData;
  const std::wstring Dir;
};

// Summary(3, "QUILL") gives "Registered 3 web asset file(s). Components=QUILL".
std::string Summary(size_t count, const std::string& components) {
  return "Registered " + std::to_string(count) + " web asset file(s). Components=" + components;
}

struct TAssetCase {
  const char* Name;
  std::string Components;
  std::vector<std::string> Removed;  // relative to WebLibraries, taken out of the full tree
  // Expected return of action 24, where true means 1, and also whether [LastError] must be set.
  bool Ok;
  std::vector<std::string> Registered;
  // The component list as the summary shows it: upper-cased, with its separators and inner blanks
  // kept, and the blanks around it trimmed.
  std::string SummaryComponents;
  std::string FailureLine;  // a line the failure leaves in the log, with <lib> for WebLibraries\.
};

class PrepareAssets : public ::testing::TestWithParam<TAssetCase> {};
}  // namespace

// Each case checks the return value, the exact order of registrations, the summary in the variable
// and in the log, and that [LastError] exists exactly when the run fails.
TEST_P(PrepareAssets, RegistersTheSelectedComponents) {
  const TAssetCase& c = GetParam();
  TAssetFolder folder;
  folder.LayTree();
  for (const auto& r : c.Removed) folder.Remove(r);
  TTestHost host(folder.Dir + L"zkTamrelDesk.nbp");

  EXPECT_EQ(folder.Run(host, c.Components), c.Ok ? 1 : 0);
  EXPECT_EQ(folder.Registered(host), c.Registered);
  const std::string summary = Summary(c.Registered.size(), c.SummaryComponents);
  EXPECT_EQ(host.Var("[Summary]"), summary);
  EXPECT_TRUE(folder.Logged(summary));
  EXPECT_EQ(host.HasVar("[LastError]"), !c.Ok);
  if (!c.Ok) {
    EXPECT_EQ(host.Var("[LastError]"), kLastErrorText);
  }
  if (!c.FailureLine.empty()) {
    std::string line = c.FailureLine;
    // Replaces the five characters of <lib> with the WebLibraries path in UTF-8, the encoding the
    // log lines are compared in.
    line.replace(line.find("<lib>"), 5, testhost::Utf8(folder.Libraries()));
    EXPECT_TRUE(folder.Logged(line)) << line;
  }
}

// An empty list or ALL in any case selects all three components. Commas or semicolons separate
// items and blanks are trimmed. An unknown keyword registers nothing yet succeeds. A missing theme
// folder fails only when THEMES is asked for, not under ECHARTS. A missing extension folder or
// LICENSE fails the run while the other files still register.
INSTANTIATE_TEST_SUITE_P(
    Components, PrepareAssets,
    ::testing::Values(
        TAssetCase{"EmptyMeansAll", "", {}, true, Join({kECharts, kTabulator, kQuill}), "ALL", ""},
        TAssetCase{"AllInAnyCase", "aLl", {}, true, Join({kECharts, kTabulator, kQuill}), "ALL", ""},
        TAssetCase{"AllWithBlanksAround", " \tall \r\n", {}, true, Join({kECharts, kTabulator, kQuill}), "ALL", ""},
        // Step order, not list order; the summary keeps the list as written.
        TAssetCase{
            "QuillBeforeTabulator", "quill,TABULATOR", {}, true, Join({kTabulator, kQuill}), "QUILL,TABULATOR", ""},
        // A blank after the separator does not drop the second item.
        TAssetCase{"BlankAfterSeparator", "ECharts, Quill", {}, true, Join({kECharts, kQuill}), "ECHARTS, QUILL", ""},
        TAssetCase{"SemicolonsAndBlanks",
                   " tabulator ;; quill ",
                   {},
                   true,
                   Join({kTabulator, kQuill}),
                   "TABULATOR ;; QUILL",
                   ""},
        TAssetCase{"UnknownKeyword", "charts", {}, true, {}, "CHARTS", ""},
        TAssetCase{"ThemesAloneTopLevelOnly", "themes", {}, true, {"ECharts\\theme\\dark.js"}, "THEMES", ""},
        TAssetCase{"ThemesAloneWithoutThemeFolder",
                   "THEMES",
                   {"ECharts\\theme"},
                   false,
                   {},
                   "THEMES",
                   "Asset folder missing: <lib>ECharts\\theme"},
        TAssetCase{"EChartsWithoutThemeFolder",
                   "ECHARTS",
                   {"ECharts\\theme"},
                   true,
                   Without(kECharts, "ECharts\\theme\\dark.js"),
                   "ECHARTS",
                   ""},
        TAssetCase{"EChartsWithoutExtensionFolder",
                   "echarts",
                   {"ECharts\\dist\\extension"},
                   false,
                   {"ECharts\\dist\\echarts.min.js", "ECharts\\theme\\dark.js", "ECharts\\LICENSE"},
                   "ECHARTS",
                   "Asset folder missing: <lib>ECharts\\dist\\extension"},
        TAssetCase{"MissingLicenseStillCountsTheOthers",
                   "Tabulator;Quill",
                   {"Tabulator\\LICENSE"},
                   false,
                   Join({Without(kTabulator, "Tabulator\\LICENSE"), kQuill}),
                   "TABULATOR;QUILL",
                   "Missing dependency: <lib>Tabulator\\LICENSE"}),
    [](const ::testing::TestParamInfo<TAssetCase>& info) { return std::string(info.param.Name); });

// With Quill's LICENSE removed two Quill files remain. Each of them logs the missing-callback line
// once, giving a count of two, and nothing reaches the host.
TEST(PrepareAssetsCallbacks, WithoutAddFileCallbackEveryExistingFileFails) {
  TAssetFolder folder;
  folder.LayTree();
  folder.Remove("Quill\\LICENSE");
  TTestHost host(folder.Dir + L"zkTamrelDesk.nbp");
  EXPECT_EQ(folder.Run(host, "QUILL", /*addFile=*/false), 0);
  EXPECT_TRUE(host.CallsOf(TCallKind::AddFile).empty());
  const auto lines = folder.AssetLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "nbAddFile callback unavailable."), 2);
  EXPECT_EQ(host.Var("[Summary]"), Summary(0, "QUILL"));
  EXPECT_EQ(host.Var("[LastError]"), kLastErrorText);
}

// The run still returns 0 and the two remaining Tabulator files still register. Without the
// callback, neither the summary nor [LastError] reaches the host.
TEST(PrepareAssetsCallbacks, WithoutSetVariableCallbackOnlyTheLogReports) {
  TAssetFolder folder;
  folder.LayTree();
  folder.Remove("Tabulator\\LICENSE");
  TTestHost host(folder.Dir + L"zkTamrelDesk.nbp");
  EXPECT_EQ(folder.Run(host, "TABULATOR", true, /*setVariable=*/false), 0);
  EXPECT_TRUE(host.CallsOf(TCallKind::SetVariable).empty());
  EXPECT_EQ(folder.Registered(host), Without(kTabulator, "Tabulator\\LICENSE"));
  EXPECT_TRUE(folder.Logged(Summary(2, "TABULATOR")));
  EXPECT_TRUE(folder.Logged("Missing dependency: " + testhost::Utf8(folder.Libraries()) + "Tabulator\\LICENSE"));
}

namespace {
// Filled as name=value by the replacement callback and read by the test after the call.
std::vector<std::string> SetVariables;
void HOSTCALL RecordSetVariable(const char* name, const char* value) {
  SetVariables.push_back(std::string(name) + "=" + value);
}
}  // namespace

// White box: the plug-in's own module file name cannot be obtained.
TEST(PrepareAssetsDirectory, FailsWithoutThePluginDirectory) {
  testhost::TScopedLocalAppData appData;
  // Runs the dispatcher inside this test program with the module handle and the set-variable
  // callback swapped. Both are restored right after the call, before any check.
  const HINSTANCE savedInstance = PluginInstance;
  PluginInstance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x10));  // no module there
  const TSetVariableProc savedSetVariable = ReplaceSetVariableCallback(&RecordSetVariable);
  SetVariables.clear();
  const char* params[] = {"ALL", "[Summary]"};
  const int32_t result = ExecuteAction(24, params);
  PluginInstance = savedInstance;
  ReplaceSetVariableCallback(savedSetVariable);

  EXPECT_EQ(result, 0);
  EXPECT_EQ(SetVariables, std::vector<std::string>{"[LastError]=Unable to locate the tamrelDesk plugin directory."});
  // The run stops before any asset step writes to the log, so the message reaches the caller only
  // through [LastError].
  EXPECT_EQ(appData.Log().find("WebAssets"), std::string::npos);
}

TEST(PrepareAssetsTree, LinkCycleBelowExtensionEndsAndCountsEachFileOnce) {
  // Built beside the tests: ECharts with "dist\extension\nested\loop" linking back to "dist\extension".
  testhost::TScopedLocalAppData appData;
  const std::wstring dir = testhost::ExeDirectory() + L"fixtures\\link-cycle\\";
  const std::wstring extension = dir + L"WebLibraries\\ECharts\\dist\\extension\\";
  // A file reached through the loop twice proves the link is really followed, so the cycle is in
  // place to be tested.
  ASSERT_NE(GetFileAttributesW((extension + L"nested\\loop\\nested\\loop\\bmap.js").c_str()), INVALID_FILE_ATTRIBUTES)
      << "the link cycle is not in place";
  ASSERT_TRUE(CopyFileW(testhost::DefaultPluginPath().c_str(), (dir + L"zkTamrelDesk.nbp").c_str(), FALSE));
  TTestHost host(dir + L"zkTamrelDesk.nbp");
  host.Register();
  host.Calls.clear();
  EXPECT_EQ(host.Exec(24, {"ECHARTS", "[Summary]"}), 1);
  std::vector<std::string> registered;
  for (const auto& call : host.CallsOf(TCallKind::AddFile))
    registered.push_back(call.Text.substr(testhost::Ansi(dir + L"WebLibraries\\").size()));
  EXPECT_EQ(registered, kECharts);
}

TEST(PrepareAssetsTree, PathOutsideTheAnsiCodePageIsAFailureNotACorruptRegistration) {
  const std::wstring name = L"\x4E2D\x6587.js";  // not in a Western code page
  // Needs a file system that holds the name (Wine: a UTF-8 locale on the Unix side).
  BOOL lossy = FALSE;
  // WC_NO_BEST_FIT_CHARS sets lossy when the name cannot survive ANSI conversion unchanged.
  // Without that loss the test has nothing to show.
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.c_str(), -1, nullptr, 0, nullptr, &lossy);
  if (!lossy) GTEST_SKIP() << "the ANSI code page holds these characters";
  TAssetFolder folder;
  folder.LayTree();
  const std::wstring odd = folder.Libraries() + L"ECharts\\dist\\extension\\" + name;
  if (!WriteTreeFile(odd)) GTEST_SKIP() << "the file system here cannot hold this name";
  TTestHost host(folder.Dir + L"zkTamrelDesk.nbp");
  // The run fails and logs the path in UTF-8, yet the host receives exactly kECharts: the
  // unconvertible file is left out rather than registered under a converted name.
  EXPECT_EQ(folder.Run(host, "ECHARTS"), 0);
  EXPECT_EQ(folder.Registered(host), kECharts);
  EXPECT_EQ(host.Var("[Summary]"), Summary(kECharts.size(), "ECHARTS"));
  EXPECT_TRUE(folder.Logged("Cannot register a path outside the ANSI code page: " + testhost::Utf8(odd)));
}

// Windows refuses paths of MAX_PATH characters or more without the extended-length prefix; the
// plug-in's file-system calls keep that rule here. A subfolder of "dist\\extension" that deep
// is walked and its files are registered under their plain full paths.
TEST(PrepareAssetsTree, FilesOfMaxPathOrLongerRegisterUnderWindowsPathRules) {
  TAssetFolder folder;
  folder.LayTree();
  const std::wstring extension = folder.Libraries() + L"ECharts\\dist\\extension";
  const std::wstring deep = testhost::MakeDeepFolder(extension + L"\\nested", 300);
  ASSERT_FALSE(deep.empty());
  ASSERT_TRUE(WriteTreeFile(deep + L"\\far.js"));
  TTestHost host(folder.Dir + L"zkTamrelDesk.nbp");
  host.KeepWindowsPathRules();
  EXPECT_EQ(folder.Run(host, "ECHARTS"), 1) << host.Var("[LastError]");
  // The far file's path relative to WebLibraries, in the ANSI form the host receives.
  const std::string farFile = testhost::Ansi(deep.substr(folder.Libraries().size()) + L"\\far.js");
  std::vector<std::string> expected = kECharts;
  expected.insert(expected.begin() + 2, farFile);  // nested\\...\\far.js before nested\\deeper\\tool.JS
  EXPECT_EQ(folder.Registered(host), expected);
  // The log names the same file by its full path in UTF-8.
  EXPECT_TRUE(folder.Logged("Registered publication dependency: " + testhost::Utf8(deep + L"\\far.js")));
}

TEST(PrepareAssetsRelease, EveryComponentOfTheReleaseLayoutRegisters) {
  TAssetFolder folder;
  const std::wstring release = testhost::ExeDirectory() + L"release-WebLibraries";
  // The release layout, copied beside the plug-in copy.
  std::vector<std::wstring> pending = {L""};
  int copied = 0;
  while (!pending.empty()) {
    const std::wstring relative = pending.back();
    pending.pop_back();
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((release + relative + L"\\*").c_str(), &entry);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring child = relative + L"\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        pending.push_back(child);
      } else if (name != L".laid-out") {
        // Creates the file's folder before copying, because empty folders are never made.
        ForceDirectories(folder.Dir + L"WebLibraries" + relative);
        ASSERT_TRUE(CopyFileW((release + child).c_str(), (folder.Dir + L"WebLibraries" + child).c_str(), FALSE));
        ++copied;
      }
    } while (FindNextFileW(find, &entry));
    FindClose(find);
  }
  // Makes sure the release layout is not empty, since the later checks would say little about an
  // empty one.
  ASSERT_GT(copied, 0);

  TTestHost host(folder.Dir + L"zkTamrelDesk.nbp");
  EXPECT_EQ(folder.Run(host, "all"), 1);
  EXPECT_FALSE(host.HasVar("[LastError]"));
  const auto registered = folder.Registered(host);
  EXPECT_EQ(host.Var("[Summary]"), Summary(registered.size(), "ALL"));
  // Each prefix must match at least one registration. This shows every component of the release
  // registers, the theme and extension folders included.
  for (const char* part : {"ECharts\\dist\\echarts.min.js", "ECharts\\dist\\extension\\", "ECharts\\theme\\",
                           "ECharts\\LICENSE", "Tabulator\\", "Quill\\"}) {
    EXPECT_GT(std::count_if(registered.begin(), registered.end(),
                            [&](const std::string& r) { return r.rfind(part, 0) == 0; }),
              0)
        << part;
  }
  // Tabulator and Quill register exactly three files each in the release layout.
  EXPECT_EQ(std::count_if(registered.begin(), registered.end(),
                          [](const std::string& r) { return r.rfind("Tabulator\\", 0) == 0; }),
            3);
  EXPECT_EQ(std::count_if(registered.begin(), registered.end(),
                          [](const std::string& r) { return r.rfind("Quill\\", 0) == 0; }),
            3);
}
