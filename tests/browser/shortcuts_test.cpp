// Keys while the browser has the focus (AcceleratorKeyPressed on the engine double): the
// listed combinations are taken from the page and reach the host's variable and script through
// the host's delivery queue; Alt+F4 and the menu keys reach the publication window.
#include "host_output_fixture.h"
#include "publication_window.h"

using namespace browsertest;

namespace {
constexpr int32_t kKeyDown = 0, kKeyUp = 1, kSystemKeyDown = 2;

class Shortcuts : public HostOutputTest {
 protected:
  void ReadyInPublication() {
    FHost->Rectangles["Pub"] = FPublication.Rectangle();
    ASSERT_EQ(Create(L"Pub"), 1) << LastError();
    ASSERT_TRUE(WaitReady(1));
  }
  int32_t SetShortcuts(const std::wstring& keys) {
    return Exec("zkTamrelShortcuts", {L"Pub", keys, L" [Key] ", L"OnKey"});
  }
  // Presses a key with the modifiers held; the Handled flag the plug-in left.
  int32_t Press(std::initializer_list<int> held, uint32_t key, int32_t kind = kKeyDown, bool repeated = false) {
    HoldKeys(held);
    bool alt = false;
    for (int k : held) alt = alt || k == VK_MENU;
    Engine().FireKey(1, kind, key, alt, repeated);
    DrainPostedMessages();
    HoldKeys({});
    return Engine().LastHandled(1);
  }
  void TearDown() override {
    HoldKeys({});
    HostOutputTest::TearDown();
  }

  TPublicationWindow FPublication;
};

struct TKeyCase {
  const char* Label;
  std::vector<int> Held;
  uint32_t Key;
  int32_t Kind;
  std::string Taken;  // the combination the host receives; empty: left to the page
};
void PrintTo(const TKeyCase& c, std::ostream* os) { *os << c.Label; }
class ShortcutKey : public Shortcuts, public ::testing::WithParamInterface<TKeyCase> {};
}  // namespace

