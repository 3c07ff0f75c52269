// The dialog as a window: its owner, where it opens, its frame and its font.
#include <gtest/gtest.h>
#include <cwchar>
#include "editor_driver.h"
#include "toolhost/test_env.h"

using namespace editortest;

namespace {

class EditorWindow : public ::testing::Test {
 protected:
  void SetUp() override { FHost.Start(); }
  testhost::TScopedLocalAppData FAppData;
  testhost::TTestHost FHost;
};

// Values read from a live dialog; OwnerEnabled defaults to true so that an unowned dialog never
// reads a null owner.
struct TPlacement {
  HWND Owner = nullptr;
  RECT Window = {};
  bool OwnerEnabled = true;
  LONG Style = 0;
};

// Opens editor `id` with a two-entry parameter array and reads everything while the modal loop is
// still running, so OwnerEnabled shows the owner's state during the dialog; the posted Escape then
// ends it.
TPlacement OpenAndRead(testhost::TTestHost& host, int id) {
  TParamArray params(host, {"Rect1", ""});
  TPlacement seen;
  EditWithDialog(host, id, params.Data(), params.High(), [&](HWND dialog) {
    seen.Owner = GetWindow(dialog, GW_OWNER);
    GetWindowRect(dialog, &seen.Window);
    seen.OwnerEnabled = seen.Owner ? IsWindowEnabled(seen.Owner) != FALSE : true;
    seen.Style = GetWindowLongW(dialog, GWL_STYLE);
    PressKey(dialog, VK_ESCAPE);
  });
  return seen;
}

TEST_F(EditorWindow, OpensOwnedByAndCentredOnTheActiveWindow) {
  // Odd sizes on both sides show the truncating division.
  testhost::TRectangleWindow author(901, 777);
  // Moves the window to screen (37, 23) and keeps its size; SWP_NOSIZE makes the zero width and
  // height ignored.
  SetWindowPos(author.Hwnd(), nullptr, 37, 23, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(author.Hwnd(), SW_SHOW);
  SetActiveWindow(author.Hwnd());
  ASSERT_EQ(GetActiveWindow(), author.Hwnd()) << "the test needs an active window";
  RECT area;
  GetWindowRect(author.Hwnd(), &area);

  for (int id : {5, 3, 23}) {
    SCOPED_TRACE(id);
    const TPlacement seen = OpenAndRead(FHost, id);
    EXPECT_EQ(seen.Owner, author.Hwnd());
    EXPECT_FALSE(seen.OwnerEnabled) << "the window behind a modal dialog takes no input";
    const int width = seen.Window.right - seen.Window.left, height = seen.Window.bottom - seen.Window.top;
    // Centring uses truncating integer division: if the area were 901 wide and the dialog 400
    // wide, left = area.left + 501 / 2 = area.left + 250.
    EXPECT_EQ(seen.Window.left, area.left + ((area.right - area.left) - width) / 2);
    EXPECT_EQ(seen.Window.top, area.top + ((area.bottom - area.top) - height) / 2);
    // OpenAndRead has returned, so the dialog is gone and its owner must take input again.
    EXPECT_TRUE(IsWindowEnabled(author.Hwnd())) << "enabled again once the dialog is gone";
  }
}

TEST_F(EditorWindow, OpensCentredOnTheScreenWithoutAnActiveWindow) {
  // With no active window the dialog gets no owner, so it is centred on the primary screen rather
  // than on a window.
  SetActiveWindow(nullptr);
  ASSERT_EQ(GetActiveWindow(), nullptr);
  const TPlacement seen = OpenAndRead(FHost, 2);
  EXPECT_EQ(seen.Owner, nullptr);
  const int width = seen.Window.right - seen.Window.left, height = seen.Window.bottom - seen.Window.top;
  // SM_CXSCREEN and SM_CYSCREEN give the primary screen's size; the same truncating division
  // applies, with no offset.
  EXPECT_EQ(seen.Window.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
  EXPECT_EQ(seen.Window.top, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
}

TEST_F(EditorWindow, HasADialogFrameWithTheSystemMenuOnly) {
  const TPlacement seen = OpenAndRead(FHost, 1);
  EXPECT_TRUE(seen.Style & WS_CAPTION);
  EXPECT_TRUE(seen.Style & WS_SYSMENU);
  EXPECT_FALSE(seen.Style & WS_THICKFRAME) << "not resizable";
  EXPECT_FALSE(seen.Style & WS_MINIMIZEBOX);
  EXPECT_FALSE(seen.Style & WS_MAXIMIZEBOX);
}

// Font enumeration callback: any match sets the flag, and returning 0 stops the enumeration after
// the first face.
int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

// Every control uses "Segoe UI" 9 pt when the system has that face, else the system's
// message font face at 9 pt.
TEST_F(EditorWindow, ControlsUseSegoeUiNinePointOrTheMessageFace) {
  HDC screen = GetDC(nullptr);
  LOGFONTW query = {};
  query.lfCharSet = DEFAULT_CHARSET;
  wcscpy(query.lfFaceName, L"Segoe UI");
  bool installed = false;
  EnumFontFamiliesExW(screen, &query, NoteFace, reinterpret_cast<LPARAM>(&installed), 0);
  // Converts 9 points to a logical height; the negative sign asks for character height. At 96 dpi
  // MulDiv(9, 96, 72) = 12, so the height is -12; at 120 dpi it is -15.
  const int height = -MulDiv(9, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  const std::wstring face = installed ? L"Segoe UI" : metrics.lfMessageFont.lfFaceName;

  TParamArray params(FHost, {"R", "", ""});
  std::vector<std::wstring> faces;
  std::vector<LONG> heights;
  EditWithDialog(FHost, 9, params.Data(), params.High(), [&](HWND dialog) {
    for (const TControl& c : Children(dialog)) {
      LOGFONTW font = {};
      // A control with no font returns a null handle, GetObjectW then fills nothing, and the
      // zeroed face and height fail the comparison below.
      HFONT handle = reinterpret_cast<HFONT>(SendMessageW(c.Hwnd, WM_GETFONT, 0, 0));
      GetObjectW(handle, sizeof(font), &font);
      faces.push_back(font.lfFaceName);
      heights.push_back(font.lfHeight);
    }
    PressKey(dialog, VK_ESCAPE);
  });
  ASSERT_EQ(faces.size(), 9u) << "3 labels, 3 inputs, the picker, OK and Cancel";
  for (size_t i = 0; i < faces.size(); ++i) {
    EXPECT_EQ(faces[i], face) << i;
    EXPECT_EQ(heights[i], height) << i;
  }
}

}  // namespace
