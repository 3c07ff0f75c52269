// Navigate's answer to the URI it is given.
#include "conformance.h"

namespace conformance {
namespace {

struct UriRow {
  const wchar_t* uri;
  HRESULT expected;
};
void PrintTo(const UriRow& row, std::ostream* out) { *out << testing::PrintToString(std::wstring(row.uri)); }

class NavigateUri : public ClientTest, public ::testing::WithParamInterface<UriRow> {};

TEST_P(NavigateUri, FailsWithInvalidArgForAUriItCannotParse) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2::Navigate (WebView2 Win32 reference): a URI the runtime cannot parse is refused with "
      "E_INVALIDARG (CoreWebView2.Navigate raises it as ArgumentException); a valid one starts a navigation, "
      "NavigationStarting 'sometime after Navigate runs'");
  const int before = client_.Completed();
  EXPECT_EQ(GetParam().expected, client_.WebView()->Navigate(GetParam().uri)) << "URI: " << GetParam().uri;
  if (GetParam().expected != S_OK) {
    // Nothing started: the next valid navigation is the only one that completes.
    ASSERT_TRUE(client_.NavigateAndWait(L"about:blank"));
    EXPECT_EQ(before + 1, client_.Completed());
  } else {
    EXPECT_TRUE(PumpUntil([&] { return client_.Completed() > before; }));
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, NavigateUri,
                         ::testing::Values(UriRow{L"", E_INVALIDARG}, UriRow{L"kein URL", E_INVALIDARG},
                                           UriRow{L"::::", E_INVALIDARG}, UriRow{L"1http://a.example/", E_INVALIDARG},
                                           UriRow{L"http://", E_INVALIDARG},
                                           UriRow{L"http://a b.example/", E_INVALIDARG}, UriRow{L"about:blank", S_OK},
                                           UriRow{L"data:text/html,<p>x</p>", S_OK}));

}  // namespace
}  // namespace conformance
