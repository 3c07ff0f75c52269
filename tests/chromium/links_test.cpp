// zkTamrelLinks in a real browser. A link of the served page to a host that is not allowed is
// cancelled in NavigationStarting: NavigationCompleted reports OPERATION_CANCELED and the page
// stays. A target=_blank link and window.open take each new-window choice: this browser, the
// default browser (the shell's ShellExecuteW, replaced by a recorder), nothing, or the engine's
// own popup. A second served host stands in for a remote site.
#include "actions/action_table.h"
#include "chromium_fixture.h"
#include "testhost/default_browser_hook.h"

namespace chromiumtest {
namespace {

// The URL the fixture's SetUp ends on; a test compares the page's URL with it afterwards to show
// that the page stayed.
const char kMine[] = "https://mine.example/index.html";
const char kRemote[] = "https://remote.example/index.html";

// Each test starts on a ready host named "Links" with the default-browser recorder installed and
// the page served under mine.example.
class Links : public ChromiumTest {
 protected:
  void SetUp() override {
    ReadyHost("Links");
    // Installed in SetUp, before any test runs, so DefaultBrowserCalls holds only the calls that
    // test's own actions caused.
    testhost::HookDefaultBrowser(Host().Module());
    FFolder.Write(L"site\\index.html",
                  "<!doctype html><title>site</title>"
                  "<a id=away href='https://remote.example/index.html'>away</a>"
                  "<a id=blank target=_blank href='https://remote.example/index.html'>new window</a>");
    const std::wstring site = FFolder.Path() + L"site";
    // The same folder is served first as remote.example, then as mine.example, so both hosts
    // answer and the page ends on the second.
    ASSERT_TRUE(Navigated("Links", [&] { ASSERT_EQ(ExecW(25, {L"Links", site, L"", L"remote.example"}), 1); }));
    ASSERT_TRUE(Navigated("Links", [&] { ASSERT_EQ(ExecW(25, {L"Links", site, L"", L"mine.example"}), 1); }));
    ASSERT_EQ(Info("Links", "URL"), kMine);
  }
  // Passes the allowed sites, the word for other links and the word for new windows; every test
  // expects the result 1.
  int32_t SetLinks(const std::string& sites, const std::string& other, const std::string& windows) {
    return Exec(ActionId("zkTamrelLinks"), {"Links", sites, other, windows});
  }
  // Action 4 with an empty third argument runs the script in the page without reading a value
  // back.
  void Run(const std::string& script) { ASSERT_EQ(Exec(4, {"Links", script, ""}), 1); }
  // The URLs of the engine's own popups for this page.
  std::vector<std::wstring> Popups() {
    using TPopups = int32_t(__cdecl*)(HWND, wchar_t*, int32_t);
    const auto popups = reinterpret_cast<TPopups>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"WebView2Loader.dll"), "ChromiumEngine_Popups")));
    std::vector<std::wstring> out;
    // A missing export yields one marker entry rather than an empty list, so a test expecting no
    // popups still fails visibly.
    if (!popups) return {L"(no ChromiumEngine_Popups)"};
    wchar_t text[1024] = {};
    const int32_t count = popups(Current().Rectangles.at("Links")->Hwnd(), text, 1024);
    // Only newline-terminated entries are taken: "a\nb\n" gives {"a", "b"}, and text after the
    // last newline is dropped; the returned count must match.
    std::wstring all = text;
    for (size_t at = 0, end; (end = all.find(L'\n', at)) != std::wstring::npos; at = end + 1)
      out.push_back(all.substr(at, end - at));
    EXPECT_EQ(count, static_cast<int32_t>(out.size()));
    return out;
  }
  // A script round trip: the page's binding calls made before it have reached the plug-in, and
  // what the plug-in posted to itself meanwhile has been handled.
  void Settle() {
    ASSERT_EQ(Eval("Links", "1"), "1");
    ASSERT_EQ(Eval("Links", "2"), "2");
  }

  TTempFolder FFolder;
};

TEST_F(Links, ALinkElsewhereIsCancelledAndThePageStays) {
  ASSERT_EQ(SetLinks("https://mine.example", "block", ""), 1) << Host().Var("[LastError]");
  const size_t mark = Mark();
  Run("document.getElementById('away').click()");
  ASSERT_TRUE(WaitForEvent("Links", "NavigationCompleted", mark));
  const std::vector<TEvent> events = EventsSince("Links", mark);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), (TEvent{"NavigationStarting", kRemote}));
  EXPECT_EQ(events.back(),
            (TEvent{"NavigationCompleted", std::string("Success=False; WebErrorStatus=14; URL=") + kMine}));
  // Only two events: the cancelled navigation never replaced the document, so SourceChanged and
  // ContentLoading never come.
  EXPECT_EQ(EventNamesSince("Links", mark), (std::vector<std::string>{"NavigationStarting", "NavigationCompleted"}));
  EXPECT_EQ(Info("Links", "URL"), kMine);
  EXPECT_EQ(Eval("Links", "document.getElementById('away') !== null"), "true");
  EXPECT_EQ(testhost::DefaultBrowserCalls(), std::vector<std::wstring>{});
  // An allowed site passes.
  ASSERT_EQ(SetLinks("https://mine.example, https://remote.example", "block", ""), 1);
  ASSERT_TRUE(Navigated("Links", [&] { Run("document.getElementById('away').click()"); }));
  EXPECT_EQ(Info("Links", "URL"), kRemote);
}

