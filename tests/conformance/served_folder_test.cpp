// A folder served from a virtual host (ICoreWebView2_3::SetVirtualHostNameToFolderMapping).
#include "conformance.h"

namespace conformance {
namespace {

constexpr char kData[] = "0123456789abcdef";

class ServedFolder : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    if (HasFatalFailure()) return;
    FSite.Write(L"data.txt", kData);
    FSite.Write(L"pic.svg",
                "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'><rect width='4' height='4'/></svg>");
    FSite.Write(L"index.html", "<title>app</title><p>app page</p>");
    ASSERT_EQ(S_OK, FClient.WebView()->QueryInterface(ICoreWebView2_3::Iid(), &FWebview3));
    ASSERT_EQ(S_OK, FWebview3->SetVirtualHostNameToFolderMapping(L"app.example", FSite.Path().c_str(),
                                                                 COREWEBVIEW2_HOST_RESOURCE_ACCESS_KIND_DENY));
  }
  // The mapped host's own page, from which the folder is asked for.
  void OpenOwnPage() { ASSERT_TRUE(FClient.NavigateAndWait(L"https://app.example/index.html")); }
  // fetch() of data.txt with a method and headers; the status, the body and a header of the answer.
  std::wstring Fetch(const std::wstring& method, const std::wstring& headers, const std::wstring& header) {
    return FClient.Await(L"fetch('/data.txt', {method: '" + method + L"', headers: " + headers +
                         L"}).then(function (r) { return r.text().then(function (t) {"
                         L" return [r.status, t, r.headers.get('" +
                         header + L"')]; }); })");
  }

  TTempFolder FSite{L"served"};
  ComPtr<ICoreWebView2_3> FWebview3;
};

// Other methods than GET and HEAD: WebView2 documents none for a mapped folder (it serves files
// "as a web server would", ICoreWebView2_3::SetVirtualHostNameToFolderMapping); a static file
// server refuses them with 405 Method Not Allowed and names the methods it allows (RFC 9110 15.5.6).
class ServedMethods : public ServedFolder, public ::testing::WithParamInterface<const wchar_t*> {};

TEST_P(ServedMethods, AreRefusedWith405AndNoFile) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2_3::SetVirtualHostNameToFolderMapping: the folder's files are reached by HTTP(S) requests as "
      "from a web server; a method other than GET and HEAD gets 405 with Allow: GET, HEAD (RFC 9110 15.5.6)");
  OpenOwnPage();
  EXPECT_EQ(L"[405,\"\",\"GET, HEAD\"]", Fetch(GetParam(), L"{}", L"Allow"));
}

INSTANTIATE_TEST_SUITE_P(Methods, ServedMethods, ::testing::Values(L"POST", L"PUT", L"DELETE", L"PATCH"));

TEST_F(ServedFolder, GetServesTheFileAndSaysRangesAreAccepted) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2_3::SetVirtualHostNameToFolderMapping: subresources such as fetch reach the files under "
      "folderPath; ranges offered with Accept-Ranges: bytes (RFC 9110 14.3)");
  OpenOwnPage();
  EXPECT_EQ(L"[200,\"0123456789abcdef\",\"bytes\"]", Fetch(L"GET", L"{}", L"Accept-Ranges"));
}

TEST_F(ServedFolder, HeadAnswersWithoutABody) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2_3::SetVirtualHostNameToFolderMapping: files as a web server serves them; HEAD is GET "
      "without the content (RFC 9110 9.3.2), Content-Length the file's");
  OpenOwnPage();
  EXPECT_EQ(L"[200,\"\",\"16\"]", Fetch(L"HEAD", L"{}", L"Content-Length"));
}

struct TRangeRow {
  const wchar_t* Range;
  const wchar_t* Expected;  // [status, body, Content-Range]
};
void PrintTo(const TRangeRow& row, std::ostream* out) { *out << testing::PrintToString(std::wstring(row.Range)); }

class ServedRanges : public ServedFolder, public ::testing::WithParamInterface<TRangeRow> {};

