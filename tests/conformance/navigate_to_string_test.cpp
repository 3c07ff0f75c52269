// NavigateToString: the document shown is about:blank with an opaque origin.
#include "conformance.h"

namespace conformance {
namespace {

class NavigateToString : public ClientTest {};

constexpr wchar_t kDocument[] =
    L"<title>from a string</title><p id=p>text</p>"
    L"<script>window.ran = document.getElementById('p').textContent;"
    L"chrome.webview.postMessage('hello');</script>";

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
  ASSERT_TRUE(client_.NavigateToStringAndWait(kDocument));
  EXPECT_TRUE(client_.LastSucceeded());
  EXPECT_EQ(L"about:blank", Source(client_.WebView()));
  EXPECT_EQ(L"\"null\"", client_.Eval(L"window.origin"));
  EXPECT_EQ(L"\"SecurityError\"", client_.Eval(L"(function () { try { localStorage.length; return 'no error'; }"
                                               L" catch (e) { return e.name; } })()"));
  // The content itself is there and its script ran.
  EXPECT_EQ(L"\"text\"", client_.Eval(L"window.ran"));
  EXPECT_EQ(L"\"from a string\"", client_.Eval(L"document.title"));
}

// Not met by this engine (engines/chromium/README.md, "Where it stands"): the document lies at
// http://navigate-to-string.invalid/N. Run it with --gtest_also_run_disabled_tests.
TEST_F(NavigateToString, DISABLED_TheDocumentsOwnLocationIsAboutBlank) {
  CONFORMANCE_SOURCE("ICoreWebView2::NavigateToString: 'The origin of the new page is about:blank.'");
  ASSERT_TRUE(client_.NavigateToStringAndWait(kDocument));
  EXPECT_EQ(L"\"about:blank\"", client_.Eval(L"location.href"));
}

TEST_F(NavigateToString, ItsMessagesComeFromAboutBlank) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2WebMessageReceivedEventArgs::get_Source: 'The URI of the document that sent this web "
      "message' - about:blank for a NavigateToString document");
  ASSERT_TRUE(client_.NavigateToStringAndWait(kDocument));
  ASSERT_TRUE(PumpUntil([&] { return !client_.Messages().empty(); }));
  EXPECT_EQ(L"about:blank", client_.Messages()[0].source);
  EXPECT_EQ(L"hello", client_.Messages()[0].asString);
}

TEST_F(NavigateToString, EachDocumentCompletesOnceAndReplacesTheOneBefore) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2::NavigateToString: a navigation like Navigate's (NavigationStarting ... "
      "NavigationCompleted once, IsSuccess TRUE), whose document replaces the current one");
  const int before = client_.Completed();
  ASSERT_TRUE(client_.NavigateToStringAndWait(L"<p id=a>one</p>"));
  ASSERT_TRUE(
      client_.NavigateToStringAndWait(L"<p id=b>two</p><img src='data:image/gif;base64,"
                                      L"R0lGODlhAQABAAAAACw='>"));
  PumpUntil([] { return false; }, 300);  // a second completion of either would arrive meanwhile
  EXPECT_EQ(before + 2, client_.Completed());
  EXPECT_EQ(L"\"two\"", client_.Eval(L"document.getElementById('b').textContent"));
  EXPECT_EQ(L"null", client_.Eval(L"document.getElementById('a')"));
  EXPECT_EQ(L"\"complete\"", client_.Eval(L"document.readyState"));
}

}  // namespace
}  // namespace conformance
