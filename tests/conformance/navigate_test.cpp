// Navigate's answer to the URI it is given.
#include "conformance.h"

namespace conformance {
namespace {

// One row: the URI handed to Navigate and the HRESULT that Navigate must return for it.
struct TUriRow {
  const wchar_t* Uri;
  HRESULT Expected;
};
// Names each instantiated case by its URI, widened into a std::wstring, so gtest output shows
// which row failed.
void PrintTo(const TUriRow& row, std::ostream* out) { *out << testing::PrintToString(std::wstring(row.Uri)); }

class NavigateUri : public ClientTest, public ::testing::WithParamInterface<TUriRow> {};

TEST_P(NavigateUri, FailsWithInvalidArgForAUriItCannotParse) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2::Navigate (WebView2 Win32 reference): a URI the runtime cannot parse is refused with "
      "E_INVALIDARG (CoreWebView2.Navigate raises it as ArgumentException); a valid one starts a navigation, "
      "NavigationStarting 'sometime after Navigate runs'");
  // Completion count before the call; both branches measure against it.
  const int before = FClient.Completed();
  EXPECT_EQ(GetParam().Expected, FClient.WebView()->Navigate(GetParam().Uri)) << "URI: " << GetParam().Uri;
  // A refused URI must start nothing: the next navigation to about:blank then raises the count by
  // exactly one, where a stray navigation from the refused call would make it two.
  if (GetParam().Expected != S_OK) {
    // Nothing started: the next valid navigation is the only one that completes.
    ASSERT_TRUE(FClient.NavigateAndWait(L"about:blank"));
    EXPECT_EQ(before + 1, FClient.Completed());
  } else {
    // An accepted URI must complete some navigation; PumpUntil runs the message loop until the
    // count rises.
    EXPECT_TRUE(PumpUntil([&] { return FClient.Completed() > before; }));
  }
}

// Six malformed rows expect E_INVALIDARG; about:blank and a data: URI expect S_OK.
INSTANTIATE_TEST_SUITE_P(Rows, NavigateUri,
                         ::testing::Values(TUriRow{L"", E_INVALIDARG}, TUriRow{L"kein URL", E_INVALIDARG},
                                           TUriRow{L"::::", E_INVALIDARG}, TUriRow{L"1http://a.example/", E_INVALIDARG},
                                           TUriRow{L"http://", E_INVALIDARG},
                                           TUriRow{L"http://a b.example/", E_INVALIDARG}, TUriRow{L"about:blank", S_OK},
                                           TUriRow{L"data:text/html,<p>x</p>", S_OK}));

}  // namespace
}  // namespace conformance
