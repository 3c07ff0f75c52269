/*
 * Exposes the Chromium core's page counts, captures and print records to callers through cdecl
 * functions. Each one forwards to the single TChromiumCore instance, the live-object counter or
 * TBrowserProcess. The calls that return an HRESULT or a request count turn any C++ exception into
 * E_FAIL or -1, so no exception crosses the C boundary.
 */
#include "chromium_control.h"

#include "browser_process.h"
#include "chromium_core.h"
#include "live_objects.h"

extern "C" {

int32_t __cdecl ChromiumEngine_LiveObjects(void) { return engine::LiveObjectCount(); }

int32_t __cdecl ChromiumEngine_PageCount(void) { return chromium::TChromiumCore::Instance().PageCount(); }

int32_t __cdecl ChromiumEngine_BrowserCount(void) { return chromium::TBrowserProcess::Running(); }

HRESULT __cdecl ChromiumEngine_CapturePng(HWND window, const wchar_t* path) {
  if (!path) return E_POINTER;
  try {
    return chromium::TChromiumCore::Instance().CapturePng(window, path);
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT __cdecl ChromiumEngine_PrintPdf(HWND window, const wchar_t* path) {
  if (!path) return E_POINTER;
  try {
    return chromium::TChromiumCore::Instance().PrintPdfNow(window, path);
  } catch (...) {
    return E_FAIL;
  }
}

int32_t __cdecl ChromiumEngine_PrintDialogRequests(HWND window, int32_t* kinds, int32_t cap) {
  try {
    std::vector<int32_t> made;
    if (!chromium::TChromiumCore::Instance().PrintDialogRequests(window, made)) return -1;
    // Copies at most cap kinds, and none when kinds is null, but always returns the full count so
    // the caller can size a buffer. With three requests and cap 1, one kind is written and 3 is
    // returned.
    for (int32_t i = 0; kinds && i < cap && i < static_cast<int32_t>(made.size()); ++i) kinds[i] = made[i];
    return static_cast<int32_t>(made.size());
  } catch (...) {
    return -1;
  }
}

}  // extern "C"
