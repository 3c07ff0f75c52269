// NavigateToString: the document shown is about:blank with an opaque origin.
#include "conformance.h"

namespace conformance {
namespace {

// Each test gets a started FClient from ClientTest.
class NavigateToString : public ClientTest {};

// The inline script stores the paragraph's text in window.ran and posts 'hello' to the host, so
// one document shows both that its script ran and where its messages come from.
constexpr wchar_t kDocument[] =
    L"<title>from a string</title><p id=p>text</p>"
    L"<script>window.ran = document.getElementById('p').textContent;"
    L"chrome.webview.postMessage('hello');</script>";

// Copies the webview's Source and frees the runtime's string with CoTaskMemFree; gives "(none)"
// when get_Source fails or yields null, so a comparison fails instead of reading a null pointer.
std::wstring Source(ICoreWebView2* webview) {
  LPWSTR text = nullptr;
  if (FAILED(webview->get_Source(&text)) || !text) return L"(none)";
  std::wstring out = text;
  CoTaskMemFree(text);
  return out;
}

TEST_F(NavigateToString, TheDocumentHasAnOpaqueOriginAndReportsAboutBlank) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2::NavigateToString: 'The origin of the new page is about:blank.' (an about:blank document "
      "created this way has an opaque origin: window.origin 'null', and localStorage, which an opaque origin "
      "may not use, throws a SecurityError); get_Source reads about:blank");
  ASSERT_TRUE(FClient.NavigateToStringAndWait(kDocument));
  EXPECT_TRUE(FClient.LastSucceeded());
  EXPECT_EQ(L"about:blank", Source(FClient.WebView()));
  // Eval returns JSON text, hence the inner quotes; an opaque origin serializes as the string
  // "null".
  EXPECT_EQ(L"\"null\"", FClient.Eval(L"window.origin"));
  // Reading localStorage on an opaque origin throws; the function returns the error's name, or 'no
  // error' when nothing throws.
  EXPECT_EQ(L"\"SecurityError\"", FClient.Eval(L"(function () { try { localStorage.length; return 'no error'; }"
                                               L" catch (e) { return e.name; } })()"));
  // The content itself is there and its script ran.
  EXPECT_EQ(L"\"text\"", FClient.Eval(L"window.ran"));
  EXPECT_EQ(L"\"from a string\"", FClient.Eval(L"document.title"));
}

// Not met by this engine (engines/chromium/README.md, "Where it stands"): the document lies at
// http://navigate-to-string.invalid/N. Run it with --gtest_also_run_disabled_tests.
TEST_F(NavigateToString, DISABLED_TheDocumentsOwnLocationIsAboutBlank) {
  CONFORMANCE_SOURCE("ICoreWebView2::NavigateToString: 'The origin of the new page is about:blank.'");
  ASSERT_TRUE(FClient.NavigateToStringAndWait(kDocument));
  // The document's location must read about:blank, in Eval's JSON quoting.
  EXPECT_EQ(L"\"about:blank\"", FClient.Eval(L"location.href"));
}

TEST_F(NavigateToString, ItsMessagesComeFromAboutBlank) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2WebMessageReceivedEventArgs::get_Source: 'The URI of the document that sent this web "
      "message' - about:blank for a NavigateToString document");
  ASSERT_TRUE(FClient.NavigateToStringAndWait(kDocument));
  ASSERT_TRUE(PumpUntil([&] { return !FClient.Messages().empty(); }));
  // The first message is the 'hello' posted by kDocument's script; its Source must be about:blank.
  EXPECT_EQ(L"about:blank", FClient.Messages()[0].Source);
  EXPECT_EQ(L"hello", FClient.Messages()[0].AsString);
}

TEST_F(NavigateToString, EachDocumentCompletesOnceAndReplacesTheOneBefore) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2::NavigateToString: a navigation like Navigate's (NavigationStarting ... "
      "NavigationCompleted once, IsSuccess TRUE), whose document replaces the current one");
  const int before = FClient.Completed();
  ASSERT_TRUE(FClient.NavigateToStringAndWait(L"<p id=a>one</p>"));
  // The second document carries an inline data: image, so its load includes a subresource.
  ASSERT_TRUE(
      FClient.NavigateToStringAndWait(L"<p id=b>two</p><img src='data:image/gif;base64,"
                                      L"R0lGODlhAQABAAAAACw='>"));
  // Runs the loop for 300 ms on a condition that never holds, giving a late duplicate completion
  // time to arrive before the count is read.
  PumpUntil([] { return false; }, 300);  // a second completion of either would arrive meanwhile
  // Two documents, two completions; any more means one of them completed twice.
  EXPECT_EQ(before + 2, FClient.Completed());
  EXPECT_EQ(L"\"two\"", FClient.Eval(L"document.getElementById('b').textContent"));
  // The first document's element is gone: getElementById's miss arrives as JSON null.
  EXPECT_EQ(L"null", FClient.Eval(L"document.getElementById('a')"));
  // readyState "complete" shows the second document, image included, finished loading.
  EXPECT_EQ(L"\"complete\"", FClient.Eval(L"document.readyState"));
}

}  // namespace
}  // namespace conformance
