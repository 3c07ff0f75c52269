// nbRegisterPlugIn registers WebView2Loader.dll as a publication file, through the test host
// in a runner that stands where the host executable lies.
#include <gtest/gtest.h>
#include <windows.h>
#include "loader_scenario.h"

namespace {
enum TWhere { kNone = 0, kPlugin = 1, kDependencies = 2, kHost = 4 };

struct TRegistrationCase {
  const char* Name;
  int Placed;         // folders that hold a loader
  bool AddFile;       // the host hands the add-file callback
  TWhere Registered;  // the folder whose file is registered, kNone for none
};

std::wstring FolderOf(const TLoaderScenario& s, int where) {
  if (where == kPlugin) return s.Plugin;
  if (where == kDependencies) return s.Plugin + L"Dependencies\\";
  return s.Host;
}

class LoaderRegistration : public ::testing::TestWithParam<TRegistrationCase> {};
}  // namespace

TEST_P(LoaderRegistration, RegistersTheFirstFileFoundBeforeAnyAction) {
  const TRegistrationCase& c = GetParam();
  TLoaderScenario s;
  for (int where : {kPlugin, kDependencies, kHost})
    if (c.Placed & where) s.PlaceLoader(FolderOf(s, where), "complete");

  const auto results = s.Run({c.AddFile ? L"register" : L"register-without-addfile"});
  const auto lines = s.DependencyLines();
  ASSERT_EQ(lines.size(), 1u);  // one line, and nothing is loaded while registering
  if (c.Registered != kNone) {
    const std::string path = Narrow(FolderOf(s, c.Registered)) + "WebView2Loader.dll";
    // Full path, flag 1, and before the first action is added.
    EXPECT_EQ(results, std::vector<std::string>{"register addfile 1 " + path});
    EXPECT_EQ(lines[0], "Registered NeoBook publication dependency: " + path);
  } else if (!c.AddFile) {
    EXPECT_EQ(results, std::vector<std::string>{"register"});
    EXPECT_EQ(lines[0], "nbAddFile callback is not assigned; dependency was not registered.");
  } else {
    EXPECT_EQ(results, std::vector<std::string>{"register"});
    EXPECT_EQ(lines[0],
              "Cannot register WebView2Loader dependency; file not found: " + Narrow(s.Host) + "WebView2Loader.dll");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Candidates, LoaderRegistration,
    ::testing::Values(TRegistrationCase{"PluginFolderFirst", kPlugin | kDependencies | kHost, true, kPlugin},
                      TRegistrationCase{"DependenciesBeforeHostFolder", kDependencies | kHost, true, kDependencies},
                      TRegistrationCase{"HostFolderLast", kHost, true, kHost},
                      TRegistrationCase{"NoFileAnywhere", 0, true, kNone},
                      TRegistrationCase{"NoAddFileCallback", kPlugin, false, kNone}),
    [](const ::testing::TestParamInfo<TRegistrationCase>& info) { return std::string(info.param.Name); });

TEST(LoaderRegistrationPath, PathOutsideTheAnsiCodePageIsNotHandedToTheHost) {
  const std::wstring folderName = L"plugin-\x4E2D\x6587";  // not in a Western code page
  BOOL lossy = FALSE;
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, folderName.c_str(), -1, nullptr, 0, nullptr, &lossy);
  if (!lossy) GTEST_SKIP() << "the ANSI code page holds these characters";
  TLoaderScenario s(folderName);
  // Needs a file system that holds the name (Wine: a UTF-8 locale on the Unix side).
  if (!s.Ready) GTEST_SKIP() << "the file system here cannot hold this name";
  s.PlaceLoader(s.Plugin, "complete");
  EXPECT_EQ(s.Run({L"register"}), std::vector<std::string>{"register"});
  EXPECT_EQ(s.DependencyLines(),
            std::vector<std::string>{"Cannot register WebView2Loader dependency; path is outside the ANSI code page: " +
                                     Narrow(s.Plugin) + "WebView2Loader.dll"});
}

// When Windows cannot tell the plug-in's file name, the bare file name would name a file in the
// current directory: a loader left there is never registered.
TEST(LoaderRegistrationPath, LoaderInTheCurrentDirectoryIsNeverRegistered) {
  TLoaderScenario s;
  s.PlaceLoader(s.Cwd, "complete");
  EXPECT_EQ(s.Run({L"register-without-module"}), std::vector<std::string>{"registered"});
  EXPECT_EQ(s.DependencyLines(),
            std::vector<std::string>{"Cannot register WebView2Loader dependency; file not found: " + Narrow(s.Host) +
                                     "WebView2Loader.dll"});
}
