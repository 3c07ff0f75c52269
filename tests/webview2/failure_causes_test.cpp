// The causes in words behind the HRESULTs and Win32 errors of a failed start, and the version
// rules of the installed-runtime fallback.
#include <gtest/gtest.h>
#include "webview2/failure_causes.h"
#include "webview2/installed_runtime.h"
#include "support/text.h"

namespace {
// Phrase is matched as a substring, so an explanation may hold more text around it; only the
// wrong-bitness line after the loop is checked word for word.
struct TCauseCase {
  TFailureContext Context;
  uint32_t Code;
  const char* Phrase;  // a phrase the explanation holds; null: no explanation
};

// Converts once here so every comparison and every failure message works on narrow strings.
std::string Utf8(const std::wstring& text) { return WideToUtf8(text); }
}  // namespace

// The context decides as much as the code: ERROR_BAD_EXE_FORMAT is explained under LoaderLibrary
// and RuntimeLibrary, each naming its own DLL, but gives empty text under EnvironmentCreation, and
// 0x80070005 is explained only for environment creation.
TEST(FailureCauses, EachKnownCodeIsExplainedInItsOwnContextOnly) {
  const TCauseCase cases[] = {
      {TFailureContext::EnvironmentCreation, 0x80070002,
       "No WebView2 Runtime is installed, or none as new as 137.0.3296.44, the version this plug-in targets"},
      {TFailureContext::EnvironmentCreation, 0x8007007E, "Neither WebView2Loader.dll nor a usable installed WebView2"},
      {TFailureContext::EnvironmentCreation, 0x8007139F,
       "user-data folder is in use by another process that started its browser with other options"},
      {TFailureContext::EnvironmentCreation, 0x80070005, "Access to the WebView2 user-data folder was denied"},
      {TFailureContext::LoaderLibrary, ERROR_BAD_EXE_FORMAT, "WebView2Loader.dll is not the 32-bit (x86) build"},
      {TFailureContext::RuntimeLibrary, ERROR_BAD_EXE_FORMAT,
       "EmbeddedBrowserWebView.dll is not the 32-bit (x86) build"},
      // Numbers that say nothing more, or belong to another context.
      {TFailureContext::EnvironmentCreation, 0x80004004, nullptr},
      {TFailureContext::EnvironmentCreation, 0x80004005, nullptr},
      {TFailureContext::EnvironmentCreation, 0x00000000, nullptr},
      {TFailureContext::EnvironmentCreation, ERROR_BAD_EXE_FORMAT, nullptr},
      {TFailureContext::EnvironmentCreation, 0x800700C1, nullptr},  // HRESULT of 193: not what LoadLibrary gives
      {TFailureContext::LoaderLibrary, 0x80070005, nullptr},
      {TFailureContext::LoaderLibrary, ERROR_MOD_NOT_FOUND, nullptr},
      {TFailureContext::RuntimeLibrary, 0x80070002, nullptr},
  };
  // Each row runs ExplainFailure once, so a known code must give its phrase and any other pairing
  // must give nothing.
  for (const TCauseCase& c : cases) {
    const std::string text = Utf8(ExplainFailure(c.Context, c.Code));
    // The code is traced in hex so a failing row can be matched to its entry in the table above.
    SCOPED_TRACE(testing::Message() << "context " << static_cast<int>(c.Context) << ", code 0x" << std::hex << c.Code);
    // A null Phrase demands an empty string, not merely text that lacks some phrase.
    if (c.Phrase)
      EXPECT_NE(text.find(c.Phrase), std::string::npos) << text;
    else
      EXPECT_EQ(text, "");
  }
  // The wrong-bitness line is exactly this text.
  EXPECT_EQ(Utf8(ExplainFailure(TFailureContext::LoaderLibrary, ERROR_BAD_EXE_FORMAT)),
            "WebView2Loader.dll is not the 32-bit (x86) build");
}

// The version is the last path component, taken after either slash kind and with a trailing
// separator ignored. The build is the third of exactly four all-digit fields: "138.0.3351.48"
// gives 3351, while three fields, five fields, an empty field, a letter or a minus sign each give
// -1.
TEST(RuntimeVersion, FolderNameAndBuildNumber) {
  const struct {
    const wchar_t* Folder;
    const wchar_t* Version;
    long Build;
  } cases[] = {
      {L"C:\\Program Files (x86)\\Microsoft\\EdgeWebView\\Application\\138.0.3351.48", L"138.0.3351.48", 3351},
      {L"C:\\Runtime\\137.0.3296.44\\", L"137.0.3296.44", 3296},
      {L"C:/Runtime/120.0.2210.91", L"120.0.2210.91", 2210},
      {L"138.0.3351.48", L"138.0.3351.48", 3351},
      {L"C:\\Runtime\\Application", L"Application", -1},
      {L"C:\\Runtime\\138.0.3351", L"138.0.3351", -1},
      {L"C:\\Runtime\\138.0.3351.48.1", L"138.0.3351.48.1", -1},
      {L"C:\\Runtime\\138.0..48", L"138.0..48", -1},
      {L"C:\\Runtime\\138.0.33a1.48", L"138.0.33a1.48", -1},
      {L"C:\\Runtime\\138.0.-3351.48", L"138.0.-3351.48", -1},
      {L"", L"", -1},
  };
  // The build number is read from the expected version rather than from RuntimeVersionOfFolder's
  // result, so a wrong folder parse does not also fail the build check.
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.Folder));
    EXPECT_EQ(Utf8(RuntimeVersionOfFolder(c.Folder)), Utf8(c.Version));
    EXPECT_EQ(RuntimeBuildNumber(c.Version), c.Build);
  }
  // The lowest accepted build is the target version's: 137.0.3296.44.
  EXPECT_EQ(MinimumRuntimeBuild(), 3296);
}
