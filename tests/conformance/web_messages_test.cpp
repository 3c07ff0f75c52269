// Web messages between the client and the top-level document.
#include "conformance.h"

namespace conformance {
namespace {

// Same pattern as the text tests: window.got gathers each message's data in arrival order, so a
// test can wait on got.length.
constexpr wchar_t kListener[] =
    L"<title>messages</title><script>window.got = [];"
    L"chrome.webview.addEventListener('message', function (e) { got.push(e.data); });</script>";
// Returns 'posted' when postMessage does not throw, 'Error' for a thrown Error instance and
// 'other' for any other thrown value; Eval hands these back as JSON strings, hence the quoted
// expectations.
constexpr wchar_t kTryPost[] =
    L"(function () { try { chrome.webview.postMessage('hello'); return 'posted'; }"
    L" catch (e) { return e instanceof Error ? 'Error' : 'other'; } })()";

class WebMessages : public ClientTest {};

TEST_F(WebMessages, IsWebMessageEnabledIsTrueByDefault) {
  CONFORMANCE_SOURCE("ICoreWebView2Settings::get_IsWebMessageEnabled: 'The default value is true.'");
  BOOL enabled = FALSE;
  // Read before any navigation, so the value is the settings' own default.
  ASSERT_EQ(S_OK, FClient.Settings()->get_IsWebMessageEnabled(&enabled));
  EXPECT_TRUE(enabled);
}

TEST_F(WebMessages, ByDefaultThePagesPostMessageRaisesWebMessageReceived) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2Settings::IsWebMessageEnabled: with TRUE (the default) the top-level document's "
      "window.chrome.webview.postMessage reaches the host through WebMessageReceived");
  ASSERT_TRUE(FClient.NavigateToStringAndWait(kListener));
  EXPECT_EQ(L"\"posted\"", FClient.Eval(kTryPost));
  // Each message is recorded with its JSON, its string form and the HRESULT of reading it as a
  // string.
  ASSERT_TRUE(PumpUntil([&] { return !FClient.Messages().empty(); }));
  EXPECT_EQ(L"\"hello\"", FClient.Messages()[0].TJson);
  EXPECT_EQ(S_OK, FClient.Messages()[0].StringResult);
  EXPECT_EQ(L"hello", FClient.Messages()[0].AsString);
}

TEST_F(WebMessages, DisabledThePagesPostMessageThrowsAnError) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2Settings::IsWebMessageEnabled: 'If set to false ... window.chrome.webview.postMessage fails "
      "by throwing an instance of an Error object'; 'used when loading a new HTML document'");
  // The setting is applied when a document loads, so it is changed before the navigation, not
  // after it.
  ASSERT_EQ(S_OK, FClient.Settings()->put_IsWebMessageEnabled(FALSE));
  ASSERT_TRUE(FClient.NavigateToStringAndWait(kListener));
  EXPECT_EQ(L"\"Error\"", FClient.Eval(kTryPost));
  // Nothing reaches the host: a later message of an enabled document is the first one it sees.
  ASSERT_EQ(S_OK, FClient.Settings()->put_IsWebMessageEnabled(TRUE));
  ASSERT_TRUE(FClient.NavigateToStringAndWait(kListener));
  EXPECT_EQ(L"\"posted\"", FClient.Eval(kTryPost));
  ASSERT_TRUE(PumpUntil([&] { return !FClient.Messages().empty(); }));
  // Exactly one message: the disabled document's attempt left nothing queued for the host.
  EXPECT_EQ(1u, FClient.Messages().size());
}

TEST_F(WebMessages, DisabledPostWebMessageAsStringAndAsJsonFail) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2Settings::IsWebMessageEnabled: 'If set to false, then communication is disallowed. "
      "PostWebMessageAsJson and PostWebMessageAsString fail'");
  ASSERT_EQ(S_OK, FClient.Settings()->put_IsWebMessageEnabled(FALSE));
  ASSERT_TRUE(FClient.NavigateToStringAndWait(kListener));
  // Both calls go to a document that loaded while messaging was off.
  EXPECT_TRUE(FAILED(FClient.WebView()->PostWebMessageAsString(L"text")));
  EXPECT_TRUE(FAILED(FClient.WebView()->PostWebMessageAsJson(L"{\"a\":1}")));
  // Nothing arrives either: a script run after both calls sees an empty list.
  EXPECT_EQ(L"0", FClient.Eval(L"got.length"));
}

// PostWebMessageAsJson: the event's data is the JSON parsed into a JavaScript value.
struct TJsonRow {
  const wchar_t* TJson;
  const wchar_t* Check;  // evaluated on got[0]; must give true
};
// Names each parameter by its JSON text in gtest's output rather than by a dump of the struct's
// bytes.
void PrintTo(const TJsonRow& row, std::ostream* out) { *out << testing::PrintToString(std::wstring(row.TJson)); }

