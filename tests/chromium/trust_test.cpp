// Trusted origins in a real browser: a page of an origin the publication loaded reaches the
// bridge and the console capture; once a link leads to another origin, that page's messages
// and console lines are dropped and nothing is posted into it. A second served host stands in
// for a remote site.
#include "chromium_fixture.h"

namespace chromiumtest {
namespace {

class TrustedOrigins : public ChromiumTest {
 protected:
  void SetUp() override {
    ReadyHost("Trust");
    ASSERT_EQ(Exec(6, {"Trust", "[said]", ""}), 1);
    ASSERT_EQ(Exec(19, {"Trust", "[console]", ""}), 1);
    FFolder.Write(L"site\\index.html",
                  "<!doctype html><title>site</title><script>"
                  "console.log('console from ' + location.origin);"
                  "window.tamrelDesk.postMessage('hello from ' + location.origin);"
                  "</script>");
    FSite = FFolder.Path() + L"site";
  }

  // Runs start, which navigates, and returns what the new page said once its navigation completed.
  std::string Said(const std::function<void()>& start) {
    const size_t mark = Mark();
    const std::string said = NextValueOf("[said]", start);
    EXPECT_TRUE(WaitForEvent("Trust", "NavigationCompleted", mark));
    return said;
  }
  void Serve(const std::wstring& host) {
    ASSERT_EQ(ExecW(25, {L"Trust", FSite, L"", host}), 1) << Host().Var("[LastError]");
  }
  // Follows a link of the page to url and waits until its document ran its script (a script
  // result arrives after every message the document posted before).
  void FollowLink(const std::string& url) {
    ASSERT_TRUE(Navigated("Trust", [&] { ASSERT_EQ(Exec(4, {"Trust", "location.href = '" + url + "'", ""}), 1); }));
    ASSERT_EQ(Eval("Trust", "document.title"), "\"site\"");
  }
  bool LogHas(const std::string& line) const {
    for (const std::string& text : Session->AppData->LogTexts())
      if (text == line) return true;
    return false;
  }

  TTempFolder FFolder;
  std::wstring FSite;
};

TEST_F(TrustedOrigins, ALinkToAnotherOriginCannotReachTheHostOrHearIt) {
  // Both hosts were loaded through the plug-in: both trusted by default.
  EXPECT_EQ(Said([&] { Serve(L"remote.example"); }), "hello from https://remote.example");
  EXPECT_EQ(Said([&] { Serve(L"mine.example"); }), "hello from https://mine.example");
  ASSERT_EQ(Exec(31, {"Trust", "https://mine.example"}), 1) << Host().Var("[LastError]");

  const size_t mark = Mark();
  FollowLink("https://remote.example/index.html");
  EXPECT_EQ(Info("Trust", "URL"), "https://remote.example/index.html");
  EXPECT_EQ(SetsSince("[said]", mark), std::vector<std::string>{});
  EXPECT_EQ(SetsSince("[console]", mark), std::vector<std::string>{});
  const std::string because =
      " from https://remote.example dropped: Rectangle \"Trust\" does not trust that origin (zkTamrelTrust \"Trust\" "
      "\"https://remote.example\" would trust it).";
  EXPECT_TRUE(LogHas("Web message" + because));
  EXPECT_TRUE(LogHas("Console line" + because));
  EXPECT_EQ(Exec(7, {"Trust", "for my page only"}), 0);
  EXPECT_EQ(Host().Var("[LastError]"),
            "The page in Rectangle \"Trust\" is from https://remote.example, which it does not trust: nothing was "
            "sent. zkTamrelTrust \"Trust\" \"https://remote.example\" would trust it.");
  EXPECT_EQ(Exec(23, {"Trust", "chart", "{}", ""}), 0);

  // The way back to the trusted page: heard again.
  EXPECT_EQ(Said([&] {
              ASSERT_EQ(Exec(4, {"Trust", "location.href = 'https://mine.example/index.html'", ""}), 1);
            }),
            "hello from https://mine.example");
  EXPECT_EQ(Exec(7, {"Trust", "for my page"}), 1) << Host().Var("[LastError]");

  // A pattern for the subdomains of "example" trusts both.
  ASSERT_EQ(Exec(31, {"Trust", "*.example"}), 1);
  EXPECT_EQ(Said([&] {
              ASSERT_EQ(Exec(4, {"Trust", "location.href = 'https://remote.example/index.html'", ""}), 1);
            }),
            "hello from https://remote.example");
}

TEST_F(TrustedOrigins, TheDocumentOfSetHtmlIsTheAuthorsWhateverTheList) {
  ASSERT_EQ(Exec(31, {"Trust", "https://elsewhere.example"}), 1);
  EXPECT_EQ(Said([&] {
              ASSERT_EQ(Exec(3, {"Trust", "<script>window.tamrelDesk.postMessage('from set HTML')</script>"}), 1);
            }),
            "from set HTML");
  EXPECT_EQ(Exec(7, {"Trust", "to my own HTML"}), 1) << Host().Var("[LastError]");
}

}  // namespace
}  // namespace chromiumtest