TEST_F(Links, BrowserOpensTheCancelledLinkInTheDefaultBrowser) {
  ASSERT_EQ(SetLinks("https://mine.example", "browser", ""), 1);
  const size_t mark = Mark();
  Run("location.href = 'https://remote.example/index.html?from=page'");
  ASSERT_TRUE(WaitForEvent("Links", "NavigationCompleted", mark));
  // The shell call may come after NavigationCompleted, so the recorder is pumped for up to five
  // seconds.
  EXPECT_TRUE(testhost::PumpUntil([] { return !testhost::DefaultBrowserCalls().empty(); }, 5000));
  // The cancelled URL reaches the recorder whole, query included, after the verb "open".
  EXPECT_EQ(testhost::DefaultBrowserCalls(),
            std::vector<std::wstring>{L"open https://remote.example/index.html?from=page"});
  EXPECT_EQ(Info("Links", "URL"), kMine);
}

// One parameter set: Word is the new-window choice, UrlAfter the page's URL afterwards, ShellCalls
// and Popups what the recorder and the engine must hold.
struct TWindowCase {
  const char* Label;
  std::string Word;
  std::string Script;  // what the page does
  std::string UrlAfter;
  std::vector<std::wstring> ShellCalls;
  std::vector<std::wstring> Popups;
};
// Lets the test framework name each parameter set by its Label in failure output.
void PrintTo(const TWindowCase& c, std::ostream* os) { *os << c.Label; }

class NewWindows : public Links, public ::testing::WithParamInterface<TWindowCase> {};

TEST_P(NewWindows, TakeTheChoice) {
  const TWindowCase& c = GetParam();
  // Both site arguments are empty, so only the new-window choice differs between the cases.
  ASSERT_EQ(SetLinks("", "", c.Word), 1) << Host().Var("[LastError]");
  const size_t mark = Mark();
  Run(c.Script);
  // A page that stays on kMine never navigates, so waiting for NavigationCompleted would only time
  // out; only "same" leaves it.
  if (c.UrlAfter != kMine) {
    ASSERT_TRUE(WaitForEvent("Links", "NavigationCompleted", mark));
  }
  ASSERT_NO_FATAL_FAILURE(Settle());
  // Popups and shell calls may arrive late, so they are pumped for only when one is expected; an
  // empty expectation is checked right after Settle.
  if (!c.Popups.empty()) {
    EXPECT_TRUE(testhost::PumpUntil([&] { return !Popups().empty(); }, 5000));
  }
  if (!c.ShellCalls.empty()) {
    EXPECT_TRUE(testhost::PumpUntil([] { return !testhost::DefaultBrowserCalls().empty(); }, 5000));
  }
  EXPECT_EQ(Info("Links", "URL"), c.UrlAfter);
  EXPECT_EQ(testhost::DefaultBrowserCalls(), c.ShellCalls);
  EXPECT_EQ(Popups(), c.Popups);
}

const char kClickBlank[] = "document.getElementById('blank').click()";
const char kWindowOpen[] = "window.open('https://remote.example/index.html')";
const std::vector<std::wstring> kNone;
const std::vector<std::wstring> kRemoteOnly = {L"https://remote.example/index.html"};
const std::vector<std::wstring> kOpenRemote = {L"open https://remote.example/index.html"};

// Eight cases, each word with a link click and with window.open: "same" loads the remote page
// here, "browser" records one open call, "block" leaves no trace, "window" makes one engine popup.
INSTANTIATE_TEST_SUITE_P(
    Choices, NewWindows,
    ::testing::Values(TWindowCase{"LinkSame", "same", kClickBlank, kRemote, kNone, kNone},
                      TWindowCase{"OpenSame", "same", kWindowOpen, kRemote, kNone, kNone},
                      TWindowCase{"LinkBrowser", "browser", kClickBlank, kMine, kOpenRemote, kNone},
                      TWindowCase{"OpenBrowser", "browser", kWindowOpen, kMine, kOpenRemote, kNone},
                      TWindowCase{"LinkBlock", "block", kClickBlank, kMine, kNone, kNone},
                      TWindowCase{"OpenBlock", "block", kWindowOpen, kMine, kNone, kNone},
                      TWindowCase{"LinkWindow", "window", kClickBlank, kMine, kNone, kRemoteOnly},
                      TWindowCase{"OpenWindow", "window", kWindowOpen, kMine, kNone, kRemoteOnly}));

}  // namespace
}  // namespace chromiumtest
