// The exports of WebView2Loader.dll that a host resolves (stdcall, plain names): with this file
// beside the plug-in, every environment is a headless Chromium.
#include <windows.h>

#include <vector>

#include "browser_process.h"
#include "browser_version.h"
#include "chromium_core.h"
#include "com_object.h"
#include "com_strings.h"
#include "delivery_queue.h"
#include "engine_abi.h"
#include "environment.h"
#include "unix_paths.h"

using engine_abi::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler;
using engine_abi::ICoreWebView2EnvironmentOptions;

namespace {

// As the loader does: no folder means "<executable>.WebView2" beside the executable.
std::wstring UserDataFolderOr(PCWSTR given) {
  if (given && *given) return given;
  wchar_t exe[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  return std::wstring(exe) + L".WebView2";
}

std::wstring AdditionalArguments(ICoreWebView2EnvironmentOptions* options) {
  if (!options) return std::wstring();
  LPWSTR value = nullptr;
  std::wstring text;
  if (SUCCEEDED(options->get_AdditionalBrowserArguments(&value)) && value) text = value;
  if (value) CoTaskMemFree(value);
  return text;
}

}  // namespace

extern "C" HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR, PCWSTR userDataFolder, ICoreWebView2EnvironmentOptions* environmentOptions,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* environmentCreatedHandler) {
  if (!environmentCreatedHandler) return E_POINTER;
  const std::wstring folder = UserDataFolderOr(userDataFolder);
  const std::wstring arguments = AdditionalArguments(environmentOptions);
  auto done =
      engine::TRef<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>::Share(environmentCreatedHandler);
  auto keptOptions = engine::TRef<ICoreWebView2EnvironmentOptions>::Share(environmentOptions);
  // The browser starts in the message loop, never inside this call.
  engine::Post([done, keptOptions, folder, arguments] {
    HRESULT hr = S_OK;
    std::shared_ptr<chromium::TBrowserProcess> browser;
    try {
      browser = chromium::TBrowserProcess::ForFolder(folder, arguments, &hr);
    } catch (...) {
      hr = E_FAIL;  // nothing unwinds into the message loop
    }
    if (!browser) {
      done->Invoke(FAILED(hr) ? hr : E_FAIL, nullptr);
      return;
    }
    chromium::TChromiumCore::Instance().Listen(browser);
    auto environment = engine::TRef<chromium::TEnvironment>::Adopt(new chromium::TEnvironment(browser));
    done->Invoke(S_OK, environment.Get());
  });
  return S_OK;
}

extern "C" HRESULT STDAPICALLTYPE
CreateCoreWebView2Environment(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* environmentCreatedHandler) {
  // Documented as the call with options, no browser folder, the default user-data folder and no options.
  return CreateCoreWebView2EnvironmentWithOptions(nullptr, nullptr, nullptr, environmentCreatedHandler);
}

extern "C" HRESULT STDAPICALLTYPE GetAvailableCoreWebView2BrowserVersionString(PCWSTR, LPWSTR* versionInfo) {
  if (!versionInfo) return E_POINTER;
  *versionInfo = nullptr;
  const std::wstring binary = chromium::WindowsPath(chromium::TBrowserProcess::BinaryPath());
  if (binary.empty() || GetFileAttributesW(binary.c_str()) == INVALID_FILE_ATTRIBUTES)
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  const std::wstring version = chromium::InstalledBrowserVersion();
  if (version.empty()) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  return engine::CopyOutString(version, versionInfo);
}

extern "C" HRESULT STDAPICALLTYPE GetAvailableCoreWebView2BrowserVersionStringWithOptions(
    PCWSTR browserExecutableFolder, ICoreWebView2EnvironmentOptions*, LPWSTR* versionInfo) {
  // The options only choose among release channels, which this engine does not have.
  return GetAvailableCoreWebView2BrowserVersionString(browserExecutableFolder, versionInfo);
}

extern "C" HRESULT STDAPICALLTYPE CompareBrowserVersions(PCWSTR version1, PCWSTR version2, int* result) {
  if (!result) return E_POINTER;
  std::vector<unsigned long> first, second;
  if (!version1 || !version2 || !chromium::ParseVersion(version1, first) || !chromium::ParseVersion(version2, second))
    return E_INVALIDARG;
  *result = first < second ? -1 : (second < first ? 1 : 0);
  return S_OK;
}
