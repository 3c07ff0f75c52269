// Texts as WebView2 hands them over: UTF-16 strings, which may hold a lone surrogate, whole;
// and what is too large for the engine fails where a client sees it.
#include <fstream>
#include <sstream>

#include "conformance.h"
#include "webview2/com_handler.h"

namespace conformance {
namespace {

// The page every test here opens: window.got collects the data of each message the host posts, so
// a test can wait on got.length, and its title "texts" is what the title test waits to see
// replaced.
constexpr wchar_t kListener[] =
    L"<title>texts</title><script>window.got = [];"
    L"chrome.webview.addEventListener('message', function (e) { got.push(e.data); });</script>";

class Texts : public ClientTest {};

// ExecuteScript with its completion's HRESULT.
struct TScriptOutcome {
  // E_PENDING means the completion has not come yet; RunScript pumps until the handler replaces
  // it.
  HRESULT Error = E_PENDING;
  // The completion's JSON, or "(null)" when the handler was given a null pointer.
  std::wstring TJson;
};
// A failed start returns its HRESULT at once, without pumping; otherwise the pump waits, with a
// limit of 120000, for the handler, which writes into outcome through its by-reference capture.
TScriptOutcome RunScript(ICoreWebView2* webview, const std::wstring& script) {
  TScriptOutcome outcome;
  auto handler = TExecuteScriptCompletedHandler::Make(L"script", [&](HRESULT hr, LPCWSTR json) {
    outcome.Error = hr;
    outcome.TJson = json ? json : L"(null)";
  });
  const HRESULT started = webview->ExecuteScript(script.c_str(), handler.Get());
  if (FAILED(started)) {
    outcome.Error = started;
    return outcome;
  }
  PumpUntil([&] { return outcome.Error != E_PENDING; }, 120000);
  return outcome;
}

// The engine's log in the shared user-data folder, as text ("" when there is none).
std::string EngineLog() {
  // Binary mode keeps the byte counts of the before and after reads comparable, since the tests
  // cut the later read at the earlier size.
  std::ifstream file(UnixPathOf(SharedFolder() + L"engine.log"), std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST_F(Texts, AScriptResultKeepsALoneSurrogate) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2::ExecuteScript: 'The result of the script is JSON encoded' - the result is the value as "
      "JSON.stringify writes it, which escapes a lone surrogate (ECMAScript, well-formed JSON.stringify)");
  ASSERT_TRUE(FClient.NavigateToStringAndWait(kListener));
  EXPECT_EQ(L"\"a\\ud800b\"", FClient.Eval(L"'a\\ud800b'"));
  EXPECT_EQ(L"\"\\udfff\"", FClient.Eval(L"'\\udfff'"));
  // A pair stays one character; an object's strings were always serialised in the page.
  EXPECT_EQ(L"\"\xD83D\xDE00\"", FClient.Eval(L"'\\ud83d\\ude00'"));
  EXPECT_EQ(L"{\"s\":\"\\ud800\"}", FClient.Eval(L"({s: '\\ud800'})"));
}

TEST_F(Texts, APageMessageWithALoneSurrogateArrivesAsAString) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2WebMessageReceivedEventArgs::TryGetWebMessageAsString: the message posted as a string, as "
      "it is (a JavaScript string: UTF-16 code units, a lone surrogate included); get_WebMessageAsJson: its JSON");
  ASSERT_TRUE(FClient.NavigateToStringAndWait(kListener));
  // The trailing 0 gives the evaluation a plain number as its result. The string post must come
  // back with its raw unit in AsString; the object post has no string form, so its StringResult
  // must not be S_OK.
  FClient.Eval(L"chrome.webview.postMessage('a\\ud800'); chrome.webview.postMessage({k: '\\udc00'}); 0");
  ASSERT_TRUE(PumpUntil([&] { return FClient.Messages().size() >= 2; }));
  EXPECT_EQ(L"\"a\\ud800\"", FClient.Messages()[0].TJson);
  EXPECT_EQ(S_OK, FClient.Messages()[0].StringResult);
  EXPECT_EQ(std::wstring(L"a\xD800"), FClient.Messages()[0].AsString);
  EXPECT_EQ(L"{\"k\":\"\\udc00\"}", FClient.Messages()[1].TJson);
  EXPECT_NE(S_OK, FClient.Messages()[1].StringResult);
}

