// Without a usable WebView2Loader.dll the plug-in looks for the installed runtime in the
// registry (per machine, then per user) and creates the environment through the runtime's
// engine library; each scenario in a fresh process with the registration in the test prefix.
#include <gtest/gtest.h>
#include <algorithm>
#include "loader_scenario.h"
#include "runtime_registration.h"

namespace {
// The expected logs below are compared line by line with the plug-in's own wording, so these
// constants must change together with its log text. This line opens every search, before the
// loader is looked for beside the plug-in and the host.
const std::string kNotSearched = "The current directory is not searched for WebView2Loader.dll.";
const std::string kNotFound =
    "WebView2Loader.dll was not found. Checked plugin directory and host executable directory.";
// Closes a search that found nothing it could use. Every unusable case ends with it.
const std::string kNoRuntime = "No usable WebView2 Runtime was found.";
// Logged after the per-machine hive is read, in scenarios that register a runtime only per user.
const std::string kNoneThere = "No WebView2 Runtime registered there; error=2";
// What create returns in the unusable cases, and what version returns before its "(null)" string.
const std::string kModNotFound = "0x8007007E";

// Line logged before each hive is read. Only the hive name differs between the per-machine and the
// per-user lookup.
std::string Looking(const char* hive) {
  return std::string("Looking for the WebView2 Runtime in the registry: ") + hive +
         "\\SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}, value EBWebView";
}
// The engine library the plug-in loads from a runtime folder: the x86 build under EBWebView.
std::string EngineOf(const std::wstring& folder) {
  return Narrow(folder) + "\\EBWebView\\x86\\EmbeddedBrowserWebView.dll";
}
// One line per create call. The fixed arguments show what the plug-in passes to the engine, and
// hex is the eight digits after 0x, as in "0000ABCE".
std::string Returned(const char* hex) {
  return std::string(
             "CreateWebViewEnvironmentWithOptionsInternal(checkRunningInstance=true, runtimeType=0) returned 0x") +
         hex;
}
// The four lines of an accepted runtime, in order: where it is registered, its version, the load
// attempt and the resolved entry. The version is passed separately because PlaceRuntime, not this
// helper, names the folder.
std::vector<std::string> Found(const std::wstring& folder, const std::string& version) {
  return {"WebView2 Runtime registered at " + Narrow(folder), "WebView2 Runtime version " + version,
          "Attempting LoadLibrary: " + EngineOf(folder),
          "WebView2 Runtime engine loaded and entry resolved: " + EngineOf(folder)};
}
// Flattens the pieces in order, so an expected log can be built from shared parts and per-case
// lines.
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
}  // namespace

// The search runs only once. The second create and the version query log only their results, with
// no second registry lookup, so the runtime found first stays in use.
TEST(RuntimeFallback, PerUserRuntimeIsUsedWithoutALoaderAndKeptFromThenOn) {
  TLoaderScenario s;
  // The version folder's name is what the plug-in later reports as the runtime version, here
  // 138.0.3351.48.
  const std::wstring folder = s.PlaceRuntime(L"138.0.3351.48", "fake_runtime_engine");
  testhost::TScopedRuntimeRegistration registration(HKEY_CURRENT_USER, folder);
  // Without the registration the rest would only exercise the no-runtime path, so the test stops
  // here instead.
  ASSERT_TRUE(registration.Ok());
  // The fixture answers 0x0000ABCE only when all five arguments arrived in their 20 stack bytes.
  const auto results =
      s.Run({L"create", L"version", L"create", L"loaded=" + folder + L"\\EBWebView\\x86\\EmbeddedBrowserWebView.dll"});
  // "loaded yes" shows the engine library is still loaded after both creates.
  EXPECT_EQ(results, (std::vector<std::string>{"create 0x0000ABCE", "version 0x00000000 138.0.3351.48",
                                               "create 0x0000ABCE", "loaded yes"}));
  // The per-machine hive is read first and is empty, then the per-user hive yields the runtime.
  // After that, the three calls add only their own lines.
  EXPECT_EQ(s.DependencyLines(),
            Join({{kNotSearched, kNotFound, Looking("HKEY_LOCAL_MACHINE"), kNoneThere, Looking("HKEY_CURRENT_USER")},
                  Found(folder, "138.0.3351.48"),
                  {Returned("0000ABCE"),
                   "GetAvailableCoreWebView2BrowserVersionString answered from the installed WebView2 Runtime: "
                   "138.0.3351.48",
                   Returned("0000ABCE")}}));
}

