// WM_HOSTCONTROL (0x4FA) sent to a host's window from outside the plug-in.
#include "browser_fixture.h"

using namespace browsertest;

namespace {
// Message number sent to the host window from outside the plug-in.
const UINT kHostControl = 0x4FA;

struct TVisibilityCase {
  const char* Label;
  std::vector<LPARAM> Messages;
  bool WindowVisible;
  bool ControllerVisible;
};

class HostControl : public BrowserTest, public ::testing::WithParamInterface<TVisibilityCase> {};
}  // namespace

TEST_P(HostControl, ChangesVisibilityOfWindowAndControllerTogether) {
  const TVisibilityCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  HWND window = HostWindow(1);
  ASSERT_TRUE(ShownStyle(window));

  // Every message must return 0, whatever its LPARAM. In the cases, 1 and 3 hide, 2 shows, and 0,
  // 5 and -1 change nothing.
  for (LPARAM l : c.Messages) EXPECT_EQ(SendMessageW(window, kHostControl, 77, l), 0) << l;
  EXPECT_EQ(ShownStyle(window), c.WindowVisible);
  EXPECT_EQ(engine::IsVisible(1), c.ControllerVisible);
  // The visibility messages leave the window's size unchanged.
  EXPECT_EQ(ClientBounds(window), L"0,0,400,300");
}

INSTANTIATE_TEST_SUITE_P(Browser, HostControl,
                         ::testing::Values(TVisibilityCase{"One", {1}, false, false},
                                           TVisibilityCase{"Three", {3}, false, false},
                                           TVisibilityCase{"OneThenTwo", {1, 2}, true, true},
                                           TVisibilityCase{"ThreeThenTwo", {3, 2}, true, true},
                                           TVisibilityCase{"ZeroAndFive", {0, 5, -1}, true, true},
                                           TVisibilityCase{"HiddenStaysHiddenOnZeroAndFive", {1, 0, 5}, false, false}),
                         [](const ::testing::TestParamInfo<TVisibilityCase>& info) {
                           return std::string(info.param.Label);
                         });

TEST_F(BrowserTest, RefitFollowsTheRectangleWithoutShowingAHiddenHost) {
  HWND rect = AddRectangle("Rect1", 400, 300);
  ASSERT_EQ(Create(L"Rect1"), 1);
  ASSERT_TRUE(WaitReady(1));
  HWND window = HostWindow(1);

  // The host does not follow the Rectangle by itself.
  RECT frame = {0, 0, 500, 200};
  // Turns the wanted 500x200 client area into the outer size for the Rectangle's style, so its
  // client bounds become exactly 0,0,500,200.
  AdjustWindowRect(&frame, GetWindowLongW(rect, GWL_STYLE), FALSE);
  SetWindowPos(rect, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
  ASSERT_EQ(ClientBounds(rect), L"0,0,500,200");
  EXPECT_EQ(ClientBounds(window), L"0,0,400,300");

  // LPARAM 1 hides, then 4 refits. The size follows the Rectangle while the host stays hidden.
  EXPECT_EQ(SendMessageW(window, kHostControl, 0, 1), 0);
  EXPECT_EQ(SendMessageW(window, kHostControl, 0, 4), 0);
  EXPECT_EQ(ClientBounds(window), L"0,0,500,200");
  EXPECT_EQ(engine::Bounds(1), L"0,0,500,200");
  EXPECT_FALSE(ShownStyle(window));
  EXPECT_FALSE(engine::IsVisible(1));

  // Showing keeps the refitted size.
  EXPECT_EQ(SendMessageW(window, kHostControl, 0, 2), 0);
  EXPECT_TRUE(ShownStyle(window));
  EXPECT_EQ(ClientBounds(window), L"0,0,500,200");
}

TEST_F(BrowserTest, HostControlWorksBeforeTheBrowserIsReady) {
  // A 0x0 Rectangle, so the 250x150 below can only come from the refit.
  HWND rect = AddRectangle("Rect1", 0, 0);
  ASSERT_EQ(Create(L"Rect1"), 1);
  // Before readiness, the host window is reached as the Rectangle's first child.
  HWND window = GetWindow(rect, GW_CHILD);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(SendMessageW(window, kHostControl, 0, 3), 0);
  EXPECT_FALSE(ShownStyle(window));

  RECT frame = {0, 0, 250, 150};
  AdjustWindowRect(&frame, GetWindowLongW(rect, GWL_STYLE), FALSE);
  SetWindowPos(rect, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(SendMessageW(window, kHostControl, 0, 4), 0);
  EXPECT_EQ(ClientBounds(window), L"0,0,250,150");

  // Once ready, the controller takes over the window's size and its hidden state.
  ASSERT_TRUE(WaitReady(1));
  // Once ready, the controller starts with the refitted bounds and the hidden state set before
  // readiness.
  EXPECT_EQ(engine::Bounds(1), L"0,0,250,150");
  EXPECT_FALSE(engine::IsVisible(1));
  EXPECT_EQ(SendMessageW(window, kHostControl, 0, 2), 0);
  EXPECT_TRUE(ShownStyle(window));
  EXPECT_TRUE(engine::IsVisible(1));
}
