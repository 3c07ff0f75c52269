// File pages: the page sees its own address as Windows writes it.
#include "conformance.h"

namespace conformance {
namespace {

class FilePages : public ClientTest {};

// file:///C:/dir/name.html for C:\dir\name.html (blanks as %20), as WebView2 writes a file URL.
std::wstring FileUrlOf(const std::wstring& windowsPath) {
  std::wstring url = L"file:///";
  for (wchar_t c : windowsPath) {
    if (c == L'\\') {
      url += L'/';
    } else if (c == L' ') {
      url += L"%20";
    } else {
      url += c;
    }
  }
  return url;
}

TEST_F(FilePages, AFilePageSeesItsWindowsFileUrl) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2::Navigate to a file URI (file:///C:/...): the document's location.href and the URLs its "
      "relative references resolve to are that file URI, on Windows where the runtime runs; get_Source too");
  TTempFolder site(L"file pages");
  const std::wstring page =
      site.Write(L"a page.html", "<script src=\"script.js\"></script><img id=i src=\"pictures/missing.png\">");
  site.Write(L"script.js", "window.loadedFrom = document.currentScript.src;");
  const std::wstring url = FileUrlOf(page);
  ASSERT_EQ(L"file:///", url.substr(0, 8));
  ASSERT_TRUE(FClient.NavigateAndWait(url));
  EXPECT_TRUE(FClient.LastSucceeded());
  EXPECT_EQ(L"\"" + url + L"\"", FClient.Eval(L"location.href"));
  // Keeps everything up to and including the last slash, so that relative references are checked
  // against the page's folder.
  const std::wstring folderUrl = url.substr(0, url.rfind(L'/') + 1);
  EXPECT_EQ(L"\"" + folderUrl + L"script.js\"", FClient.Eval(L"window.loadedFrom"));
  EXPECT_EQ(L"\"" + folderUrl + L"pictures/missing.png\"", FClient.Eval(L"document.getElementById('i').src"));
  LPWSTR source = nullptr;
  ASSERT_EQ(S_OK, FClient.WebView()->get_Source(&source));
  // get_Source gives the plain URI rather than JSON, so it is compared without the quotes that the
  // Eval results carry.
  EXPECT_EQ(url, std::wstring(source));
  CoTaskMemFree(source);
}

TEST_F(FilePages, AMissingFileFailsTheNavigation) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2NavigationCompletedEventArgs::get_IsSuccess: FALSE for a navigation that failed (a file "
      "that does not exist)");
  TTempFolder site(L"file pages");
  // NavigateAndWait still succeeds here because NavigationCompleted arrives for a failed
  // navigation as well; only its IsSuccess tells the two apart.
  ASSERT_TRUE(FClient.NavigateAndWait(FileUrlOf(site.Path() + L"no such page.html")));
  EXPECT_FALSE(FClient.LastSucceeded());
}

}  // namespace
}  // namespace conformance