TEST(RuntimeFallback, PerMachineRuntimeComesFirst) {
  TLoaderScenario s;
  const std::wstring machine = s.PlaceRuntime(L"138.0.3351.48", "fake_runtime_engine");
  // The per-user runtime is newer, yet the per-machine one is chosen: the hive order decides, not
  // the version.
  const std::wstring user = s.PlaceRuntime(L"139.0.3405.86", "fake_runtime_engine");
  testhost::TScopedRuntimeRegistration perMachine(HKEY_LOCAL_MACHINE, machine);
  testhost::TScopedRuntimeRegistration perUser(HKEY_CURRENT_USER, user);
  ASSERT_TRUE(perMachine.Ok());
  ASSERT_TRUE(perUser.Ok());
  EXPECT_EQ(s.Run({L"create"}), std::vector<std::string>{"create 0x0000ABCE"});
  // The log stops after the per-machine lookup, so the per-user hive is never read.
  EXPECT_EQ(s.DependencyLines(), Join({{kNotSearched, kNotFound, Looking("HKEY_LOCAL_MACHINE")},
                                       Found(machine, "138.0.3351.48"),
                                       {Returned("0000ABCE")}}));
}

TEST(RuntimeFallback, UnusablePerMachineRuntimeFallsToThePerUserOne) {
  TLoaderScenario s;
  // 120.0.2210.91 is below the 137.0.3296.44 the plug-in targets, while the per-user runtime
  // equals it. Equal counts as new enough.
  const std::wstring machine = s.PlaceRuntime(L"120.0.2210.91", "fake_runtime_engine");
  const std::wstring user = s.PlaceRuntime(L"137.0.3296.44", "fake_runtime_engine");
  testhost::TScopedRuntimeRegistration perMachine(HKEY_LOCAL_MACHINE, machine);
  testhost::TScopedRuntimeRegistration perUser(HKEY_CURRENT_USER, user);
  ASSERT_TRUE(perMachine.Ok() && perUser.Ok());
  EXPECT_EQ(s.Run({L"version"}), std::vector<std::string>{"version 0x00000000 137.0.3296.44"});
  const auto lines = s.DependencyLines();
  // Only the skip line is looked for here, wherever it falls. The full sequence of a rejection is
  // checked in UnusableRuntime.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "WebView2 Runtime 120.0.2210.91 is older than 137.0.3296.44, the version this plug-in targets; "
                      "skipped"),
            lines.end());
  // The version answer comes last, after the per-user runtime was accepted.
  EXPECT_EQ(lines.back(),
            "GetAvailableCoreWebView2BrowserVersionString answered from the installed WebView2 Runtime: "
            "137.0.3296.44");
}

TEST(RuntimeFallback, LoaderBesideThePluginIsUsedAndTheRegistryIsNotRead) {
  TLoaderScenario s;
  // A complete loader beside the plug-in takes precedence even though a usable runtime is
  // registered.
  s.PlaceLoader(s.Plugin, "complete");
  testhost::TScopedRuntimeRegistration registration(HKEY_CURRENT_USER,
                                                    s.PlaceRuntime(L"138.0.3351.48", "fake_runtime_engine"));
  ASSERT_TRUE(registration.Ok());
  // These answers differ from the engine double's 0x0000ABCE and 138.0.3351.48, which shows the
  // loader served both calls.
  EXPECT_EQ(s.Run({L"create", L"version"}),
            (std::vector<std::string>{"create 0x0000ABCD", "version 0x00000000 98.7.6.5"}));
  // No line may name the runtime, which also rules out the registry lookup lines.
  for (const auto& line : s.DependencyLines()) EXPECT_EQ(line.find("WebView2 Runtime"), std::string::npos) << line;
}

// A registered runtime that cannot be used: the search ends as it does without any runtime,
// on every call, after the lines that say why.
struct TUnusableCase {
  // Becomes the test name's suffix through the name generator of the instantiation.
  const char* Label;
  const wchar_t* VersionFolder;  // below the scenario's rt folder
  const char* Fixture;           // its engine library; null: the folder does not exist
  // Lines logged between "registered at" and kNoRuntime. It takes the folder because some of these
  // lines name the engine path.
  std::vector<std::string> (*Why)(const std::wstring& folder);
};

