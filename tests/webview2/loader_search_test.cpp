// The run-time search for WebView2Loader.dll, each scenario in a fresh process.
#include <gtest/gtest.h>
#include <algorithm>
#include "loader_scenario.h"
#include "webview2/library_load.h"

namespace {
// The expected dependency-log lines, compared whole; kModNotFound is the result text each
// operation reports when no loader can be used.
const std::string kNotSearched = "The current directory is not searched for WebView2Loader.dll.";
const std::string kNotFound =
    "WebView2Loader.dll was not found. Checked plugin directory and host executable directory.";
const std::string kModNotFound = "0x8007007E";

// After the loader search, the search for an installed runtime, with none registered.
std::vector<std::string> NoRuntimeRegistered() {
  // Both hives are searched under the same key and value, HKEY_LOCAL_MACHINE first; each miss logs
  // error=2 before the final line.
  const std::string key = "\\SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
  const std::string looking = "Looking for the WebView2 Runtime in the registry: ";
  return {looking + "HKEY_LOCAL_MACHINE" + key + ", value EBWebView", "No WebView2 Runtime registered there; error=2",
          looking + "HKEY_CURRENT_USER" + key + ", value EBWebView", "No WebView2 Runtime registered there; error=2",
          "No usable WebView2 Runtime was found."};
}
// One whole search that finds nothing: the loader's lines and the runtime search after them.
std::vector<std::string> FoundNothing() {
  // A complete fruitless search: the current-directory notice, the not-found line, then the
  // runtime lookup.
  std::vector<std::string> lines{kNotSearched, kNotFound};
  const auto runtime = NoRuntimeRegistered();
  lines.insert(lines.end(), runtime.begin(), runtime.end());
  return lines;
}
// first is taken by value so it can be extended and returned without touching the caller's vector.
std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The folders used here end in a separator, so the file name is appended directly.
std::string Attempt(const std::wstring& folder) {
  return "Attempting LoadLibrary: " + Narrow(folder) + "WebView2Loader.dll";
}
std::string MissingVersionExport() { return "Missing GetAvailableCoreWebView2BrowserVersionString export; error=127"; }

// rfind with position 0 can only match at the start, so this counts lines that begin with prefix.
int Count(const std::vector<std::string>& lines, const std::string& prefix) {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}
}  // namespace

// Each of the three operations logs a full FoundNothing sequence, so a failed search is not
// remembered and is repeated on every call.
TEST(LoaderSearch, NoLibraryAnywhereRepeatsTheSearchOnEveryCall) {
  TLoaderScenario s;
  const auto results = s.Run({L"version", L"create", L"version"});
  EXPECT_EQ(results, (std::vector<std::string>{"version " + kModNotFound + " (null)", "create " + kModNotFound,
                                               "version " + kModNotFound + " (null)"}));
  EXPECT_EQ(s.DependencyLines(), Then(Then(FoundNothing(), FoundNothing()), FoundNothing()));
}

// The plug-in folder's "partial" loader lacks the version export (error=127) and is tried first;
// "loaded no" shows it is no longer in the process. Once the host folder's loader is resolved,
// later calls log only their export results, with no new search.
TEST(LoaderSearch, IncompleteLibraryIsFreedAndTheHostFolderOneIsUsedFromThenOn) {
  TLoaderScenario s;
  s.PlaceLoader(s.Plugin, "partial");
  s.PlaceLoader(s.Host, "complete");
  const auto results = s.Run({L"version", L"loaded=" + s.Plugin + L"WebView2Loader.dll", L"create", L"version"});
  EXPECT_EQ(results, (std::vector<std::string>{"version 0x00000000 98.7.6.5", "loaded no", "create 0x0000ABCD",
                                               "version 0x00000000 98.7.6.5"}));
  EXPECT_EQ(
      s.DependencyLines(),
      (std::vector<std::string>{kNotSearched, Attempt(s.Plugin), MissingVersionExport(), Attempt(s.Host),
                                "WebView2Loader loaded and exports resolved: " + Narrow(s.Host) + "WebView2Loader.dll",
                                "GetAvailableCoreWebView2BrowserVersionString returned 0x00000000",
                                "CreateCoreWebView2EnvironmentWithOptions returned 0x0000ABCD",
                                "GetAvailableCoreWebView2BrowserVersionString returned 0x00000000"}));
}

// The plug-in's folder is tried as that, once, when it is the current directory too.
TEST(LoaderSearch, PluginFolderThatIsTheCurrentDirectoryIsTriedOnce) {
  // The third Run argument makes the plug-in folder the current directory; it still gets exactly
  // one attempt, and the current-directory notice still opens each search.
  TLoaderScenario s;
  s.PlaceLoader(s.Plugin, "partial");
  const auto results = s.Run({L"version", L"create"}, s.PluginFile(), s.Plugin);
  EXPECT_EQ(results, (std::vector<std::string>{"version " + kModNotFound + " (null)", "create " + kModNotFound}));
  std::vector<std::string> search{kNotSearched, Attempt(s.Plugin), MissingVersionExport()};
  const auto nothing = FoundNothing();
  // begin() + 1 skips kNotSearched, which search already holds, so only the not-found and runtime
  // lines are appended. The whole sequence appears twice, once per operation.
  search.insert(search.end(), nothing.begin() + 1, nothing.end());
  EXPECT_EQ(s.DependencyLines(), Then(search, search));
}

