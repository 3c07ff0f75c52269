#pragma once
// Control surface of the engine double for printing and pictures (ICoreWebView2_7's PrintToPdf,
// ICoreWebView2_16's ShowPrintUI, CapturePreview and ICoreWebView2Environment6's print
// settings): cdecl exports beside those of engine_control.h, reached through EngineClient.
//
// What the double does: PrintToPdf writes a small file that begins with "%PDF-" at the path
// and completes with S_OK and TRUE; CapturePreview writes the bytes "engine double picture
// png" (or "... jpeg") into the caller's stream and completes with S_OK; before the first
// ContentLoading of its webview it completes with kEngineNothingToCapture instead. A second
// PrintToPdf while one runs completes with S_OK and FALSE, as the runtime documents. ShowPrintUI
// is recorded and shows nothing. Every call is recorded (engine_control.h) with its arguments:
// PrintToPdf as path|settings, the settings as "(null)" or
// "orientation=..;scale=..;width=..;height=..;margins=t,b,l,r;backgrounds=..;headerFooter=..".
#include <windows.h>
#include <cstdint>

// The completion error of CapturePreview before the first page started loading.
constexpr HRESULT kEngineNothingToCapture = HRESULT_FROM_WIN32(ERROR_INVALID_STATE);

extern "C" {

// Calls a test can make the double refuse at once (after recording them).
enum TEngineOutputCall {
  engineOutputPrintToPdf = 0,
  engineOutputCapturePreview = 1,
  engineOutputShowPrintUi = 2,
  engineOutputCreatePrintSettings = 3,
  engineOutputCallCount = 4
};

// Which later interfaces QueryInterface answers: ICoreWebView2_4 to _7 (PrintToPdf), _8 to _16
// (ShowPrintUI), ICoreWebView2Environment2 to 6 (CreatePrintSettings). All TRUE after a reset.
void __cdecl Engine_SetLaterInterfaces(BOOL webView7, BOOL webView16, BOOL environment6);
// Whether QueryInterface on the settings answers ICoreWebView2Settings3 and Settings4 (an older
// runtime lacks them; without Settings3 there is no Settings4 either). Both on after a reset.
void __cdecl Engine_SetSettingsInterfaces(BOOL settings3, BOOL settings4);
// The call returns hr at once (S_OK clears it); its handler is neither kept nor invoked.
void __cdecl Engine_FailOutputCall(int32_t call, HRESULT hr);
// Manual mode: PrintToPdf and CapturePreview completions wait until the test completes them
// (0 = oldest); a held PrintToPdf counts as running. Completing with a failure or FALSE writes
// no file and no picture. Automatic mode (the default) completes at once through the loop.
void __cdecl Engine_SetManualOutputs(BOOL manual);
int32_t __cdecl Engine_PendingOutputCount(void);
BOOL __cdecl Engine_CompleteOutput(int32_t index, HRESULT hr, BOOL isSuccessful);
// ShowPrintUI requests of webview n (-1 for an unknown webview) and the kind of request i.
int32_t __cdecl Engine_PrintDialogCount(int32_t webview);
int32_t __cdecl Engine_PrintDialogKind(int32_t webview, int32_t i);

}  // extern "C"