class PostJson : public ClientTest, public ::testing::WithParamInterface<TJsonRow> {};

TEST_P(PostJson, EventDataIsTheParsedValue) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2::PostWebMessageAsJson: 'The event arg's data property of the event arg is the "
      "webMessageAsJson string parameter parsed as a JSON string into a JavaScript object.'");
  ASSERT_TRUE(FClient.NavigateToStringAndWait(kListener));
  ASSERT_EQ(S_OK, FClient.WebView()->PostWebMessageAsJson(GetParam().TJson));
  // Messages arrive asynchronously, so the page is polled until the one expected entry is there.
  ASSERT_TRUE(FClient.EvalUntil(L"got.length", L"1"));
  // Check becomes the body of a function of v that is called on got[0]; for the row "1.5" the
  // script is (function (v) { return v === 1.5; })(got[0]).
  EXPECT_EQ(L"true", FClient.Eval(std::wstring(L"(function (v) { return ") + GetParam().Check + L"; })(got[0])"));
}

INSTANTIATE_TEST_SUITE_P(
    Values, PostJson,
    ::testing::Values(TJsonRow{L"{\"a\":[1,2],\"b\":\"x\"}", L"typeof v === 'object' && v.a[1] === 2 && v.b === 'x'"},
                      TJsonRow{L"[true,null]", L"Array.isArray(v) && v[0] === true && v[1] === null"},
                      TJsonRow{L"1.5", L"v === 1.5"}, TJsonRow{L"\"text\"", L"v === 'text'"},
                      TJsonRow{L"\"\\u00e9\\ud83d\\ude00\"", L"v === '\\u00e9\\ud83d\\ude00'"}));

TEST_F(WebMessages, PostWebMessageAsStringDeliversTheTextAsItIs) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2::PostWebMessageAsString: 'the data property of the event arg of the window.chrome.webview "
      "message is a string with the same value as webMessageAsString'");
  ASSERT_TRUE(FClient.NavigateToStringAndWait(kListener));
  // The text is valid JSON on purpose: it must arrive unparsed, as the very same string.
  ASSERT_EQ(S_OK, FClient.WebView()->PostWebMessageAsString(L"{\"a\":1}"));
  ASSERT_TRUE(FClient.EvalUntil(L"got.length", L"1"));
  EXPECT_EQ(L"true", FClient.Eval(L"got[0] === '{\"a\":1}'"));
}

TEST_F(WebMessages, MessagesOfIframesDoNotRaiseTheWebviewsWebMessageReceived) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2::add_WebMessageReceived: raised when the top-level document posts a message; an iframe's "
      "messages go to ICoreWebView2Frame's WebMessageReceived (ICoreWebView2Frame2::add_WebMessageReceived)");
  // A srcdoc frame and a same-origin frame post while loading; the top document posts once both loaded.
  TTempFolder site(L"frames");
  // The srcdoc frame shares the top document's origin as well; each frame posts as its script
  // runs.
  site.Write(L"frame.html", "<script>chrome.webview.postMessage('from same-origin frame')</script>");
  site.Write(L"top.html",
             "<iframe srcdoc=\"<script>chrome.webview.postMessage('from srcdoc frame')</script>\"></iframe>"
             "<iframe src=\"frame.html\"></iframe>"
             "<script>window.onload = function () { chrome.webview.postMessage('from top'); };</script>");
  ComPtr<ICoreWebView2_3> webview3;
  ASSERT_EQ(S_OK, FClient.WebView()->QueryInterface(ICoreWebView2_3::Iid(), &webview3));
  // Serving the folder from a mapped host makes frame.html share the top page's origin.
  ASSERT_EQ(S_OK, webview3->SetVirtualHostNameToFolderMapping(L"frames.example", site.Path().c_str(),
                                                              COREWEBVIEW2_HOST_RESOURCE_ACCESS_KIND_DENY));
  ASSERT_TRUE(FClient.NavigateAndWait(L"https://frames.example/top.html"));
  // The top document posts only on window.onload, which comes after both iframes have loaded, so
  // both frames' scripts have run before it posts.
  ASSERT_TRUE(PumpUntil([&] {
    for (const TReceived& r : FClient.Messages())
      if (r.AsString == L"from top") return true;
    return false;
  }));
  PumpUntil([] { return false; }, 200);  // anything else on its way arrives meanwhile
  std::wstring all;
  // Each message's JSON followed by a space; the expected text allows "from top" and nothing else.
  for (const TReceived& r : FClient.Messages()) all += r.TJson + L" ";
  EXPECT_EQ(L"\"from top\" ", all);
}

}  // namespace
}  // namespace conformance
