// Keyboard focus between the publication window and the page: the focus arriving at the
// Rectangle (or the browser's own window) goes into the WebView, with NEXT or PREVIOUS when it
// came by Tab or Shift+Tab; tabbing out of the page goes on along the window's Tab order.
#include "host_output_fixture.h"
#include "publication_window.h"

using namespace browsertest;

namespace {
// Puts the browser in a publication window that has a control before and a control after its
// Rectangle.
class Focus : public HostOutputTest {
 protected:
  // The publication window's Rectangle gets its browser (webview 1).
  void ReadyInPublication() {
    // Maps the name "Pub" to the publication's Rectangle, so Create places webview 1 there.
    FHost->Rectangles["Pub"] = FPublication.Rectangle();
    ASSERT_EQ(Create(L"Pub"), 1) << LastError();
    ASSERT_TRUE(WaitReady(1));
  }
  // Arguments of the MoveFocus calls made since `from` (an index into the engine's calls).
  std::vector<std::wstring> MoveFocusSince(int from) const {
    std::vector<std::wstring> out;
    const std::vector<TEngineCall> calls = engine::Calls();
    // The from value comes from an earlier engine::CallCount(), so only calls made after it are
    // collected.
    for (size_t i = static_cast<size_t>(from); i < calls.size(); ++i)
      if (calls[i].Name == L"MoveFocus") out.push_back(calls[i].Args);
    return out;
  }
  void TearDown() override {
    // Empties the held keys before the base teardown, so a case that stopped mid-way leaves none
    // held.
    HoldKeys({});
    HostOutputTest::TearDown();
  }

  TPublicationWindow FPublication;
};

struct TEntryCase {
  const char* Label;
  std::vector<int> Held;  // keys held while the focus arrives
  std::wstring Reason;    // COREWEBVIEW2_MOVE_FOCUS_REASON
};
void PrintTo(const TEntryCase& c, std::ostream* os) { *os << c.Label; }
class FocusEntry : public Focus, public ::testing::WithParamInterface<TEntryCase> {};
}  // namespace

TEST_P(FocusEntry, TheRectangleReceivingTheFocusGivesItToTheBrowser) {
  const TEntryCase& c = GetParam();
  ReadyInPublication();
  SetFocus(FPublication.Before());
  const int from = engine::CallCount();
  BYTE state[256] = {};
  // The 0x80 bit marks a key as down in the 256-byte keyboard state.
  for (int key : c.Held) state[key] = 0x80;
  SetKeyboardState(state);
  SetFocus(FPublication.Rectangle());
  HoldKeys({});
  // Exactly one MoveFocus is expected. ShiftAlone still gives "0", because Shift without Tab
  // counts as programmatic.
  EXPECT_EQ(MoveFocusSince(from), std::vector<std::wstring>{c.Reason});
  // Focus elsewhere asks nothing of the browser.
  const int later = engine::CallCount();
  SetFocus(FPublication.After());
  EXPECT_TRUE(MoveFocusSince(later).empty());
}

INSTANTIATE_TEST_SUITE_P(Browser, FocusEntry,
                         ::testing::Values(TEntryCase{"Click", {}, L"0"}, TEntryCase{"Tab", {VK_TAB}, L"1"},
                                           TEntryCase{"ShiftTab", {VK_SHIFT, VK_TAB}, L"2"},
                                           TEntryCase{"ShiftAlone", {VK_SHIFT}, L"0"}),
                         [](const ::testing::TestParamInfo<TEntryCase>& info) {
                           return std::string(info.param.Label);
                         });

TEST_F(Focus, TheBrowsersOwnWindowReceivingTheFocusGivesItToTheBrowser) {
  ReadyInPublication();
  const int from = engine::CallCount();
  // HostWindow(1) is the browser's own window, not the Rectangle; arriving there also asks for
  // programmatic focus.
  SetFocus(HostWindow(1));
  EXPECT_EQ(MoveFocusSince(from), std::vector<std::wstring>{L"0"});
}

TEST_F(Focus, NothingIsAskedOfABrowserThatIsNotCreatedYet) {
  // The controller call fails, so no controller exists to receive MoveFocus.
  engine::FailStep(engineStepCreateControllerCall, E_FAIL);
  FHost->Rectangles["Pub"] = FPublication.Rectangle();
  ASSERT_EQ(Create(L"Pub"), 1);
  DrainPostedMessages();
  SetFocus(FPublication.Rectangle());
  EXPECT_EQ(CountCalls(engine::Calls(), L"MoveFocus"), 0);
}

