// The browser follows the windows above it: hiding or showing the Rectangle or the publication
// window, minimising and restoring it, sets the controller's IsVisible; moving them tells the
// controller its place on the screen changed. Each at the window message that says so, in
// order, and nothing once the windows or the browser are gone.
#include <algorithm>
#include "browser_fixture.h"
#include "publication_window.h"

using namespace browsertest;

namespace {
class ParentWindows : public BrowserTest {
 protected:
  void ReadyInPublication() {
    FHost->Rectangles["Pub"] = FPublication.Rectangle();
    ASSERT_EQ(Create(L"Pub"), 1) << LastError();
    ASSERT_TRUE(WaitReady(1));
    FFrom = engine::CallCount();
  }
  // The visibility and position calls since the last look, as "put_IsVisible 0" or "Notify".
  std::vector<std::wstring> Told() {
    std::vector<std::wstring> out;
    const std::vector<TEngineCall> calls = engine::Calls();
    for (size_t i = static_cast<size_t>(FFrom); i < calls.size(); ++i) {
      if (calls[i].Name == L"put_IsVisible") out.push_back(L"put_IsVisible " + calls[i].Args);
      if (calls[i].Name == L"NotifyParentWindowPositionChanged") out.push_back(L"Notify");
    }
    FFrom = static_cast<int>(calls.size());
    return out;
  }
  void MoveBy(HWND window, int dx, int dy) {
    RECT r;
    GetWindowRect(window, &r);
    POINT p = {r.left, r.top};
    if (HWND parent = GetParent(window)) ScreenToClient(parent, &p);
    SetWindowPos(window, nullptr, p.x + dx, p.y + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  TPublicationWindow FPublication;
  int FFrom = 0;
};
using TSteps = std::vector<std::wstring>;
}  // namespace

TEST_F(ParentWindows, HidingAndShowingTheRectangleOrTheWindowSetsIsVisible) {
  ReadyInPublication();
  ShowWindow(FPublication.Rectangle(), SW_HIDE);
  EXPECT_EQ(Told(), TSteps{L"put_IsVisible 0"});
  EXPECT_FALSE(engine::IsVisible(1));
  ShowWindow(FPublication.Rectangle(), SW_SHOW);
  EXPECT_EQ(Told(), TSteps{L"put_IsVisible 1"});
  ShowWindow(FPublication.Window(), SW_HIDE);
  EXPECT_EQ(Told(), TSteps{L"put_IsVisible 0"});
  // Hidden twice over: showing one of the two leaves the browser hidden.
  ShowWindow(FPublication.Rectangle(), SW_HIDE);
  ShowWindow(FPublication.Window(), SW_SHOW);
  EXPECT_EQ(Told(), TSteps{});
  ShowWindow(FPublication.Rectangle(), SW_SHOW);
  EXPECT_EQ(Told(), TSteps{L"put_IsVisible 1"});
  EXPECT_TRUE(engine::IsVisible(1));
}

TEST_F(ParentWindows, MinimisingAndRestoringTheWindowSetsIsVisible) {
  ReadyInPublication();
  ShowWindow(FPublication.Window(), SW_MINIMIZE);
  TSteps told = Told();
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.front(), L"put_IsVisible 0");
  EXPECT_EQ(std::count(told.begin(), told.end(), L"put_IsVisible 0"), 1);
  ShowWindow(FPublication.Window(), SW_RESTORE);
  told = Told();
  EXPECT_EQ(std::count(told.begin(), told.end(), L"put_IsVisible 1"), 1);
  EXPECT_TRUE(engine::IsVisible(1));
}

TEST_F(ParentWindows, MovingTheWindowOrTheRectangleNotifiesThePositionOncePerMove) {
  ReadyInPublication();
  MoveBy(FPublication.Window(), 25, 10);
  EXPECT_EQ(Told(), TSteps{L"Notify"});
  MoveBy(FPublication.Rectangle(), 5, 5);
  EXPECT_EQ(Told(), TSteps{L"Notify"});
  // A resize that keeps the place, and a window of no concern, say nothing.
  SetWindowPos(FPublication.Window(), nullptr, 0, 0, 650, 450, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  MoveBy(FPublication.After(), 3, 3);
  EXPECT_EQ(Told(), TSteps{});
}

TEST_F(ParentWindows, AHostHiddenByItsOwnMessageStaysHiddenWhenTheWindowIsShown) {
  ReadyInPublication();
  EXPECT_EQ(SendMessageW(HostWindow(1), 0x4FA, 0, 1), 0);
  EXPECT_EQ(Told(), TSteps{L"put_IsVisible 0"});
  ShowWindow(FPublication.Window(), SW_HIDE);
  ShowWindow(FPublication.Window(), SW_SHOW);
  EXPECT_EQ(Told(), TSteps{});
  // Shown again while the window is hidden: the controller stays hidden until the window shows.
  ShowWindow(FPublication.Window(), SW_HIDE);
  EXPECT_EQ(SendMessageW(HostWindow(1), 0x4FA, 0, 2), 0);
  EXPECT_EQ(Told(), TSteps{L"put_IsVisible 0"});
  ShowWindow(FPublication.Window(), SW_SHOW);
  EXPECT_EQ(Told(), TSteps{L"put_IsVisible 1"});
}

TEST_F(ParentWindows, ABrowserCreatedInAHiddenWindowFollowsItsNextShowAndHide) {
  ShowWindow(FPublication.Window(), SW_HIDE);
  FHost->Rectangles["Pub"] = FPublication.Rectangle();
  ASSERT_EQ(Create(L"Pub"), 1);
  ASSERT_TRUE(WaitReady(1));
  // The creation sees nothing of the window above; its next show or hide counts.
  ShowWindow(FPublication.Window(), SW_SHOW);
  FFrom = engine::CallCount();
  ShowWindow(FPublication.Window(), SW_HIDE);
  EXPECT_EQ(Told(), TSteps{L"put_IsVisible 0"});
}

TEST_F(ParentWindows, NothingReachesABrowserWhoseWindowsAreGone) {
  ReadyInPublication();
  // The Rectangle goes, and the browser's window with it; the host stays registered.
  DestroyWindow(FPublication.Rectangle());
  // Hidden as it goes: the last the browser hears.
  EXPECT_EQ(Told(), TSteps{L"put_IsVisible 0"});
  MoveBy(FPublication.Window(), 10, 10);
  ShowWindow(FPublication.Window(), SW_HIDE);
  EXPECT_EQ(Told(), TSteps{});
  EXPECT_EQ(Destroy(L"Pub"), 1);
}

TEST_F(ParentWindows, NothingReachesADestroyedBrowserWhenItsWindowMoves) {
  ReadyInPublication();
  ASSERT_EQ(Destroy(L"Pub"), 1);
  FFrom = engine::CallCount();
  MoveBy(FPublication.Window(), 10, 10);
  ShowWindow(FPublication.Window(), SW_HIDE);
  SetFocus(FPublication.Rectangle());
  EXPECT_EQ(Told(), TSteps{});
  EXPECT_EQ(CountCalls(engine::Calls(), L"MoveFocus"), 0);
}

TEST_F(ParentWindows, TheWholeWindowDestroyedBeforeTheHostLeavesNothingBehind) {
  ReadyInPublication();
  DestroyWindow(FPublication.Window());
  EXPECT_EQ(Told(), TSteps{L"put_IsVisible 0"});
  EXPECT_EQ(Destroy(L"Pub"), 1);
  EXPECT_EQ(Told(), TSteps{});
}

TEST_F(ParentWindows, TwoBrowsersInOneWindowAreEachTold) {
  HWND second = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 420, 30, 200, 200, FPublication.Window(),
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  FHost->Rectangles["Pub"] = FPublication.Rectangle();
  FHost->Rectangles["Second"] = second;
  ASSERT_EQ(Create(L"Pub"), 1);
  ASSERT_TRUE(WaitReady(1));
  ASSERT_EQ(Create(L"Second"), 1);
  ASSERT_TRUE(WaitReady(2));
  const int mark = engine::CallCount();
  MoveBy(FPublication.Window(), 7, 7);
  int notified[3] = {0, 0, 0};
  const std::vector<TEngineCall> calls = engine::Calls();
  for (size_t i = static_cast<size_t>(mark); i < calls.size(); ++i)
    if (calls[i].Name == L"NotifyParentWindowPositionChanged" && calls[i].Webview <= 2) ++notified[calls[i].Webview];
  EXPECT_EQ(notified[1], 1);
  EXPECT_EQ(notified[2], 1);
  // The first browser gone, the second still hears its window.
  ASSERT_EQ(Destroy(L"Pub"), 1);
  FFrom = engine::CallCount();
  MoveBy(FPublication.Window(), 7, 7);
  EXPECT_EQ(Told(), TSteps{L"Notify"});
  EXPECT_EQ(engine::CallsOf(2).back().Name, L"NotifyParentWindowPositionChanged");
}