TEST_P(ServedRanges, AreHonoured) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2_3::SetVirtualHostNameToFolderMapping: media and other range requests as a web server "
      "answers them: 206 with Content-Range, 416 for a range beyond the file (RFC 9110 14.2, 15.3.7, 15.5.17)");
  OpenOwnPage();
  EXPECT_EQ(GetParam().Expected, Fetch(L"GET", std::wstring(L"{Range: '") + GetParam().Range + L"'}", L"Content-Range"))
      << "Range: " << GetParam().Range;
}

INSTANTIATE_TEST_SUITE_P(Ranges, ServedRanges,
                         ::testing::Values(TRangeRow{L"bytes=2-5", L"[206,\"2345\",\"bytes 2-5/16\"]"},
                                           TRangeRow{L"bytes=10-", L"[206,\"abcdef\",\"bytes 10-15/16\"]"},
                                           TRangeRow{L"bytes=-3", L"[206,\"def\",\"bytes 13-15/16\"]"},
                                           TRangeRow{L"bytes=12-99", L"[206,\"cdef\",\"bytes 12-15/16\"]"},
                                           TRangeRow{L"bytes=16-20", L"[416,\"\",\"bytes */16\"]"}));

TEST_F(ServedFolder, DenyKeepsOtherOriginsOutAlsoWithoutOriginAndReferer) {
  CONFORMANCE_SOURCE(
      "COREWEBVIEW2_HOST_RESOURCE_ACCESS_KIND_DENY: 'All cross origin resource access is denied, including normal "
      "sub resource access as src of a script or image element'; cross-origin access 'From DOM like src of img, "
      "script or iframe element': Deny (COREWEBVIEW2_HOST_RESOURCE_ACCESS_KIND); a request that sends neither "
      "Origin nor Referer (referrerpolicy=no-referrer) still comes from its document's origin");
  // A data: frame inside the host's own page has an opaque origin: another origin. Its picture
  // and its frame of the host's page are refused; the own page's picture is not.
  FSite.Write(L"framed.html", "<script>top.postMessage('framed page: served', '*')</script>");
  FSite.Write(L"top.html",
              "<script>window.results = [];"
              "window.addEventListener('message', function (e) { results.push(e.data); });</script>"
              "<img referrerpolicy=\"no-referrer\" src=\"pic.svg\""
              " onload=\"results.push('own page: loaded')\" onerror=\"results.push('own page: refused')\">"
              "<iframe src=\"data:text/html,<img referrerpolicy=no-referrer src=https://app.example/pic.svg "
              "onload=&quot;parent.postMessage('other origin: loaded', '*')&quot; "
              "onerror=&quot;parent.postMessage('other origin: refused', '*')&quot;>"
              "<iframe referrerpolicy=no-referrer src=https://app.example/framed.html "
              "onload=&quot;parent.postMessage('frame of other origin: done', '*')&quot;></iframe>\"></iframe>");
  ASSERT_TRUE(FClient.NavigateAndWait(L"https://app.example/top.html"));
  ASSERT_TRUE(FClient.EvalUntil(L"results.length >= 3", L"true"));
  PumpUntil([] { return false; }, 300);  // a message of the framed page would arrive meanwhile
  EXPECT_EQ(L"[\"frame of other origin: done\",\"other origin: refused\",\"own page: loaded\"]",
            FClient.Eval(L"results.slice().sort()"));
  // A NavigateToString document (origin about:blank) is another origin as well.
  ASSERT_TRUE(
      FClient.NavigateToStringAndWait(L"<img referrerpolicy=\"no-referrer\" src=\"https://app.example/pic.svg\""
                                      L" onload=\"window.result = 'loaded'\" onerror=\"window.result = 'refused'\">"));
  ASSERT_TRUE(FClient.EvalUntil(L"typeof window.result", L"\"string\""));
  EXPECT_EQ(L"\"refused\"", FClient.Eval(L"window.result"));
}

}  // namespace
}  // namespace conformance
