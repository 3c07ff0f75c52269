// Renders the editor dialog of every action to a BMP picture: loads the plug-in as the host
// does, calls nbEditAction with sample parameters and copies the dialog from the screen once
// it has been painted. Needs a real display (Wine's x11 driver); see scripts/editor-pictures.sh.
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>
#include "toolhost/test_env.h"
#include "host_strings.h"
#include "tool_host.h"

namespace {

// One picture to take: the action id, which also names the file, and the parameter texts in the
// order the action takes them.
struct TSample {
  int Id;
  std::vector<const char*> Params;
};

// Values an author might have entered, so that each picture shows a filled-in dialog.
const std::vector<TSample> kSamples = {
    {1, {"Rectangle1", "https://example.com/"}},
    {2, {"Rectangle1", "https://example.com/docs/index.html"}},
    {3, {"Rectangle1", "<h1>Hello</h1>\r\n<p>Shown inside the Rectangle.</p>"}},
    {4, {"Rectangle1", "document.title", "[Result]"}},
    {5, {"Rectangle1"}},
    {6, {"Rectangle1", "[Message]", "AlertBox \"Message\" \"[Message]\""}},
    {7, {"Rectangle1", "{\"command\":\"refresh\"}"}},
    {8, {"Rectangle1", "NavigationCompleted", "[EventData]", "SetVar \"[Loaded]\" \"true\""}},
    {9, {"Rectangle1", "TITLE", "[PageTitle]"}},
    {10, {"Rectangle1"}},
    {11, {"Rectangle1"}},
    {12, {"Rectangle1"}},
    {13, {"Rectangle1"}},
    {14, {"Rectangle1", "125"}},
    {15, {"Rectangle1", "[Zoom]"}},
    {16, {"Rectangle1", "REFRESH"}},
    {17, {"Rectangle1", "C:\\Publication\\page.html"}},
    {18, {"Rectangle1", "C:\\Publication\\webapp", "index.html"}},
    {19, {"Rectangle1", "[ConsoleLine]", "ListBoxAddItem \"Log\" \"0\" \"[ConsoleLine]\""}},
    {20, {"Rectangle1"}},
    {21, {"Rectangle1", "grid", "{\"layout\":\"fitColumns\",\"data\":[{\"name\":\"Ada\"}]}", "[GridResult]"}},
    {22, {"Rectangle1", "editor", "{\"theme\":\"snow\"}", "[EditorResult]"}},
    {23,
     {"Rectangle1", "chart", "{\"xAxis\":{\"type\":\"category\"},\"series\":[{\"type\":\"bar\"}]}", "[ChartResult]"}},
    {25, {"Rectangle1", "C:\\Publication\\webapp\\dist", "index.html", ""}},
    {26, {"Rectangle1", "C:\\Reports\\invoice.pdf", "paper=A4, margins=15, background", "[PdfResult]"}},
    {27, {"Rectangle1", "C:\\Reports\\dashboard.png", "[PictureResult]"}},
    {28, {"Rectangle1", "browser"}},
    {29, {"Rectangle1", "Ctrl+S, F5, Escape", "[Key]", "GoSub \"KeyPressed\""}},
    {30, {"Rectangle1", "on"}},
    {31, {"Rectangle1", "https://mine.example, *.mine.example"}},
    {32, {"Rectangle1", "devtools=off, contextmenu=off, shortcuts=off, dialogs=off"}},
    {33, {"Rectangle1", "https://mine.example, *.mine.example", "browser", "same"}},
    {34, {"Rectangle1", "notifications=allow, camera=ask, *=deny"}},
    {35, {"Rectangle1", "C:\\Data\\Downloads", "[Saved]", "GoSub \"Saved\""}},
    {36, {"Rectangle1", "total", "GoSub \"Total\"", "5000"}},
    {37, {"Rectangle1", "[HostCallId]", "{\"region\":\"North\",\"total\":4250}", "json"}},
    {38, {"Rectangle1", "fetch('data.json').then(r => r.json())", "[Data]", ""}},
};

// Shared between wmain and the timer callback through GCapture: Dialog stays null until found,
// Ticks counts timer ticks after that, and Saved records whether the picture was written.
struct TCapture {
  std::wstring File;
  HWND Dialog = nullptr;
  int Ticks = 0;
  bool Saved = false;
};
// Points at wmain's local capture only while host.Edit runs; the timer is killed before this is
// reset, so Tick never sees null.
TCapture* GCapture = nullptr;

// EnumThreadWindows callback: stores the first visible dialog-class window whose title starts with
// "tamrelDesk - " through `found` and returns FALSE to stop the enumeration; TRUE goes on to the
// next window.
BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
  wchar_t cls[64] = {}, text[256] = {};
  GetClassNameW(window, cls, 64);
  GetWindowTextW(window, text, 256);
  if (std::wstring(cls) == L"#32770" && std::wstring(text).rfind(L"tamrelDesk - ", 0) == 0 && IsWindowVisible(window)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

// Writes a 24-bit uncompressed BMP; the positive height makes the rows run bottom-up, the order
// GetDIBits fills them in.
bool SaveBitmap(HBITMAP bitmap, HDC dc, int width, int height, const std::wstring& file) {
  BITMAPINFOHEADER info = {};
  info.biSize = sizeof(info);
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  // Each row is padded to a multiple of 4 bytes, e.g. width 101 gives 303 bytes, rounded up to
  // 304.
  const DWORD stride = ((width * 3 + 3) / 4) * 4;
  std::vector<BYTE> pixels(stride * static_cast<DWORD>(height));
  if (!GetDIBits(dc, bitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS))
    return false;
  BITMAPFILEHEADER header = {};
  header.bfType = 0x4D42;
  // With 24 bits per pixel there is no colour table, so the pixels follow the two headers
  // directly.
  header.bfOffBits = sizeof(header) + sizeof(info);
  header.bfSize = header.bfOffBits + static_cast<DWORD>(pixels.size());
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
  bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
  bytes.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());
  return testhost::WriteFileBytes(file, bytes);
}

// Copies the dialog, frame and caption included, from the screen.
bool CaptureWindow(HWND window, const std::wstring& file) {
  // The window rectangle is in screen coordinates and includes the frame, so the copy taken from
  // the screen DC at r.left, r.top holds the whole dialog as it shows on screen.
  RECT r;
  GetWindowRect(window, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  // The bitmap is deselected before SaveBitmap because GetDIBits needs a bitmap that is not
  // selected into a device context.
  SelectObject(memory, old);
  const bool ok = SaveBitmap(bitmap, memory, width, height, file);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return ok;
}

// Runs every 30 ms inside the message loop that the modal editor runs on this thread. The first
// tick that finds the dialog only forces a full repaint. Ten ticks later (about 300 ms) it flushes
// GDI, copies the dialog and posts a Cancel click, so the dialog closes and host.Edit returns. A
// failed copy is retried on each later tick while the dialog lives.
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
  TCapture& c = *GCapture;
  if (!c.Dialog) {
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&c.Dialog));
    if (c.Dialog)
      RedrawWindow(c.Dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return;
  }
  // A few ticks let the X server show what Wine painted.
  if (++c.Ticks < 10) return;
  if (!c.Saved) {
    GdiFlush();
    c.Saved = CaptureWindow(c.Dialog, c.File);
    // Posted rather than sent, so the dialog closes after this callback returns.
    PostMessageW(c.Dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  }
}

}  // namespace