struct TTabOutCase {
  const char* Label;
  int32_t Reason;
  bool ToAfter;  // else to Before
};
void PrintTo(const TTabOutCase& c, std::ostream* os) { *os << c.Label; }
class TabOut : public Focus, public ::testing::WithParamInterface<TTabOutCase> {};

TEST_P(TabOut, MovesToTheHostsNeighbouringControlAndIsHandled) {
  const TTabOutCase& c = GetParam();
  ReadyInPublication();
  SetFocus(HostWindow(1));
  // Reason 1 (next) must land on the After control and reason 2 (previous) on Before. Both must
  // mark the request handled.
  Engine().FireMoveFocusRequested(1, c.Reason);
  DrainPostedMessages();
  EXPECT_EQ(GetFocus(), c.ToAfter ? FPublication.After() : FPublication.Before());
  EXPECT_EQ(Engine().LastHandled(1), 1);
}

INSTANTIATE_TEST_SUITE_P(Browser, TabOut,
                         ::testing::Values(TTabOutCase{"Next", 1, true}, TTabOutCase{"Previous", 2, false}),
                         [](const ::testing::TestParamInfo<TTabOutCase>& info) {
                           return std::string(info.param.Label);
                         });

TEST_F(Focus, TabbingOutWithoutAnotherTabStopLeavesTheFocusInThePage) {
  // With the tab stop cleared on both neighbours, nothing is left to tab to.
  for (HWND control : {FPublication.Before(), FPublication.After()})
    SetWindowLongPtrW(control, GWL_STYLE, GetWindowLongPtrW(control, GWL_STYLE) & ~WS_TABSTOP);
  ReadyInPublication();
  SetFocus(HostWindow(1));
  Engine().FireMoveFocusRequested(1, 1);
  DrainPostedMessages();
  EXPECT_EQ(GetFocus(), HostWindow(1));
  // Handled stays 0, so the engine keeps the focus in the page.
  EXPECT_EQ(Engine().LastHandled(1), 0);
}

TEST_F(Focus, AProgrammaticRequestIsLeftToThePage) {
  ReadyInPublication();
  SetFocus(HostWindow(1));
  Engine().FireMoveFocusRequested(1, 0);
  DrainPostedMessages();
  EXPECT_EQ(GetFocus(), HostWindow(1));
  EXPECT_EQ(Engine().LastHandled(1), 0);
}

TEST_F(Focus, GotAndLostFocusRunTheConfiguredScript) {
  ReadyInPublication();
  ASSERT_EQ(OnEvent(L"Pub", L"gotfocus", L"[Ev]", L"OnGot"), 1);
  const size_t mark = Mark();
  // Only gotfocus has a script. LostFocus still sets the event variables and [Ev], but runs
  // nothing.
  Engine().FireController(1, engineControllerGotFocus);
  Engine().FireController(1, engineControllerLostFocus);
  DrainPostedMessages();
  EXPECT_EQ(HostOutput(mark),
            (std::vector<std::string>{"set [WebEventName]=GotFocus", "set [WebEventData]=", "set [Ev]=", "run OnGot",
                                      "set [WebEventName]=LostFocus", "set [WebEventData]=", "set [Ev]="}));
}

TEST_F(Focus, TheControllersHandlersGoWithTheBrowser) {
  ReadyInPublication();
  // Each controller handler is added exactly once while ready, and removed exactly once by
  // Destroy.
  for (const wchar_t* add :
       {L"add_MoveFocusRequested", L"add_GotFocus", L"add_LostFocus", L"add_AcceleratorKeyPressed"})
    EXPECT_EQ(CountCalls(engine::Calls(), add), 1) << add;
  ASSERT_EQ(Destroy(L"Pub"), 1);
  for (const wchar_t* remove :
       {L"remove_MoveFocusRequested", L"remove_GotFocus", L"remove_LostFocus", L"remove_AcceleratorKeyPressed"})
    EXPECT_EQ(CountCalls(engine::Calls(), remove), 1) << remove;
  // An event the engine still delivers reaches nothing.
  const size_t mark = Mark();
  // Fired after Destroy: with its handler removed, it must produce no host output.
  Engine().FireController(1, engineControllerGotFocus);
  DrainPostedMessages();
  EXPECT_TRUE(HostOutput(mark).empty());
}
