// Title, history, reload, stop and zoom of a real page, read back through the plug-in.
#include <winsock2.h>

#include "chromium_fixture.h"

namespace chromiumtest {
namespace {

// Every test runs on the host "St", with pages written to a temporary folder.
class TState : public ChromiumTest {
 protected:
  void SetUp() override { ReadyHost("St"); }
  // Writes a page whose title and body are both the given text and returns its file URL, so pages
  // are told apart by their TITLE and URL.
  std::wstring Page(const std::wstring& name, const std::string& title) {
    return FileUrl(FFolder.Write(name, "<!doctype html><title>" + title + "</title><body>" + title + "</body>"));
  }
  TTempFolder FFolder;
};

TEST_F(TState, TitleChangeRaisesTitleChanged) {
  ASSERT_TRUE(NavigateTo("St", Page(L"titled.html", "First title")));
  // Waiting for TITLE to show the first title keeps that title's own change out of the events
  // after the mark.
  ASSERT_TRUE(testhost::PumpUntil([&] { return Info("St", "TITLE") == "First title"; }, 20000));
  const size_t mark = Mark();
  // The new title holds é, so both the event and TITLE are checked after the Ansi conversion.
  ASSERT_EQ(ExecW(4, {L"St", L"document.title = 'Zw\u00e9ite'; 0", L""}), 1);
  ASSERT_TRUE(WaitForEvent("St", "TitleChanged", mark));
  EXPECT_EQ(EventsSince("St", mark), (std::vector<TEvent>{TEvent{"TitleChanged", testhost::Ansi(L"Zw\u00e9ite")}}));
  EXPECT_EQ(Info("St", "TITLE"), testhost::Ansi(L"Zw\u00e9ite"));
}

// Starting on two.html, action 10 goes back to one.html, 11 forward to two.html and 12 reloads it;
// before each step window.__mark is set, and any command that loads a new document clears it.
TEST_F(TState, BackForwardRefreshAndInformationWords) {
  const std::wstring first = Page(L"one.html", "One"), second = Page(L"two.html", "Two");
  ASSERT_TRUE(NavigateTo("St", first));
  ASSERT_TRUE(NavigateTo("St", second));
  const struct {
    // Action 0 only reads the state after the two navigations.
    int Action;  // 0: none
    std::wstring Url;
    const char* Back;
    const char* Forward;
  } steps[] = {{0, second, "True", "False"},
               {10, first, "True", "True"},
               {11, second, "True", "False"},
               {12, second, "True", "False"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Action);
    ASSERT_EQ(Eval("St", "window.__mark = 1"), "1");
    if (step.Action) {
      ASSERT_TRUE(Navigated("St", [&] { ASSERT_EQ(Exec(step.Action, {"St"}), 1); }));
    }
    EXPECT_EQ(Info("St", "URL"), testhost::Ansi(step.Url));
    EXPECT_EQ(Info("St", "CAN_GO_BACK"), step.Back);
    EXPECT_EQ(Info("St", "CAN_GO_FORWARD"), step.Forward);
    // Each of the three commands loaded a new document.
    EXPECT_EQ(Eval("St", "typeof window.__mark"), step.Action ? "\"undefined\"" : "\"number\"");
  }
  // The control action with its command word does the same.
  ASSERT_TRUE(Navigated("St", [&] { ASSERT_EQ(Exec(16, {"St", " back "}), 1); }));
  // The reload left two.html current, so action 16 with " back " (spaces included) lands on
  // one.html.
  EXPECT_EQ(Info("St", "URL"), testhost::Ansi(first));
}

// A server that accepts connections and never answers: a navigation to it stays on its way.
class TSilentServer {
 public:
  // sin_port is left zero, so the system picks a free port, and getsockname reads it back; FPort
  // stays 0 if any step fails. Connections are never accepted, so a request to it gets no answer.
  TSilentServer() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    FSocket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof address;
    if (FSocket != INVALID_SOCKET && ::bind(FSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(FSocket, 8) == 0 && getsockname(FSocket, reinterpret_cast<sockaddr*>(&address), &size) == 0)
      FPort = ntohs(address.sin_port);
  }
  // WSACleanup pairs with the WSAStartup of the constructor and runs even when no socket was made.
  ~TSilentServer() {
    if (FSocket != INVALID_SOCKET) closesocket(FSocket);
    WSACleanup();
  }
  int Port() const { return FPort; }

 private:
  SOCKET FSocket = INVALID_SOCKET;
  int FPort = 0;
};

// Action 13 is sent only after NavigationStarting, while the request is still waiting; the
// completion must report failure and the URL of the page that stayed.
TEST_F(TState, StopCancelsTheNavigationOnItsWay) {
  const std::wstring first = Page(L"stay.html", "Stay");
  ASSERT_TRUE(NavigateTo("St", first));
  TSilentServer server;
  ASSERT_NE(server.Port(), 0);
  const size_t mark = Mark();
  ASSERT_EQ(ExecW(2, {L"St", L"http://127.0.0.1:" + std::to_wstring(server.Port()) + L"/never"}), 1);
  ASSERT_TRUE(WaitForEvent("St", "NavigationStarting", mark));
  ASSERT_EQ(Exec(13, {"St"}), 1);
  ASSERT_TRUE(WaitForEvent("St", "NavigationCompleted", mark));
  EXPECT_EQ(
      EventsSince("St", mark),
      (std::vector<TEvent>{{"NavigationStarting", "http://127.0.0.1:" + std::to_string(server.Port()) + "/never"},
                           {"NavigationCompleted", "Success=False; WebErrorStatus=14; URL=" + testhost::Ansi(first)}}));
  EXPECT_EQ(Info("St", "URL"), testhost::Ansi(first));
  EXPECT_EQ(Eval("St", "document.title"), "\"Stay\"");
}

// Width is 640 divided by the zoom factor: 640 / 1.5 = 426.7, rounded to 427; 640 / 0.25 = 2560;
// at 100 it is 640. Action 14 sets the zoom and 15 reads it into [zoom], and the width is polled
// because the layout changes later.
TEST_F(TState, ZoomSetAndReadBack) {
  ASSERT_TRUE(NavigateTo("St", Page(L"zoom.html", "Zoom")));
  const struct {
    const char* Percent;
    const char* Width;  // CSS pixels of the 640 pixel wide browser
  } cases[] = {{"150", "427"}, {"25", "2560"}, {"100", "640"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Percent);
    ASSERT_EQ(Exec(14, {"St", c.Percent}), 1);
    ASSERT_EQ(Exec(15, {"St", "[zoom]"}), 1);
    EXPECT_EQ(Host().Var("[zoom]"), c.Percent);
    // Applied for real: the page lays out in fewer, larger CSS pixels.
    EXPECT_TRUE(testhost::PumpUntil([&] { return Eval("St", "window.innerWidth") == c.Width; }, 20000))
        << Eval("St", "window.innerWidth");
  }
}

}  // namespace
}  // namespace chromiumtest