TEST(LoaderSearch, HostFolderIsSkippedWhenItIsThePluginFolderInOtherLetterCase) {
  TLoaderScenario s;
  // The plug-in lies beside the host executable but is loaded through an upper-case path.
  std::wstring upperHost = s.Host;
  // Only the letter case changes, so the path still names the same folder on a case-insensitive
  // file system.
  std::transform(upperHost.begin(), upperHost.end(), upperHost.begin(), ::towupper);
  // The plug-in is copied next to the host under the name the upper-case path will load.
  ASSERT_TRUE(CopyFileW(s.PluginFile().c_str(), (s.Host + L"zkTamrelDesk.nbp").c_str(), FALSE));
  s.PlaceLoader(s.Host, "partial");
  // "dirs" reports "dirs " followed by the plug-in and host directories joined by '|'; substr(5)
  // skips that five-character prefix.
  const auto results = s.Run({L"dirs", L"version"}, upperHost + L"zkTamrelDesk.nbp", s.Cwd);
  ASSERT_EQ(results.size(), 2u);
  // The two directories really differ in letter case only, or the test would show nothing.
  const std::string pluginDir = results[0].substr(5, results[0].find('|') - 5);
  const std::string hostDir = results[0].substr(results[0].find('|') + 1);
  // They must differ as strings yet compare equal without case, or the skip below would prove
  // nothing.
  ASSERT_NE(pluginDir, hostDir);
  ASSERT_EQ(_stricmp(pluginDir.c_str(), hostDir.c_str()), 0);
  EXPECT_EQ(results[1], "version " + kModNotFound + " (null)");
  const auto nothing = FoundNothing();
  // Exactly one attempt, spelled as the plug-in directory; the host folder, being the same folder,
  // is not tried again.
  EXPECT_EQ(s.DependencyLines(),
            Then({kNotSearched, "Attempting LoadLibrary: " + pluginDir + "WebView2Loader.dll", MissingVersionExport()},
                 std::vector<std::string>(nothing.begin() + 1, nothing.end())));
}

// A WebView2Loader.dll left in the current directory (a download or shared project folder) is
// never loaded, whichever folder holds a usable loader, and also when Windows cannot tell the
// plug-in's own file name, where a bare file name would be looked up there.
namespace {
enum TLoaderPlace { kNowhere, kPluginFolder, kHostFolder };
struct TPlantedCase {
  const char* Label;
  // When Usable is kNowhere, only the planted copy in the current directory exists.
  TLoaderPlace Usable;  // where a usable loader lies besides the planted one
  const wchar_t* Operation;
};
// Lets gtest print a case by its label rather than by its bytes.
void PrintTo(const TPlantedCase& c, std::ostream* os) { *os << c.Label; }
class PlantedLoader : public ::testing::TestWithParam<TPlantedCase> {};
}  // namespace

TEST_P(PlantedLoader, InTheCurrentDirectoryNeverRuns) {
  const TPlantedCase& c = GetParam();
  TLoaderScenario s;
  // MarkerLeft later reports whether this planted DLL's code ran.
  s.PlaceLoader(s.Cwd, "marker");
  // For kNowhere, usable still holds the host folder, but nothing is placed there.
  const std::wstring usable = c.Usable == kPluginFolder ? s.Plugin : s.Host;
  if (c.Usable != kNowhere) s.PlaceLoader(usable, "complete");

  // The "loaded=" query reports whether the current-directory copy is mapped into the process;
  // "loaded no" is expected in every case.
  const auto results = s.Run({c.Operation, L"loaded=" + s.Cwd + L"WebView2Loader.dll"});
  EXPECT_FALSE(TLoaderScenario::MarkerLeft(s.Cwd + L"WebView2Loader.dll")) << "the planted DLL's code ran";
  const auto lines = s.DependencyLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], kNotSearched);
  // No attempt line may name the current directory, whatever else the search tried.
  EXPECT_EQ(Count(lines, "Attempting LoadLibrary: " + Narrow(s.Cwd)), 0);
  if (c.Usable == kNowhere) {
    EXPECT_EQ(results, (std::vector<std::string>{"version " + kModNotFound + " (null)", "loaded no"}));
    EXPECT_EQ(lines, FoundNothing());
  } else {
    EXPECT_EQ(results, (std::vector<std::string>{"version 0x00000000 98.7.6.5", "loaded no"}));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         kNotSearched, Attempt(usable),
                         "WebView2Loader loaded and exports resolved: " + Narrow(usable) + "WebView2Loader.dll",
                         "GetAvailableCoreWebView2BrowserVersionString returned 0x00000000"}));
  }
}

