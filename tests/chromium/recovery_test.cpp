// Recovery after a crash on the real engine: a renderer that crashed is replaced by a reload
// with the bridge working again, a killed browser process gives a working browser in the same
// Rectangle with its bridge and events, and a page that crashes on every load stops after the
// second time.
#include "actions/action_table.h"
#include "chromium_fixture.h"

namespace chromiumtest {
namespace {

// Echoes every message of the publication through the bridge; its text shows it is alive.
const char kEchoPage[] =
    "<!doctype html><body>alive<script>tamrelDesk.onMessage(function (text) { tamrelDesk.postMessage('echo: ' + "
    "text); });</script></body>";

class Recovery : public ChromiumTest {
 protected:
  std::string Said(const std::string& name) { return "[said_" + name + "]"; }
  // The page echoes a message posted to it through the bridge.
  std::string Echo(const std::string& name, const std::string& text) {
    return NextValueOf(Said(name), [&] { Exec(ActionId("zkTamrelPostMessage"), {name, text}); });
  }
  int Count(const std::string& name, const std::string& event, size_t mark) const {
    int n = 0;
    for (const TEvent& e : EventsSince(name, mark)) n += e.Name == event;
    return n;
  }
  bool LogHas(const std::string& text) {
    for (const std::string& line : Current().AppData->LogTexts())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(Recovery, ACrashedRendererIsReloadedAndTheBridgeWorksAgain) {
  ReadyHost("Crashy");
  ASSERT_EQ(Exec(ActionId("zkTamrelBridge"), {"Crashy", Said("Crashy"), ""}), 1);
  TTempFolder folder;
  const std::wstring page = FileUrl(folder.Write(L"echo.html", kEchoPage));
  ASSERT_TRUE(NavigateTo("Crashy", page));
  ASSERT_EQ(Echo("Crashy", "before"), "echo: before");

  const size_t mark = Mark();
  ASSERT_EQ(Exec(ActionId("zkTamrelNavigate"), {"Crashy", "chrome://crash"}), 1);
  ASSERT_TRUE(WaitForEvent("Crashy", "ProcessFailed", mark));
  // The plug-in's own reload, after the host heard of the failure.
  ASSERT_TRUE(WaitForEvent("Crashy", "NavigationCompleted", mark));
  const std::vector<std::string> names = EventNamesSince("Crashy", mark);
  EXPECT_EQ(names.front(), "ProcessFailed");
  EXPECT_TRUE(LogHas("Recovering Rectangle \"Crashy\": reloading the page (ProcessFailedKind=1)."));
  EXPECT_EQ(Eval("Crashy", "document.body.firstChild.textContent"), "\"alive\"");
  EXPECT_EQ(Echo("Crashy", "after"), "echo: after");
  EXPECT_EQ(Info("Crashy", "URL"), testhost::Ansi(page));
}

TEST_F(Recovery, APageThatCrashesOnEveryLoadStopsAfterTheSecondTime) {
  ReadyHost("Again");
  TTempFolder folder;
  const std::wstring page = FileUrl(folder.Write(L"page.html", "<!doctype html><body>page</body>"));
  ASSERT_TRUE(NavigateTo("Again", page));
  // Every load of the page ends in a crash of its renderer.
  ASSERT_EQ(Exec(ActionId("zkTamrelOnEvent"), {"Again", "NavigationCompleted", EventVariable("Again"), "Crash it"}), 1);
  Host().OnRunScript = [&](const std::string& script) {
    if (script == "Crash it") Exec(ActionId("zkTamrelNavigate"), {"Again", "chrome://crash"});
  };
  const size_t mark = Mark();
  ASSERT_EQ(Exec(ActionId("zkTamrelNavigate"), {"Again", "chrome://crash"}), 1);
  ASSERT_TRUE(WaitForEvent("Again", "ProcessFailed", mark, 2));
  ASSERT_TRUE(testhost::PumpUntil([&] { return LogHas("Recovery stopped for Rectangle \"Again\""); }, 20000));
  // Stopped: no reload follows the second failure, so no further load and no further crash.
  testhost::PumpFor(2000);
  Host().OnRunScript = nullptr;
  EXPECT_EQ(Count("Again", "ProcessFailed", mark), 2);
  EXPECT_EQ(Count("Again", "NavigationCompleted", mark), 1);
  EXPECT_TRUE(
      LogHas("Recovery stopped for Rectangle \"Again\": its browser failed again within a minute "
             "(ProcessFailedKind=1)."));
}

TEST_F(Recovery, AKilledBrowserProcessGivesAWorkingBrowserInTheSameRectangle) {
  const std::wstring userData = Current().UserDataFolder();
  ReadyHost("Phoenix");
  HWND rectangle = Current().Rectangles["Phoenix"]->Hwnd();
  ASSERT_EQ(Exec(ActionId("zkTamrelBridge"), {"Phoenix", Said("Phoenix"), ""}), 1);
  TTempFolder folder;
  const std::wstring page = FileUrl(folder.Write(L"echo.html", kEchoPage));
  ASSERT_TRUE(NavigateTo("Phoenix", page));
  HWND browserWindow = GetWindow(rectangle, GW_CHILD);

  const size_t mark = Mark();
  ASSERT_TRUE(KillBrowserProcess(userData));
  ASSERT_TRUE(WaitForEvent("Phoenix", "ProcessFailed", mark));
  EXPECT_EQ(EventsSince("Phoenix", mark).front(),
            (TEvent{"ProcessFailed", "ProcessFailedKind=0; URL=" + testhost::Ansi(page) + "; Reason=0; ExitCode=0"}));
  // Made again in the same window, on the last page, with the same bridge and events.
  ASSERT_TRUE(WaitForEvent("Phoenix", "NavigationCompleted", mark));
  EXPECT_EQ(GetWindow(rectangle, GW_CHILD), browserWindow);
  EXPECT_EQ(Info("Phoenix", "URL"), testhost::Ansi(page));
  EXPECT_EQ(Eval("Phoenix", "document.body.firstChild.textContent"), "\"alive\"");
  EXPECT_EQ(Echo("Phoenix", "again"), "echo: again");
  EXPECT_GT(ChromiumProcesses(userData), 0);
}

TEST_F(Recovery, BrowsersComeBackWhileAnotherStillHoldsTheOneThatDied) {
  const std::wstring userData = Current().UserDataFolder();
  TTempFolder folder;
  const std::wstring page = FileUrl(folder.Write(L"echo.html", kEchoPage));
  for (const std::string name : {"Held", "First", "Second"}) {
    ReadyHost(name);
    ASSERT_EQ(Exec(ActionId("zkTamrelBridge"), {name, Said(name), ""}), 1);
    ASSERT_TRUE(NavigateTo(name, page));
  }
  // Without recovery this one keeps the objects of the browser that died until it goes.
  ASSERT_EQ(Exec(ActionId("zkTamrelRecovery"), {"Held", "off"}), 1);
  const size_t mark = Mark();
  ASSERT_TRUE(KillBrowserProcess(userData));
  for (const std::string name : {"First", "Second"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(WaitForEvent(name, "NavigationCompleted", mark));
    EXPECT_EQ(Echo(name, "back " + name), "echo: back " + name);
  }
  EXPECT_EQ(Count("Held", "ProcessFailed", mark), 1);
  EXPECT_EQ(Count("Held", "NavigationCompleted", mark), 0);
}

}  // namespace
}  // namespace chromiumtest
