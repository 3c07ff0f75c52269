/*
 * Builds the real windows for a publication: a top-level frame whose client area has the
 * publication's width and height, and one child window per Rectangle at its given position. Both
 * classes use the default window procedure, so no messages are handled here. Rectangle looks a
 * name up in the publication and returns the child at the same index, which relies on FRectangles
 * being filled in the publication's order.
 */
#include "publication_window.h"
#include "text.h"

namespace runner {
namespace {
const wchar_t kWindowClass[] = L"TamrelRunnerPublication";
const wchar_t kRectangleClass[] = L"TamrelRunnerRectangle";

// Registers both classes on the first call only; the Rectangle class reuses the same structure but
// adds CS_HREDRAW and CS_VREDRAW.
void RegisterClasses() {
  static bool done = false;
  if (done) return;
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kWindowClass;
  RegisterClassW(&wc);
  wc.lpszClassName = kRectangleClass;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  RegisterClassW(&wc);
  done = true;
}
}  // namespace

TPublicationWindow::TPublicationWindow(const TPublication& publication) : FPublication(publication) {
  RegisterClasses();
  RECT frame{0, 0, publication.Width, publication.Height};
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  // AdjustWindowRect grows the rectangle by caption and border for this style, so Window "x" 1000
  // 700 gives a 1000x700 client area.
  AdjustWindowRect(&frame, style, FALSE);
  FWindow = CreateWindowExW(0, kWindowClass, WideFromUtf8(publication.Title).c_str(), style, CW_USEDEFAULT,
                            CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  // Without a frame no Rectangles are made, and Ok() reports false.
  if (!FWindow) return;
  for (const auto& r : publication.Rectangles)
    FRectangles.push_back(CreateWindowExW(0, kRectangleClass, WideFromUtf8(r.Name).c_str(),
                                          WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, r.Left, r.Top, r.Width, r.Height,
                                          FWindow, nullptr, GetModuleHandleW(nullptr), nullptr));
  // Shown without taking activation.
  ShowWindow(FWindow, SW_SHOWNOACTIVATE);
}

TPublicationWindow::~TPublicationWindow() {
  if (FWindow) DestroyWindow(FWindow);  // destroys the Rectangles with it
}

HWND TPublicationWindow::Rectangle(const std::string& name) const {
  for (size_t i = 0; i < FPublication.Rectangles.size(); ++i)
    if (UpperAscii(FPublication.Rectangles[i].Name) == UpperAscii(name)) return FRectangles[i];
  return nullptr;
}

}  // namespace runner
