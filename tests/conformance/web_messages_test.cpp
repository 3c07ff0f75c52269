// Web messages between the client and the top-level document.
#include "conformance.h"

namespace conformance {
namespace {

constexpr wchar_t kListener[] =
    L"<title>messages</title><script>window.got = [];"
    L"chrome.webview.addEventListener('message', function (e) { got.push(e.data); });</script>";
constexpr wchar_t kTryPost[] =
    L"(function () { try { chrome.webview.postMessage('hello'); return 'posted'; }"
    L" catch (e) { return e instanceof Error ? 'Error' : 'other'; } })()";

class WebMessages : public ClientTest {};

TEST_F(WebMessages, IsWebMessageEnabledIsTrueByDefault) {
  CONFORMANCE_SOURCE("ICoreWebView2Settings::get_IsWebMessageEnabled: 'The default value is true.'");
  BOOL enabled = FALSE;
  ASSERT_EQ(S_OK, client_.Settings()->get_IsWebMessageEnabled(&enabled));
  EXPECT_TRUE(enabled);
}

TEST_F(WebMessages, ByDefaultThePagesPostMessageRaisesWebMessageReceived) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2Settings::IsWebMessageEnabled: with TRUE (the default) the top-level document's "
      "window.chrome.webview.postMessage reaches the host through WebMessageReceived");
  ASSERT_TRUE(client_.NavigateToStringAndWait(kListener));
  EXPECT_EQ(L"\"posted\"", client_.Eval(kTryPost));
  ASSERT_TRUE(PumpUntil([&] { return !client_.Messages().empty(); }));
  EXPECT_EQ(L"\"hello\"", client_.Messages()[0].json);
  EXPECT_EQ(S_OK, client_.Messages()[0].stringResult);
  EXPECT_EQ(L"hello", client_.Messages()[0].asString);
}

TEST_F(WebMessages, DisabledThePagesPostMessageThrowsAnError) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2Settings::IsWebMessageEnabled: 'If set to false ... window.chrome.webview.postMessage fails "
      "by throwing an instance of an Error object'; 'used when loading a new HTML document'");
  ASSERT_EQ(S_OK, client_.Settings()->put_IsWebMessageEnabled(FALSE));
  ASSERT_TRUE(client_.NavigateToStringAndWait(kListener));
  EXPECT_EQ(L"\"Error\"", client_.Eval(kTryPost));
  // Nothing reaches the host: a later message of an enabled document is the first one it sees.
  ASSERT_EQ(S_OK, client_.Settings()->put_IsWebMessageEnabled(TRUE));
  ASSERT_TRUE(client_.NavigateToStringAndWait(kListener));
  EXPECT_EQ(L"\"posted\"", client_.Eval(kTryPost));
  ASSERT_TRUE(PumpUntil([&] { return !client_.Messages().empty(); }));
  EXPECT_EQ(1u, client_.Messages().size());
}

TEST_F(WebMessages, DisabledPostWebMessageAsStringAndAsJsonFail) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2Settings::IsWebMessageEnabled: 'If set to false, then communication is disallowed. "
      "PostWebMessageAsJson and PostWebMessageAsString fail'");
  ASSERT_EQ(S_OK, client_.Settings()->put_IsWebMessageEnabled(FALSE));
  ASSERT_TRUE(client_.NavigateToStringAndWait(kListener));
  EXPECT_TRUE(FAILED(client_.WebView()->PostWebMessageAsString(L"text")));
  EXPECT_TRUE(FAILED(client_.WebView()->PostWebMessageAsJson(L"{\"a\":1}")));
  // Nothing arrives either: a script run after both calls sees an empty list.
  EXPECT_EQ(L"0", client_.Eval(L"got.length"));
}

// PostWebMessageAsJson: the event's data is the JSON parsed into a JavaScript value.
struct JsonRow {
  const wchar_t* json;
  const wchar_t* check;  // evaluated on got[0]; must give true
};
void PrintTo(const JsonRow& row, std::ostream* out) { *out << testing::PrintToString(std::wstring(row.json)); }

