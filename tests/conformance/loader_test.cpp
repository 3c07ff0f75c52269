// The loader's exports and the versions it reports.
#include <vector>

#include "conformance.h"

namespace conformance {
namespace {

template <typename F>
F LoaderExport(const char* name) {
  // GetModuleHandleW only finds a DLL that is already loaded and never loads one, which is why
  // each test starts a client before it looks up an export.
  const HMODULE module = GetModuleHandleW(L"WebView2Loader.dll");
  return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

using TGetVersion = HRESULT(STDAPICALLTYPE*)(PCWSTR, LPWSTR*);
using TGetVersionWithOptions = HRESULT(STDAPICALLTYPE*)(PCWSTR, IUnknown*, LPWSTR*);
using TCompare = HRESULT(STDAPICALLTYPE*)(PCWSTR, PCWSTR, int*);

std::wstring Taken(LPWSTR text) {
  // A null result shows as "(null)", which keeps it apart from an empty string in failure
  // messages.
  std::wstring out = text ? text : L"(null)";
  if (text) CoTaskMemFree(text);
  return out;
}

// Four numbers separated by dots.
bool IsWebView2Version(const std::wstring& text) {
  int dots = 0;
  bool digit = false;
  for (wchar_t c : text) {
    if (c == L'.') {
      if (!digit) return false;
      ++dots;
      digit = false;
    } else if (c >= L'0' && c <= L'9') {
      digit = true;
    } else {
      return false;
    }
  }
  return dots == 3 && digit;
}

TEST(Loader, VersionStringsAreWebView2VersionsOfTheBrowserThatRuns) {
  CONFORMANCE_SOURCE(
      "GetAvailableCoreWebView2BrowserVersionString(WithOptions) and ICoreWebView2Environment::"
      "get_BrowserVersionString: the browser version, as '1.2.3.4' (WebView2 Win32 globals; versions are "
      "compared with CompareBrowserVersions)");
  TClient client;  // loads the engine, and a browser to compare with
  ASSERT_EQ(S_OK, client.Start(SharedFolder()));
  const auto get = LoaderExport<TGetVersion>("GetAvailableCoreWebView2BrowserVersionString");
  const auto getWithOptions =
      LoaderExport<TGetVersionWithOptions>("GetAvailableCoreWebView2BrowserVersionStringWithOptions");
  // Both exports are required before either one is called.
  ASSERT_TRUE(get && getWithOptions);
  LPWSTR text = nullptr;
  ASSERT_EQ(S_OK, get(nullptr, &text));
  const std::wstring available = Taken(text);
  EXPECT_TRUE(IsWebView2Version(available)) << testing::PrintToString(available);
  text = nullptr;
  ASSERT_EQ(S_OK, getWithOptions(nullptr, nullptr, &text));
  EXPECT_EQ(available, Taken(text));
  text = nullptr;
  // The running environment must report the same string as the loader's query.
  ASSERT_EQ(S_OK, client.Environment()->get_BrowserVersionString(&text));
  EXPECT_EQ(available, Taken(text));
}

// Result is checked only when Hr is S_OK; for the E_INVALIDARG rows it is ignored.
struct TCompareRow {
  const wchar_t* First;
  const wchar_t* Second;
  HRESULT Hr;
  int Result;
};
// gtest finds this overload through argument-dependent lookup and uses it to print a parameter row
// in failure messages.
void PrintTo(const TCompareRow& row, std::ostream* out) {
  *out << testing::PrintToString(std::wstring(row.First)) << " vs " << testing::PrintToString(std::wstring(row.Second));
}

class CompareVersions : public ::testing::TestWithParam<TCompareRow> {};

TEST_P(CompareVersions, OrdersVersionsAndRefusesWhatIsNone) {
  CONFORMANCE_SOURCE(
      "CompareBrowserVersions: result -1, 0 or 1 when version1 is less than, equal to or greater than version2; "
      "E_INVALIDARG when a version string does not parse; a channel name after the version is allowed "
      "(WebView2 Win32 globals)");
  TClient warmUp;  // the engine's DLL is loaded by the first client
  ASSERT_EQ(S_OK, warmUp.Start(SharedFolder()));
  const auto compare = LoaderExport<TCompare>("CompareBrowserVersions");
  ASSERT_TRUE(compare);
  // 99 lies outside -1..1, so an output that was never written cannot pass as a real result.
  int result = 99;
  EXPECT_EQ(GetParam().Hr, compare(GetParam().First, GetParam().Second, &result));
  if (GetParam().Hr == S_OK) {
    EXPECT_EQ(GetParam().Result, result);
  }
}

// The first rows cover less, equal and greater; the "beta" row allows a channel name after the
// version; the last two rows do not parse, one because it has no numbers and one because it has
// only three parts.
INSTANTIATE_TEST_SUITE_P(Rows, CompareVersions,
                         ::testing::Values(TCompareRow{L"1.2.3.4", L"1.2.3.5", S_OK, -1},
                                           TCompareRow{L"120.0.6099.224", L"120.0.6099.224", S_OK, 0},
                                           TCompareRow{L"100.0.1.0", L"99.9.9.9", S_OK, 1},
                                           TCompareRow{L"88.0.705.50 beta", L"88.0.705.50", S_OK, 0},
                                           TCompareRow{L"abc", L"1.0.0.0", E_INVALIDARG, 0},
                                           TCompareRow{L"1.0.0", L"1.0.0.0", E_INVALIDARG, 0}));

}  // namespace
}  // namespace conformance