// Exit code 2 on a missing folder argument, 1 when any picture failed, 0 when all were captured.
int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: editor_pictures <output folder>\n");
    return 2;
  }
  std::wstring folder = argv[1];
  if (folder.back() != L'\\') folder += L'\\';
  testhost::TScopedLocalAppData appData;
  toolhost::TToolHost host(testhost::DefaultPluginPath());
  host.Start();
  int failures = 0;
  for (const TSample& sample : kSamples) {
    std::vector<char*> params;
    for (const char* p : sample.Params) params.push_back(hostsim::NewHostString(p));
    wchar_t name[32];
    // For example, sample 7 is written as action-07.bmp.
    swprintf(name, 32, L"action-%02d.bmp", sample.Id);
    TCapture capture;
    capture.File = folder + name;
    GCapture = &capture;
    // A thread timer with no window: Tick is dispatched by whatever message loop this thread runs,
    // including the editor's.
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, Tick);
    // The count passed is the parameter array's size less one, e.g. 1 for a sample with two
    // parameters.
    host.Edit(sample.Id, params.data(), static_cast<int32_t>(params.size()) - 1);
    KillTimer(nullptr, timer);
    GCapture = nullptr;
    // The host strings made above are freed only after Edit returns, so the plug-in can read them
    // throughout the dialog.
    for (char*& p : params) hostsim::FreeHostString(p);
    std::printf("action %2d: %s\n", sample.Id, capture.Saved ? "captured" : "FAILED");
    if (!capture.Saved) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