class PostJson : public ClientTest, public ::testing::WithParamInterface<JsonRow> {};

TEST_P(PostJson, EventDataIsTheParsedValue) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2::PostWebMessageAsJson: 'The event arg's data property of the event arg is the "
      "webMessageAsJson string parameter parsed as a JSON string into a JavaScript object.'");
  ASSERT_TRUE(client_.NavigateToStringAndWait(kListener));
  ASSERT_EQ(S_OK, client_.WebView()->PostWebMessageAsJson(GetParam().json));
  ASSERT_TRUE(client_.EvalUntil(L"got.length", L"1"));
  EXPECT_EQ(L"true", client_.Eval(std::wstring(L"(function (v) { return ") + GetParam().check + L"; })(got[0])"));
}

INSTANTIATE_TEST_SUITE_P(
    Values, PostJson,
    ::testing::Values(JsonRow{L"{\"a\":[1,2],\"b\":\"x\"}", L"typeof v === 'object' && v.a[1] === 2 && v.b === 'x'"},
                      JsonRow{L"[true,null]", L"Array.isArray(v) && v[0] === true && v[1] === null"},
                      JsonRow{L"1.5", L"v === 1.5"}, JsonRow{L"\"text\"", L"v === 'text'"},
                      JsonRow{L"\"\\u00e9\\ud83d\\ude00\"", L"v === '\\u00e9\\ud83d\\ude00'"}));

TEST_F(WebMessages, PostWebMessageAsStringDeliversTheTextAsItIs) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2::PostWebMessageAsString: 'the data property of the event arg of the window.chrome.webview "
      "message is a string with the same value as webMessageAsString'");
  ASSERT_TRUE(client_.NavigateToStringAndWait(kListener));
  ASSERT_EQ(S_OK, client_.WebView()->PostWebMessageAsString(L"{\"a\":1}"));
  ASSERT_TRUE(client_.EvalUntil(L"got.length", L"1"));
  EXPECT_EQ(L"true", client_.Eval(L"got[0] === '{\"a\":1}'"));
}

TEST_F(WebMessages, MessagesOfIframesDoNotRaiseTheWebviewsWebMessageReceived) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2::add_WebMessageReceived: raised when the top-level document posts a message; an iframe's "
      "messages go to ICoreWebView2Frame's WebMessageReceived (ICoreWebView2Frame2::add_WebMessageReceived)");
  // A srcdoc frame and a same-origin frame post while loading; the top document posts once both loaded.
  TTempFolder site(L"frames");
  site.Write(L"frame.html", "<script>chrome.webview.postMessage('from same-origin frame')</script>");
  site.Write(L"top.html",
             "<iframe srcdoc=\"<script>chrome.webview.postMessage('from srcdoc frame')</script>\"></iframe>"
             "<iframe src=\"frame.html\"></iframe>"
             "<script>window.onload = function () { chrome.webview.postMessage('from top'); };</script>");
  ComPtr<ICoreWebView2_3> webview3;
  ASSERT_EQ(S_OK, client_.WebView()->QueryInterface(ICoreWebView2_3::Iid(), &webview3));
  ASSERT_EQ(S_OK, webview3->SetVirtualHostNameToFolderMapping(L"frames.example", site.path().c_str(),
                                                              COREWEBVIEW2_HOST_RESOURCE_ACCESS_KIND_DENY));
  ASSERT_TRUE(client_.NavigateAndWait(L"https://frames.example/top.html"));
  ASSERT_TRUE(PumpUntil([&] {
    for (const Received& r : client_.Messages())
      if (r.asString == L"from top") return true;
    return false;
  }));
  PumpUntil([] { return false; }, 200);  // anything else on its way arrives meanwhile
  std::wstring all;
  for (const Received& r : client_.Messages()) all += r.json + L" ";
  EXPECT_EQ(L"\"from top\" ", all);
}

}  // namespace
}  // namespace conformance
