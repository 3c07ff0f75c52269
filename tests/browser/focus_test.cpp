// Keyboard focus between the publication window and the page: the focus arriving at the
// Rectangle (or the browser's own window) goes into the WebView, with NEXT or PREVIOUS when it
// came by Tab or Shift+Tab; tabbing out of the page goes on along the window's Tab order.
#include "host_output_fixture.h"
#include "publication_window.h"

using namespace browsertest;

namespace {
class Focus : public HostOutputTest {
 protected:
  // The publication window's Rectangle gets its browser (webview 1).
  void ReadyInPublication() {
    host->rectangles["Pub"] = publication.Rectangle();
    ASSERT_EQ(Create(L"Pub"), 1) << LastError();
    ASSERT_TRUE(WaitReady(1));
  }
  // Arguments of the MoveFocus calls made since `from` (an index into the engine's calls).
  std::vector<std::wstring> MoveFocusSince(int from) const {
    std::vector<std::wstring> out;
    const std::vector<TEngineCall> calls = engine::Calls();
    for (size_t i = static_cast<size_t>(from); i < calls.size(); ++i)
      if (calls[i].Name == L"MoveFocus") out.push_back(calls[i].Args);
    return out;
  }
  void TearDown() override {
    HoldKeys({});
    HostOutputTest::TearDown();
  }

  PublicationWindow publication;
};

struct EntryCase {
  const char* label;
  std::vector<int> held;  // keys held while the focus arrives
  std::wstring reason;    // COREWEBVIEW2_MOVE_FOCUS_REASON
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.label; }
class FocusEntry : public Focus, public ::testing::WithParamInterface<EntryCase> {};
}  // namespace

TEST_P(FocusEntry, TheRectangleReceivingTheFocusGivesItToTheBrowser) {
  const EntryCase& c = GetParam();
  ReadyInPublication();
  SetFocus(publication.Before());
  const int from = engine::CallCount();
  BYTE state[256] = {};
  for (int key : c.held) state[key] = 0x80;
  SetKeyboardState(state);
  SetFocus(publication.Rectangle());
  HoldKeys({});
  EXPECT_EQ(MoveFocusSince(from), std::vector<std::wstring>{c.reason});
  // Focus elsewhere asks nothing of the browser.
  const int later = engine::CallCount();
  SetFocus(publication.After());
  EXPECT_TRUE(MoveFocusSince(later).empty());
}

INSTANTIATE_TEST_SUITE_P(Browser, FocusEntry,
                         ::testing::Values(EntryCase{"Click", {}, L"0"}, EntryCase{"Tab", {VK_TAB}, L"1"},
                                           EntryCase{"ShiftTab", {VK_SHIFT, VK_TAB}, L"2"},
                                           EntryCase{"ShiftAlone", {VK_SHIFT}, L"0"}),
                         [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.label); });

TEST_F(Focus, TheBrowsersOwnWindowReceivingTheFocusGivesItToTheBrowser) {
  ReadyInPublication();
  const int from = engine::CallCount();
  SetFocus(HostWindow(1));
  EXPECT_EQ(MoveFocusSince(from), std::vector<std::wstring>{L"0"});
}

TEST_F(Focus, NothingIsAskedOfABrowserThatIsNotCreatedYet) {
  engine::FailStep(ENGINE_STEP_CREATE_CONTROLLER_CALL, E_FAIL);
  host->rectangles["Pub"] = publication.Rectangle();
  ASSERT_EQ(Create(L"Pub"), 1);
  DrainPostedMessages();
  SetFocus(publication.Rectangle());
  EXPECT_EQ(CountCalls(engine::Calls(), L"MoveFocus"), 0);
}

struct TTabOutCase {
  const char* label;
  int32_t reason;
  bool toAfter;  // else to Before
};
void PrintTo(const TTabOutCase& c, std::ostream* os) { *os << c.label; }
class TabOut : public Focus, public ::testing::WithParamInterface<TTabOutCase> {};

TEST_P(TabOut, MovesToTheHostsNeighbouringControlAndIsHandled) {
  const TTabOutCase& c = GetParam();
  ReadyInPublication();
  SetFocus(HostWindow(1));
  Engine().FireMoveFocusRequested(1, c.reason);
  DrainPostedMessages();
  EXPECT_EQ(GetFocus(), c.toAfter ? publication.After() : publication.Before());
  EXPECT_EQ(Engine().LastHandled(1), 1);
}

INSTANTIATE_TEST_SUITE_P(Browser, TabOut,
                         ::testing::Values(TTabOutCase{"Next", 1, true}, TTabOutCase{"Previous", 2, false}),
                         [](const ::testing::TestParamInfo<TTabOutCase>& info) {
                           return std::string(info.param.label);
                         });

TEST_F(Focus, TabbingOutWithoutAnotherTabStopLeavesTheFocusInThePage) {
  for (HWND control : {publication.Before(), publication.After()})
    SetWindowLongPtrW(control, GWL_STYLE, GetWindowLongPtrW(control, GWL_STYLE) & ~WS_TABSTOP);
  ReadyInPublication();
  SetFocus(HostWindow(1));
  Engine().FireMoveFocusRequested(1, 1);
  DrainPostedMessages();
  EXPECT_EQ(GetFocus(), HostWindow(1));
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
  Engine().FireController(1, ENGINE_CONTROLLER_GOT_FOCUS);
  Engine().FireController(1, ENGINE_CONTROLLER_LOST_FOCUS);
  DrainPostedMessages();
  EXPECT_EQ(HostOutput(mark),
            (std::vector<std::string>{"set [WebEventName]=GotFocus", "set [WebEventData]=", "set [Ev]=", "run OnGot",
                                      "set [WebEventName]=LostFocus", "set [WebEventData]=", "set [Ev]="}));
}

TEST_F(Focus, TheControllersHandlersGoWithTheBrowser) {
  ReadyInPublication();
  for (const wchar_t* add :
       {L"add_MoveFocusRequested", L"add_GotFocus", L"add_LostFocus", L"add_AcceleratorKeyPressed"})
    EXPECT_EQ(CountCalls(engine::Calls(), add), 1) << add;
  ASSERT_EQ(Destroy(L"Pub"), 1);
  for (const wchar_t* remove :
       {L"remove_MoveFocusRequested", L"remove_GotFocus", L"remove_LostFocus", L"remove_AcceleratorKeyPressed"})
    EXPECT_EQ(CountCalls(engine::Calls(), remove), 1) << remove;
  // An event the engine still delivers reaches nothing.
  const size_t mark = Mark();
  Engine().FireController(1, ENGINE_CONTROLLER_GOT_FOCUS);
  DrainPostedMessages();
  EXPECT_TRUE(HostOutput(mark).empty());
}