TEST_P(ShortcutKey, IsTakenFromThePageOnlyWhenListed) {
  const TKeyCase& c = GetParam();
  ReadyInPublication();
  ASSERT_EQ(SetShortcuts(L"ctrl+s; F5 , Escape,Ctrl+Shift+Delete"), 1) << LastError();
  const size_t mark = Mark();
  BYTE state[256] = {};
  for (int k : c.Held) state[k] = 0x80;
  SetKeyboardState(state);
  bool alt = false;
  for (int k : c.Held) alt = alt || k == VK_MENU;
  Engine().FireKey(1, c.Kind, c.Key, alt);
  DrainPostedMessages();
  HoldKeys({});
  if (c.Taken.empty()) {
    EXPECT_EQ(Engine().LastHandled(1), 0);
    EXPECT_TRUE(HostOutput(mark).empty());
  } else {
    EXPECT_EQ(Engine().LastHandled(1), 1);
    EXPECT_EQ(HostOutput(mark), (std::vector<std::string>{"set [Key]=" + c.Taken, "run OnKey"}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Browser, ShortcutKey,
    ::testing::Values(TKeyCase{"CtrlS", {VK_CONTROL}, 'S', kKeyDown, "Ctrl+S"},
                      TKeyCase{"F5", {}, VK_F5, kKeyDown, "F5"}, TKeyCase{"Escape", {}, VK_ESCAPE, kKeyDown, "Escape"},
                      TKeyCase{"CtrlShiftDelete", {VK_CONTROL, VK_SHIFT}, VK_DELETE, kKeyDown, "Ctrl+Shift+Delete"},
                      TKeyCase{"SAlone", {}, 'S', kKeyDown, ""},
                      TKeyCase{"CtrlShiftS", {VK_CONTROL, VK_SHIFT}, 'S', kKeyDown, ""},
                      TKeyCase{"CtrlP", {VK_CONTROL}, 'P', kKeyDown, ""},
                      TKeyCase{"CtrlSUp", {VK_CONTROL}, 'S', kKeyUp, ""},
                      TKeyCase{"ShiftF5", {VK_SHIFT}, VK_F5, kKeyDown, ""}),
    [](const ::testing::TestParamInfo<TKeyCase>& info) { return std::string(info.param.Label); });

TEST_F(Shortcuts, AHeldKeyIsTakenEachTimeAndHandedOnOnce) {
  ReadyInPublication();
  ASSERT_EQ(SetShortcuts(L"F5"), 1);
  const size_t mark = Mark();
  EXPECT_EQ(Press({}, VK_F5), 1);
  EXPECT_EQ(Press({}, VK_F5, kKeyDown, true), 1);
  EXPECT_EQ(FHost->SetsOf("[Key]"), std::vector<std::string>{"F5"});
  EXPECT_EQ(HostOutput(mark).size(), 2u);
}

TEST_F(Shortcuts, TheScriptRunsAfterTheEnginesHandlerReturned) {
  ReadyInPublication();
  ASSERT_EQ(SetShortcuts(L"Ctrl+S"), 1);
  int32_t handledSeenByScript = -2;
  FHost->OnRunScript = [&](const std::string&) { handledSeenByScript = Engine().LastHandled(1); };
  EXPECT_EQ(Press({VK_CONTROL}, 'S'), 1);
  // The engine had its answer before the script ran: the script was not nested in its handler.
  EXPECT_EQ(handledSeenByScript, 1);
}

TEST_F(Shortcuts, AltF4ClosesThePublicationUnlessListed) {
  ReadyInPublication();
  EXPECT_EQ(Press({VK_MENU}, VK_F4, kSystemKeyDown), 1);
  EXPECT_EQ(FPublication.SysCommands(), std::vector<WPARAM>{SC_CLOSE});
  // Held down, it repeats: kept from the page, the window is asked once.
  EXPECT_EQ(Press({VK_MENU}, VK_F4, kSystemKeyDown, true), 1);
  EXPECT_EQ(FPublication.SysCommands(), std::vector<WPARAM>{SC_CLOSE});
  ASSERT_EQ(SetShortcuts(L"Alt+F4"), 1);
  const size_t mark = Mark();
  EXPECT_EQ(Press({VK_MENU}, VK_F4, kSystemKeyDown), 1);
  EXPECT_EQ(FPublication.SysCommands().size(), 1u);
  EXPECT_EQ(HostOutput(mark), (std::vector<std::string>{"set [Key]=Alt+F4", "run OnKey"}));
}

TEST_F(Shortcuts, MenuKeysReachAWindowWithAMenu) {
  ReadyInPublication();
  EXPECT_EQ(Press({VK_MENU}, 'F', kSystemKeyDown), 0);
  EXPECT_EQ(Press({}, VK_F10, kSystemKeyDown), 0);
  EXPECT_TRUE(FPublication.SysCommands().empty());
  FPublication.AddMenu();
  EXPECT_EQ(Press({VK_MENU}, 'F', kSystemKeyDown), 1);
  EXPECT_EQ(Press({}, VK_F10, kSystemKeyDown), 1);
  EXPECT_EQ(FPublication.SysCommands(), (std::vector<WPARAM>{SC_KEYMENU, SC_KEYMENU}));
  EXPECT_EQ(FPublication.SysCommandParams(), (std::vector<LPARAM>{'f', 0}));
  // With Ctrl it is no menu key.
  EXPECT_EQ(Press({VK_CONTROL, VK_MENU}, 'F', kSystemKeyDown), 0);
}

TEST_F(Shortcuts, AnUnknownKeyIsRefusedAndKeepsTheEarlierList) {
  ReadyInPublication();
  ASSERT_EQ(SetShortcuts(L"Ctrl+Q"), 1);
  for (const wchar_t* bad : {L"Ctrl+Q, Hyper+X", L"Ctrl+", L"F25", L"Ctrl+Alt", L"SS"}) {
    EXPECT_EQ(SetShortcuts(bad), 0) << testhost::Ansi(bad);
    EXPECT_NE(LastError().find("Unknown key combination: \""), std::string::npos) << LastError();
  }
  EXPECT_EQ(LastError(), "Unknown key combination: \"SS\" (use e.g. Ctrl+S, Alt+F4, Shift+F5, Escape).");
  EXPECT_EQ(Press({VK_CONTROL}, 'Q'), 1);
  // An empty list takes nothing.
  ASSERT_EQ(SetShortcuts(L"  "), 1);
  EXPECT_EQ(Press({VK_CONTROL}, 'Q'), 0);
}

TEST_F(Shortcuts, KeysAndTabbingOutOfABrowserWhoseWindowIsGoneReachNothing) {
  ReadyInPublication();
  ASSERT_EQ(SetShortcuts(L"F5"), 1);
  DestroyWindow(FPublication.Rectangle());
  const size_t mark = Mark();
  EXPECT_EQ(Press({VK_MENU}, VK_F4, kSystemKeyDown), 0);
  Engine().FireMoveFocusRequested(1, 1);
  DrainPostedMessages();
  EXPECT_EQ(Engine().LastHandled(1), 0);
  EXPECT_TRUE(FPublication.SysCommands().empty());
  // A listed key is still kept from the page; with no window to deliver through, nothing reaches
  // the host and the log says so.
  EXPECT_EQ(Press({}, VK_F5), 1);
  EXPECT_TRUE(HostOutput(mark).empty());
  EXPECT_TRUE(LogHas("1 delivery to Rectangle \"Pub\" dropped: its browser window takes no messages."));
  EXPECT_EQ(Destroy(L"Pub"), 1);
}
