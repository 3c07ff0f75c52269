// A creation failure that the log would show only as an HRESULT gets one more line, right after
// the failure's own lines, with the cause in words; "[LastError]" keeps its message.
#include "browser_fixture.h"
#include "import_patch.h"

using namespace browsertest;

namespace {
// Builds the exact text expected both in [LastError] and after "ERROR: " in the log. It combines
// the HRESULT, written as eight hex digits by Hex8, with the log path of the scoped local app-data
// folder, so every check compares whole strings.
std::string FailureMessage(const testhost::TScopedLocalAppData& appData, HRESULT hr) {
  return "WebView2 initialization failed (HRESULT 0x" + Hex8(static_cast<uint32_t>(hr)) + "). See " +
         testhost::Utf8(appData.LogPath()) + " for diagnostics.";
}

// The log line right after `text`, or "(none)".
std::string LineAfter(const std::vector<std::string>& texts, const std::string& text) {
  // The bound i + 1 < size stops one line short of the end, so a match on the last line gives
  // "(none)" instead of reading past the vector. An empty or one-line log skips the loop. Only the
  // first match counts.
  for (size_t i = 0; i + 1 < texts.size(); ++i)
    if (texts[i] == text) return texts[i + 1];
  return "(none)";
}

struct TCauseCase {
  const char* Label;
  // The step the fake engine is made to fail, reporting Hr there.
  TEngineStep Step;
  HRESULT Hr;
  const char* Cause;  // a phrase the extra line holds; null: no extra line
};

// Each case's Label becomes its test name through the instantiation's name lambda.
class FailureCause : public BrowserTest, public ::testing::WithParamInterface<TCauseCase> {};
}  // namespace

TEST_P(FailureCause, FollowsTheFailureLines) {
  const TCauseCase& c = GetParam();
  AddRectangle("Rect1");
  // Arms the failure before Create, so Create still returns 1 and the failure arrives later
  // through the message pump. That is why the next line waits for [LastError].
  engine::FailStep(c.Step, c.Hr);
  ASSERT_EQ(Create(L"Rect1"), 1);
  ASSERT_TRUE(testhost::PumpUntil([&] { return FHost->HasVar("[LastError]"); }));
  // Lets every line written after [LastError] was set reach the log before it is read.
  DrainPostedMessages();

  const std::string message = FailureMessage(*FAppData, c.Hr);
  EXPECT_EQ(FHost->SetsOf("[LastError]"), std::vector<std::string>{message});
  // Dependency lines are removed so that the line after the ERROR line is the cause line, or
  // nothing, and not a loader diagnostic.
  const auto texts = WithoutDependencyLines(LogTexts());
  ASSERT_TRUE(
      InOrder(texts, {"OnCreateWebViewCompleted callback received: HRESULT=0x" + Hex8(static_cast<uint32_t>(c.Hr)),
                      "ERROR: " + message}));
  const std::string next = LineAfter(texts, "ERROR: " + message);
  if (c.Cause) {
    // Only a phrase is required, so the words around it may change without breaking the case.
    EXPECT_NE(next.find(c.Cause), std::string::npos) << next;
  } else {
    EXPECT_EQ(next, "(none)");  // the failure's lines are the last the creation wrote
  }
}

// The same HRESULT at two different steps expects two different phrases, so the cause depends on
// where the failure happened and not only on its code.
INSTANTIATE_TEST_SUITE_P(
    Browser, FailureCause,
    ::testing::Values(TCauseCase{"NoRuntimeFromTheLoader", engineStepEnvironmentCompletion, HRESULT(0x80070002),
                                 "No WebView2 Runtime is installed, or none as new as 137.0.3296.44"},
                      TCauseCase{"NoRuntimeAtOnce", engineStepCreateEnvironmentCall, HRESULT(0x80070002),
                                 "install or update the Microsoft Edge WebView2 Runtime"},
                      TCauseCase{"FolderInUseWithOtherOptions", engineStepControllerCompletion, HRESULT(0x8007139F),
                                 "in use by another process that started its browser with other options"},
                      TCauseCase{"FolderAccessDenied", engineStepCreateEnvironmentCall, HRESULT(0x80070005),
                                 "Access to the WebView2 user-data folder was denied"},
                      TCauseCase{"AbortSaysNothingMore", engineStepControllerCompletion, HRESULT(0x80004004), nullptr}),
    [](const ::testing::TestParamInfo<TCauseCase>& info) { return std::string(info.param.Label); });

