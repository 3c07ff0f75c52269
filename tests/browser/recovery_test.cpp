// Recovery after a process failure on the engine double: the failure reaches the host first,
// then a page whose renderer failed is reloaded and a browser whose browser process ended is
// made again in the same window with its settings and its last page; a second failure within a
// minute stops it; zkTamrelRecovery switches it.
#include "host_output_fixture.h"

using namespace browsertest;

namespace {
// Every case starts from a ready host on Rectangle "Rect1", webview 1.
class Recovery : public HostOutputTest {
 protected:
  int32_t SetRecovery(const std::wstring& word) { return Exec("zkTamrelRecovery", {L"Rect1", word}); }
  // This counts Reload across all webviews, so reloads of a browser that was created again count
  // too.
  int Reloads() const { return CountCalls(engine::Calls(), L"Reload"); }
};

// Kind is passed as the failure's ProcessFailedKind; Reloads and Webviews are the totals expected
// once the posted messages are drained.
struct TKindCase {
  const char* Label;
  int32_t Kind;
  int Reloads;
  int Webviews;  // after the recovery
};
void PrintTo(const TKindCase& c, std::ostream* os) { *os << c.Label; }
class RecoveryKind : public Recovery, public ::testing::WithParamInterface<TKindCase> {};
}  // namespace

TEST_P(RecoveryKind, FollowsTheHostsOwnHandlingOfTheFailure) {
  const TKindCase& c = GetParam();
  ReadyHost();
  ASSERT_EQ(OnEvent(L"Rect1", L"ProcessFailed", L"[Failure]", L"OnFailure"), 1);
  int reloadsSeenByScript = -1;
  int webviewsSeenByScript = -1;
  // The script hook records what had happened when the host's failure script ran. Zero reloads and
  // one webview there show that the failure reaches the host before any recovery.
  FHost->OnRunScript = [&](const std::string&) {
    reloadsSeenByScript = Reloads();
    webviewsSeenByScript = engine::WebViewCount();
  };
  Engine().FireProcessFailed(1, c.Kind, 3, 42);
  DrainPostedMessages();
  EXPECT_EQ(reloadsSeenByScript, 0);
  EXPECT_EQ(webviewsSeenByScript, 1);
  EXPECT_EQ(Reloads(), c.Reloads);
  EXPECT_EQ(engine::WebViewCount(), c.Webviews);
  // URL is empty because no navigation completed on this browser.
  EXPECT_EQ(FHost->Var("[Failure]"), "ProcessFailedKind=" + std::to_string(c.Kind) + "; URL=; Reason=3; ExitCode=42");
}

// Only kinds 1 and 2 reload the page; only kind 0 makes a second webview; 3, 6 and the unknown 42
// cause neither.
INSTANTIATE_TEST_SUITE_P(Browser, RecoveryKind,
                         ::testing::Values(TKindCase{"BrowserProcessExited", 0, 0, 2},
                                           TKindCase{"RendererExited", 1, 1, 1},
                                           TKindCase{"RendererUnresponsive", 2, 1, 1},
                                           TKindCase{"FrameRendererExited", 3, 0, 1},
                                           TKindCase{"GpuProcessExited", 6, 0, 1}, TKindCase{"UnknownKind", 42, 0, 1}),
                         [](const ::testing::TestParamInfo<TKindCase>& info) { return std::string(info.param.Label); });

TEST_F(Recovery, ASecondFailureWithinAMinuteStopsItUntilItIsSwitchedOnAgain) {
  ReadyHost();
  Engine().FireProcessFailed(1, 1, 3, 1);
  DrainPostedMessages();
  EXPECT_EQ(Reloads(), 1);
  EXPECT_TRUE(LogHas("Recovering Rectangle \"Rect1\": reloading the page (ProcessFailedKind=1)."));
  // The test clock is never moved, so this second failure falls within the minute and stops
  // recovery instead of reloading.
  Engine().FireProcessFailed(1, 1, 3, 1);
  DrainPostedMessages();
  EXPECT_EQ(Reloads(), 1);
  EXPECT_TRUE(LogHas(
      "Recovery stopped for Rectangle \"Rect1\": its browser failed again within a minute (ProcessFailedKind=1)."));
  // Stopped: a third failure does nothing either, and each still reaches the host.
  const size_t mark = Mark();
  // A different kind (2) is also ignored once recovery is stopped, but the host still gets the
  // event.
  Engine().FireProcessFailed(1, 2, 1, 0);
  DrainPostedMessages();
  EXPECT_EQ(Reloads(), 1);
  EXPECT_EQ(FHost->SetsOf("[WebEventName]").back(), "ProcessFailed");
  EXPECT_FALSE(HostOutput(mark).empty());
  // The word is accepted padded and in any case; switching recovery on again clears the stop, so
  // the next failure reloads.
  ASSERT_EQ(SetRecovery(L" ON "), 1);
  Engine().FireProcessFailed(1, 1, 3, 1);
  DrainPostedMessages();
  EXPECT_EQ(Reloads(), 2);
}

TEST_F(Recovery, SwitchedOffNothingIsRecovered) {
  ReadyHost();
  ASSERT_EQ(SetRecovery(L"Off"), 1);
  EXPECT_TRUE(LogHas("Crash recovery for Rectangle \"Rect1\": off"));
  Engine().FireProcessFailed(1, 1, 3, 1);
  // With recovery off, neither a renderer failure (kind 1) nor an ended browser process makes a
  // reload or a new webview.
  Engine().EndBrowserProcess(1, 0, 1);
  DrainPostedMessages();
  EXPECT_EQ(Reloads(), 0);
  EXPECT_EQ(engine::WebViewCount(), 1);
}