// The last argument names each instantiation by its Label, matching the PrintTo output.
INSTANTIATE_TEST_SUITE_P(
    Places, PlantedLoader,
    ::testing::Values(TPlantedCase{"NoOtherLoader", kNowhere, L"version"},
                      TPlantedCase{"LoaderBesideThePlugin", kPluginFolder, L"version"},
                      TPlantedCase{"LoaderBesideTheHost", kHostFolder, L"version"},
                      TPlantedCase{"PluginFileNameUnknown", kHostFolder, L"version-without-module"},
                      TPlantedCase{"PluginFileNameUnknownAndNoOtherLoader", kNowhere, L"version-without-module"}),
    [](const ::testing::TestParamInfo<TPlantedCase>& info) { return std::string(info.param.Label); });

// A loader's own dependencies come from its folder or System32, never from the current
// directory: the same library left there is not loaded, and the loader without it fails.
TEST(LoaderSearch, LoaderDependenciesComeFromItsOwnFolderNotTheCurrentDirectory) {
  {
    // The "dependent" loader needs fixture_dependency.dll, which here lies only in the current
    // directory.
    TLoaderScenario s;
    s.PlaceLoader(s.Plugin, "dependent");
    s.PlaceFixture(s.Cwd, L"fixture_dependency.dll");
    const auto results = s.Run({L"version"});
    EXPECT_EQ(results, std::vector<std::string>{"version " + kModNotFound + " (null)"});
    EXPECT_FALSE(TLoaderScenario::MarkerLeft(s.Cwd + L"fixture_dependency.dll")) << "loaded from the current directory";
    const auto lines = s.DependencyLines();
    ASSERT_GE(lines.size(), 3u);
    // lines[0] is the current-directory notice, so the attempt is the second line and its failure
    // (error=126) the third.
    EXPECT_EQ(lines[1], Attempt(s.Plugin));
    EXPECT_EQ(lines[2], "LoadLibrary failed; Win32 error=126");
  }
  {
    // With the dependency beside the loader, the load succeeds and the dependency's marker shows
    // its code ran.
    TLoaderScenario s;
    s.PlaceLoader(s.Plugin, "dependent");
    s.PlaceFixture(s.Plugin, L"fixture_dependency.dll");
    EXPECT_EQ(s.Run({L"version"}), std::vector<std::string>{"version 0x00000000 98.7.6.5"});
    EXPECT_TRUE(TLoaderScenario::MarkerLeft(s.Plugin + L"fixture_dependency.dll"));
  }
}

// "register" reports an addfile entry for the Dependencies copy, yet the following version call
// finds no loader.
TEST(LoaderSearch, LibraryOnlyInDependenciesFolderIsRegisteredButNotLoaded) {
  TLoaderScenario s;
  s.PlaceLoader(s.Plugin + L"Dependencies\\", "complete");
  const auto results = s.Run({L"register", L"version"});
  EXPECT_EQ(results,
            (std::vector<std::string>{"register addfile 1 " + Narrow(s.Plugin) + "Dependencies\\WebView2Loader.dll",
                                      "version " + kModNotFound + " (null)"}));
  const auto lines = s.DependencyLines();
  EXPECT_EQ(Count(lines, "Attempting LoadLibrary"), 0);
  const auto nothing = FoundNothing();
  // Guards the iterator arithmetic below: the log must end with the whole FoundNothing sequence,
  // whatever precedes it.
  ASSERT_GE(lines.size(), nothing.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(nothing.size()), lines.end()), nothing);
}

// Only a path that names its file without the current directory is loaded.
TEST(LoaderSearch, OnlyFullPathsAreLoaded) {
  // Drive paths with either slash kind and UNC paths count as full; bare names, dot-relative,
  // drive-relative ("C:" with no separator), root-relative and empty paths do not.
  const struct {
    const wchar_t* Path;
    bool Full;
  } cases[] = {{L"C:\\plugins\\WebView2Loader.dll", true},
               {L"c:/plugins/WebView2Loader.dll", true},
               {L"\\\\server\\share\\WebView2Loader.dll", true},
               {L"WebView2Loader.dll", false},
               {L".\\WebView2Loader.dll", false},
               {L"C:WebView2Loader.dll", false},
               {L"\\WebView2Loader.dll", false},
               {L"", false}};
  for (const auto& c : cases) EXPECT_EQ(IsFullPath(c.Path), c.Full) << Narrow(c.Path);
  // Cleared first so the check below sees an error set by LoadLibraryAtFullPath itself.
  SetLastError(0);
  // A bare name is refused with ERROR_BAD_PATHNAME instead of being passed to the normal DLL
  // search.
  EXPECT_EQ(LoadLibraryAtFullPath(L"kernel32.dll"), nullptr);  // would be found in System32 by name
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_PATHNAME));
}
