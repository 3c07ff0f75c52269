#pragma once
// Controls of the Chromium engine (its WebView2Loader.dll), for tests and for programs that
// show publications: besides the loader's two exports, these cdecl functions. Call them on
// the thread that created the browsers.
#include <windows.h>
#include <cstdint>

extern "C" {

// COM objects of the engine still referenced by anyone.
int32_t __cdecl ChromiumEngine_LiveObjects(void);
// Pages (controllers not yet closed) and browser processes still running.
int32_t __cdecl ChromiumEngine_PageCount(void);
int32_t __cdecl ChromiumEngine_BrowserCount(void);
// Writes a PNG picture of the page whose controller's parent window is `window` or lies
// inside it. S_OK, or the failure (no such page: HRESULT_FROM_WIN32(ERROR_NOT_FOUND)).
HRESULT __cdecl ChromiumEngine_CapturePng(HWND window, const wchar_t* path);
// The print dialog requests (ShowPrintUI) of that page: a headless browser shows no dialog, it
// only records them. Returns how many were made (-1: no such page) and copies up to cap of
// their kinds (0 browser, 1 system) into kinds.
int32_t __cdecl ChromiumEngine_PrintDialogRequests(HWND window, int32_t* kinds, int32_t cap);
// Writes a PDF of that page with WebView2's default print settings, at once: the engine's own
// call, without the plug-in (the benchmark compares the two). S_OK or the failure, as above.
HRESULT __cdecl ChromiumEngine_PrintPdf(HWND window, const wchar_t* path);

// The popups the engine opened for the page of `window`: new windows (window.open, a link with
// target=_blank) that no NewWindowRequested handler handled. Returns how many (-1: no such page)
// and copies their URLs, each followed by a line feed, into urls (cap characters incl. NUL).
int32_t __cdecl ChromiumEngine_Popups(HWND window, wchar_t* urls, int32_t cap);

// Modifiers held with a key of ChromiumEngine_PressKey.
enum { chromiumKeyCtrl = 1, chromiumKeyAlt = 2, chromiumKeyShift = 4 };
// Presses and releases a key in the page whose controller's parent is `window` or lies inside
// it, as WebView2 hands keys on (key_input.cpp): S_OK when the page got it, S_FALSE when the
// controller's AcceleratorKeyPressed handled it, HRESULT_FROM_WIN32(ERROR_NOT_FOUND) for no page.
HRESULT __cdecl ChromiumEngine_PressKey(HWND window, UINT virtualKey, UINT modifiers);

}  // extern "C"