TEST_F(Recovery, AnotherWordIsRefusedAndKeepsTheSetting) {
  ReadyHost();
  ASSERT_EQ(SetRecovery(L"off"), 1);
  // The refused word leaves the earlier "off" in place, which is why the failure below causes no
  // reload.
  EXPECT_EQ(SetRecovery(L"maybe"), 0);
  EXPECT_EQ(LastError(), "Unsupported recovery setting: \"maybe\" (use on or off).");
  EXPECT_EQ(Exec("zkTamrelRecovery", {L"Nowhere", L"on"}), 0);
  EXPECT_EQ(LastError(), "No WebView2 instance is attached to \"Nowhere\".");
  Engine().FireProcessFailed(1, 1, 3, 1);
  DrainPostedMessages();
  EXPECT_EQ(Reloads(), 0);
}

TEST_F(Recovery, ABrowserWhoseProcessEndedIsMadeAgainWithItsSettingsAndItsLastPage) {
  ReadyHost();
  HWND window = HostWindow(1);
  ASSERT_EQ(Bridge(L"Rect1", L"[Message]", L"OnMessage"), 1);
  ASSERT_EQ(OnEvent(L"Rect1", L"TitleChanged", L"[Ev]", L"OnTitle"), 1);
  ASSERT_EQ(Navigate(L"Rect1", L"https://app.example/page?x=1"), 1);
  Engine().SetSource(1, L"https://app.example/page?x=1");
  Engine().FireNavigationCompleted(1, true);
  DrainPostedMessages();

  // Ending the browser process reports kind 0 with the last completed source as URL; a new webview
  // 2 is then made in the same window, with web messages on, and it navigates to that source.
  Engine().EndBrowserProcess(1, 0, 7);
  DrainPostedMessages();
  ASSERT_TRUE(WaitReady(2));
  EXPECT_EQ(FHost->Var("[Ev]"), "ProcessFailedKind=0; URL=https://app.example/page?x=1; Reason=0; ExitCode=7");
  EXPECT_TRUE(engine::IsClosed(1));
  EXPECT_EQ(engine::ParentWindow(2), window);
  EXPECT_TRUE(engine::WebMessageEnabled(2));
  EXPECT_EQ(Engine().ArgsOf(L"Navigate", 2), std::vector<std::wstring>{L"https://app.example/page?x=1"});
  EXPECT_TRUE(LogHas("Recovering Rectangle \"Rect1\": creating the browser again after its browser process exited."));

  // The bridge and the event configuration are the host's: the new browser uses them.
  const size_t mark = Mark();
  Engine().PostWebMessage(2, L"back again");
  Engine().SetTitle(2, L"Again");
  Engine().FireDocumentTitleChanged(2);
  DrainPostedMessages();
  EXPECT_EQ(HostOutput(mark),
            (std::vector<std::string>{"set [Message]=back again", "run OnMessage", "set [WebEventName]=TitleChanged",
                                      "set [WebEventData]=Again", "set [Ev]=Again", "run OnTitle"}));
  EXPECT_EQ(Exec("zkTamrelGetInfo", {L"Rect1", L"WEBVIEW_CREATED", L"[Created]"}), 1);
  EXPECT_EQ(FHost->Var("[Created]"), "True");
}

TEST_F(Recovery, TheLastHtmlIsShownAgain) {
  ReadyHost();
  ASSERT_EQ(SetHTML(L"Rect1", L"<p>kept</p>"), 1);
  Engine().EndBrowserProcess(1, 0, 1);
  DrainPostedMessages();
  ASSERT_TRUE(WaitReady(2));
  EXPECT_EQ(Engine().ArgsOf(L"NavigateToString", 2), std::vector<std::wstring>{L"<p>kept</p>"});
}

TEST_F(Recovery, TheServedFolderIsMappedAgain) {
  ReadyHost();
  const std::wstring folder = testhost::MakeTempDir(L"served");
  // An empty index.html is created so that the mapped folder holds a file before it is served.
  HANDLE file = CreateFileW((folder + L"index.html").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  CloseHandle(file);
  ASSERT_EQ(Exec("zkTamrelServeFolder", {L"Rect1", folder, L"", L"app.local"}), 1) << LastError();
  Engine().SetSource(1, L"https://app.local/index.html");
  Engine().FireNavigationCompleted(1, true);
  DrainPostedMessages();
  Engine().EndBrowserProcess(1, 0, 1);
  DrainPostedMessages();
  ASSERT_TRUE(WaitReady(2));
  // The mapping is made again with the same folder, and the last completed source under app.local
  // is navigated to again.
  EXPECT_EQ(Engine().VirtualHostFolder(2, L"app.local"), Engine().VirtualHostFolder(1, L"app.local"));
  EXPECT_FALSE(Engine().VirtualHostFolder(2, L"app.local").empty());
  EXPECT_EQ(Engine().ArgsOf(L"Navigate", 2), std::vector<std::wstring>{L"https://app.local/index.html"});
  testhost::RemoveTree(folder);
}

TEST_F(Recovery, AHostDestroyedByItsFailureScriptIsNotRecovered) {
  ReadyHost();
  ASSERT_EQ(OnEvent(L"Rect1", L"ProcessFailed", L"", L"DestroyIt"), 1);
  // The failure script destroys the host, so recovery must find it gone: no second webview and no
  // reload.
  FHost->OnRunScript = [&](const std::string&) { FHost->ExecW(ActionId("zkTamrelDestroy"), {L"Rect1"}); };
  Engine().EndBrowserProcess(1, 0, 1);
  DrainPostedMessages();
  EXPECT_EQ(engine::WebViewCount(), 1);
  EXPECT_EQ(Reloads(), 0);
}