TEST_F(Texts, ATitleWithALoneSurrogateIsReadBackWhole) {
  CONFORMANCE_SOURCE("ICoreWebView2::get_DocumentTitle: 'The title for the current top-level document.'");
  ASSERT_TRUE(FClient.NavigateToStringAndWait(kListener));
  FClient.Eval(L"document.title = 't\\udbff'; 0");
  std::wstring title;
  // The title change is polled: a failed or null read keeps the wait going, and the loop ends once
  // the title is no longer kListener's "texts". CoTaskMemFree releases the string that
  // get_DocumentTitle allocated.
  PumpUntil([&] {
    LPWSTR text = nullptr;
    if (FAILED(FClient.WebView()->get_DocumentTitle(&text)) || !text) return false;
    title = text;
    CoTaskMemFree(text);
    return title != L"texts";
  });
  EXPECT_EQ(std::wstring(L"t\xDBFF"), title);
}

TEST_F(Texts, TheHostsStringWithALoneSurrogateReachesThePageWhole) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2::PostWebMessageAsString: 'the data property of the event arg ... is a string with the same "
      "value as webMessageAsString'; PostWebMessageAsJson: the JSON parsed (a \\uD800 escape is a lone surrogate)");
  ASSERT_TRUE(FClient.NavigateToStringAndWait(kListener));
  ASSERT_EQ(S_OK, FClient.WebView()->PostWebMessageAsString(L"x\xD800y"));
  ASSERT_EQ(S_OK, FClient.WebView()->PostWebMessageAsJson(L"\"\\udc01\""));
  ASSERT_TRUE(FClient.EvalUntil(L"got.length", L"2"));
  EXPECT_EQ(L"true", FClient.Eval(L"got[0] === 'x\\ud800y' && got[1] === '\\udc01'"));
}

TEST_F(Texts, AResultTooLargeForTheEngineFailsTheCompletionAndIsLogged) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2ExecuteScriptCompletedHandler::Invoke(errorCode, resultObjectAsJson): a failure is told "
      "through errorCode; a script whose result is 100,000,000 characters");
  ASSERT_TRUE(FClient.NavigateToStringAndWait(kListener));
  // Only what is appended to the shared log after this size is searched, so a line left by an
  // earlier test does not count.
  const size_t logBefore = EngineLog().size();
  const TScriptOutcome big = RunScript(FClient.WebView(), L"'x'.repeat(100000000)");
  EXPECT_TRUE(FAILED(big.Error)) << std::hex << big.Error;
  const std::string added = EngineLog().substr(logBefore);
  EXPECT_NE(std::string::npos, added.find("larger than the engine's limit")) << added;
  // The engine goes on: a result of 10,000,000 characters arrives whole.
  const TScriptOutcome large = RunScript(FClient.WebView(), L"'y'.repeat(10000000)");
  ASSERT_EQ(S_OK, large.Error);
  // 10,000,000 characters plus the two quotation marks of the JSON string give 10000002.
  EXPECT_EQ(10000002u, large.TJson.size());
}

TEST_F(Texts, APageMessageTooLargeForTheEngineIsLogged) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2::add_WebMessageReceived: raised for each message the top-level document posts; one of "
      "100,000,000 characters that the engine cannot take is logged, never dropped in silence");
  ASSERT_TRUE(FClient.NavigateToStringAndWait(kListener));
  const size_t logBefore = EngineLog().size();
  FClient.Eval(L"chrome.webview.postMessage('x'.repeat(100000000)); chrome.webview.postMessage('after'); 0");
  // The wait ends at the first recorded message, and 'after', posted behind the oversize one, must
  // then be the last entry.
  ASSERT_TRUE(PumpUntil([&] { return !FClient.Messages().empty(); }, 120000));
  EXPECT_EQ(L"after", FClient.Messages().back().AsString);
  const std::string added = EngineLog().substr(logBefore);
  EXPECT_NE(std::string::npos, added.find("larger than the engine's limit")) << added;
  // A message of 10,000,000 characters arrives whole.
  FClient.Eval(L"chrome.webview.postMessage('z'.repeat(10000000)); 0");
  // Waiting for two entries counts on the oversize message never being recorded: 'after' is the
  // first entry and this message the second.
  ASSERT_TRUE(PumpUntil([&] { return FClient.Messages().size() >= 2; }, 60000));
  EXPECT_EQ(10000000u, FClient.Messages().back().AsString.size());
}

}  // namespace
}  // namespace conformance