class UnusableRuntime : public ::testing::TestWithParam<TUnusableCase> {};

TEST_P(UnusableRuntime, FallsThroughToModuleNotFound) {
  const TUnusableCase& c = GetParam();
  TLoaderScenario s;
  // With no fixture, the registered path lies under a "gone" folder that is never created.
  const std::wstring folder =
      c.Fixture ? s.PlaceRuntime(c.VersionFolder, c.Fixture) : s.Root + L"gone\\" + c.VersionFolder;
  testhost::TScopedRuntimeRegistration registration(HKEY_CURRENT_USER, folder);
  ASSERT_TRUE(registration.Ok());
  // Checked with loaded= so that a rejected engine library is not left loaded, even in the case
  // where it was loaded and then lacked the entry.
  const std::wstring library = folder + L"\\EBWebView\\x86\\EmbeddedBrowserWebView.dll";
  EXPECT_EQ(s.Run({L"create", L"version", L"loaded=" + library}),
            (std::vector<std::string>{"create " + kModNotFound, "version " + kModNotFound + " (null)", "loaded no"}));
  // The lines of one failing search, from the first lookup to kNoRuntime.
  const std::vector<std::string> search =
      Join({{kNotSearched, kNotFound, Looking("HKEY_LOCAL_MACHINE"), kNoneThere, Looking("HKEY_CURRENT_USER"),
             "WebView2 Runtime registered at " + Narrow(folder)},
            c.Why(folder),
            {kNoRuntime}});
  // The search appears twice, once for create and once for version: a failed search is not
  // remembered. The loaded= query logs nothing.
  EXPECT_EQ(s.DependencyLines(), Join({search, search}));
}

// Each case is named by its Label, giving names such as
// RuntimeFallback/UnusableRuntime.FallsThroughToModuleNotFound/TooOld.
INSTANTIATE_TEST_SUITE_P(
    RuntimeFallback, UnusableRuntime,
    ::testing::Values(
        TUnusableCase{"TooOld", L"120.0.2210.91", "fake_runtime_engine",
                      [](const std::wstring&) {
                        // The version line is logged before the check rejects that version.
                        return std::vector<std::string>{
                            "WebView2 Runtime version 120.0.2210.91",
                            "WebView2 Runtime 120.0.2210.91 is older than 137.0.3296.44, the version this plug-in "
                            "targets; skipped"};
                      }},
        TUnusableCase{"OneBuildBelowTheTarget", L"137.0.3295.999", "fake_runtime_engine",
                      [](const std::wstring&) {
                        // Versions compare part by part from the left. 3295 is below 3296, so the
                        // larger last part (999 against 44) does not matter.
                        return std::vector<std::string>{
                            "WebView2 Runtime version 137.0.3295.999",
                            "WebView2 Runtime 137.0.3295.999 is older than 137.0.3296.44, the version this plug-in "
                            "targets; skipped"};
                      }},
        TUnusableCase{"MissingFolder", L"138.0.3351.48", nullptr,
                      [](const std::wstring& folder) {
                        // The version is read from the folder name even though the folder is
                        // absent. The missing library then ends the search before any LoadLibrary
                        // attempt line.
                        return std::vector<std::string>{
                            "WebView2 Runtime version 138.0.3351.48",
                            "WebView2 Runtime engine library not found: " + EngineOf(folder)};
                      }},
        TUnusableCase{"LibraryWithoutTheEntry", L"138.0.3351.48", "fake_loader_complete",
                      [](const std::wstring& folder) {
                        // The loader fixture placed as the engine library loads, but it has no
                        // CreateWebViewEnvironmentWithOptionsInternal export, and error 127 is
                        // logged.
                        return std::vector<std::string>{
                            "WebView2 Runtime version 138.0.3351.48", "Attempting LoadLibrary: " + EngineOf(folder),
                            "Missing CreateWebViewEnvironmentWithOptionsInternal export; error=127"};
                      }},
        TUnusableCase{"FolderNotNamedByAVersion", L"Application", "fake_runtime_engine",
                      [](const std::wstring&) {
                        // A folder name that is not a version is rejected before any version line
                        // is logged.
                        return std::vector<std::string>{
                            "The WebView2 Runtime folder is not named by a version: Application"};
                      }}),
    [](const ::testing::TestParamInfo<TUnusableCase>& info) { return std::string(info.param.Label); });