namespace {
using TLoadLibraryExWFn = HMODULE(WINAPI*)(LPCWSTR, HANDLE, DWORD);
// The import's previous target, as returned by PatchImport. The hook forwards every other library
// through it, and the test puts it back after Create.
TLoadLibraryExWFn RealLoadLibrary = nullptr;

bool EndsWithLoaderName(LPCWSTR name) {
  static const wchar_t kName[] = L"\\WebView2Loader.dll";
  // A null name gives length 0 and so false. The comparison ignores case and includes the
  // backslash. For example, "C:\t\webview2loader.DLL" matches, while a bare "WebView2Loader.dll"
  // or "XWebView2Loader.dll" does not.
  const size_t length = name ? wcslen(name) : 0, suffix = wcslen(kName);
  return length >= suffix && _wcsicmp(name + length - suffix, kName) == 0;
}

// What Windows answers a 32-bit process that loads a 64-bit DLL.
HMODULE WINAPI LoadLibraryOfOtherBitness(LPCWSTR name, HANDLE file, DWORD flags) {
  if (EndsWithLoaderName(name)) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  return RealLoadLibrary(name, file, flags);
}
}  // namespace

TEST_F(BrowserTest, LoaderOfTheWrongBitnessIsNamedAndNoEngineMeansModuleNotFoundInWords) {
  // The loader beside the plug-in.
  testhost::TScopedTempDir folder(L"badloader");
  // The hook refuses this file before it is ever loaded, so two bytes are enough for it to exist.
  ASSERT_TRUE(testhost::WriteFileBytes(folder.Path() + L"WebView2Loader.dll", "MZ"));
  // With a copy of the plug-in in the same folder, the loader attempt is made at this folder's
  // path, which the expected log line names.
  ASSERT_TRUE(CopyFileW(testhost::DefaultPluginPath().c_str(), (folder.Path() + L"zkTamrelDesk.nbp").c_str(), FALSE));
  UsePlugin(folder.Path() + L"zkTamrelDesk.nbp");
  RealLoadLibrary = reinterpret_cast<TLoadLibraryExWFn>(
      testhost::PatchImport(FHost->Module(), "LoadLibraryExW", reinterpret_cast<void*>(&LoadLibraryOfOtherBitness)));
  ASSERT_NE(RealLoadLibrary, nullptr);

  AddRectangle("Rect1");
  const int32_t created = Create(L"Rect1");
  // Restored before the ASSERT below, because a failing ASSERT returns from the test at once and
  // would leave the import patched.
  testhost::PatchImport(FHost->Module(), "LoadLibraryExW", reinterpret_cast<void*>(RealLoadLibrary));
  ASSERT_EQ(created, 1);

  const auto texts = LogTexts();
  const std::string attempt =
      "NeoBookDependency | Attempting LoadLibrary: " + testhost::Utf8(folder.Path()) + "WebView2Loader.dll";
  EXPECT_TRUE(InOrder(texts, {attempt, "NeoBookDependency | LoadLibrary failed; Win32 error=193",
                              "NeoBookDependency | WebView2Loader.dll is not the 32-bit (x86) build"}));
  // The bitness line must come directly after the failure line, not merely later.
  EXPECT_EQ(LineAfter(texts, "NeoBookDependency | LoadLibrary failed; Win32 error=193"),
            "NeoBookDependency | WebView2Loader.dll is not the 32-bit (x86) build");

  // With no runtime registered either, the failure stays 0x8007007E, now with its cause.
  const std::string message = FailureMessage(*FAppData, HRESULT(0x8007007E));
  EXPECT_EQ(LastError(), message);
  const std::string next = LineAfter(WithoutDependencyLines(texts), "ERROR: " + message);
  // rfind(..., 0) == 0 tests that next starts with the phrase.
  EXPECT_EQ(next.rfind("Neither WebView2Loader.dll nor a usable installed WebView2 Runtime was found", 0), 0u) << next;
}
