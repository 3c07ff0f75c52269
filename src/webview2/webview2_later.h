/*
 * Lets the plug-in print, save to PDF and read favicons through interfaces newer than the base
 * ones. Each later interface extends the one before it, so a single pointer from QueryInterface
 * reaches every slot up to its own. The print flow runs like this.
 * ICoreWebView2Environment6::CreatePrintSettings makes a settings object, and the put_ setters on
 * it configure the job. That object and a handler the plug-in implements are passed to PrintToPdf
 * or Print, and the runtime later calls the handler's Invoke with the outcome. Parameters the
 * plug-in never uses are typed IUnknown*, int32_t or POINT so that only their size, which fixes
 * the calling frame, matters.
 */
#pragma once
// The later WebView2 interfaces that printing and pictures reach, declared by hand slot by slot
// as in webview2.h: ICoreWebView2_4 to ICoreWebView2_16 (PrintToPdf at slot 80, ShowPrintUI at
// 114), ICoreWebView2Environment2 to 6 (CreatePrintSettings at slot 14), the print settings and
// the completion handlers. A later interface derives from the one before it, so every slot
// before the one called is declared, with parameters of the right size. Each is reached with
// QueryInterface; a runtime without it answers E_NOINTERFACE.
#include "webview2/webview2.h"

#include "webview2/webview2_declare.h"

// Values written by put_Orientation and read by get_Orientation: 0 is portrait and 1 is landscape.
typedef int32_t COREWEBVIEW2_PRINT_ORIENTATION;
constexpr COREWEBVIEW2_PRINT_ORIENTATION COREWEBVIEW2_PRINT_ORIENTATION_PORTRAIT = 0;
constexpr COREWEBVIEW2_PRINT_ORIENTATION COREWEBVIEW2_PRINT_ORIENTATION_LANDSCAPE = 1;
// Argument to ShowPrintUI: 0 chooses the browser's own print dialog and 1 the operating system's.
typedef int32_t COREWEBVIEW2_PRINT_DIALOG_KIND;
constexpr COREWEBVIEW2_PRINT_DIALOG_KIND COREWEBVIEW2_PRINT_DIALOG_KIND_BROWSER = 0;
constexpr COREWEBVIEW2_PRINT_DIALOG_KIND COREWEBVIEW2_PRINT_DIALOG_KIND_SYSTEM = 1;
// Only the width is fixed; the print completion handler receives it as a raw number, with no named
// values declared here.
typedef int32_t COREWEBVIEW2_PRINT_STATUS;
// The image-format type itself comes from webview2.h; only its PNG and JPEG values are added here.
constexpr COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT_PNG = 0;
constexpr COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT_JPEG = 1;

struct ICoreWebView2PrintSettings;
struct ICoreWebView2PrintToPdfCompletedHandler;
struct ICoreWebView2PrintCompletedHandler;

// ---- completion handlers (implemented by the plug-in) ------------------------------------------

struct ICoreWebView2PrintToPdfCompletedHandler : public IUnknown {
  // The runtime calls Invoke once the PDF job ends, passing an HRESULT for the call and a BOOL for
  // whether the file was written.
  TAMREL_WV2_IID(0xccf1ef04, 0xfd8e, 0x4d5f, 0xb2, 0xde, 0x09, 0x83, 0xe4, 0x1b, 0x8c, 0x36)
  TAMREL_WV2_METHOD(Invoke, HRESULT errorCode, BOOL result);  // 3
};

// Invoke carries only an HRESULT, with no result value alongside it.
struct ICoreWebView2CapturePreviewCompletedHandler : public IUnknown {
  TAMREL_WV2_IID(0x697e05e9, 0x3d8f, 0x45fa, 0x96, 0xf4, 0x8f, 0xfe, 0x1e, 0xde, 0xda, 0xf5)
  TAMREL_WV2_METHOD(Invoke, HRESULT errorCode);  // 3
};

// Invoke pairs the HRESULT with a print status held as a raw 32-bit integer.
struct ICoreWebView2PrintCompletedHandler : public IUnknown {
  TAMREL_WV2_IID(0x8fd80075, 0xed08, 0x42db, 0x85, 0x70, 0xf5, 0xd1, 0x49, 0x77, 0x46, 0x1e)
  TAMREL_WV2_METHOD(Invoke, HRESULT errorCode, COREWEBVIEW2_PRINT_STATUS result);  // 3
};

// ---- called by the plug-in ---------------------------------------------------------------------

struct ICoreWebView2PrintSettings : public IUnknown {
  // Getter and setter pairs alternate, getter first, so each property takes two consecutive slots
  // from 3 to 28. Skipping a pair would shift every later slot and send calls to the wrong method.
  TAMREL_WV2_IID(0x377f3721, 0xc74e, 0x48ca, 0x8d, 0xb1, 0xdf, 0x68, 0xe5, 0x1d, 0x60, 0xe2)
  TAMREL_WV2_METHOD(get_Orientation, COREWEBVIEW2_PRINT_ORIENTATION* orientation);      // 3
  TAMREL_WV2_METHOD(put_Orientation, COREWEBVIEW2_PRINT_ORIENTATION orientation);       // 4
  // Scale factor, page size and margins are all passed as doubles, so the setters for these six
  // properties share one signature shape.
  TAMREL_WV2_METHOD(get_ScaleFactor, double* scaleFactor);                              // 5
  TAMREL_WV2_METHOD(put_ScaleFactor, double scaleFactor);                               // 6
  TAMREL_WV2_METHOD(get_PageWidth, double* pageWidth);                                  // 7
  TAMREL_WV2_METHOD(put_PageWidth, double pageWidth);                                   // 8
  TAMREL_WV2_METHOD(get_PageHeight, double* pageHeight);                                // 9
  TAMREL_WV2_METHOD(put_PageHeight, double pageHeight);                                 // 10
  TAMREL_WV2_METHOD(get_MarginTop, double* marginTop);                                  // 11
  TAMREL_WV2_METHOD(put_MarginTop, double marginTop);                                   // 12
  TAMREL_WV2_METHOD(get_MarginBottom, double* marginBottom);                            // 13
  TAMREL_WV2_METHOD(put_MarginBottom, double marginBottom);                             // 14
  TAMREL_WV2_METHOD(get_MarginLeft, double* marginLeft);                                // 15
  TAMREL_WV2_METHOD(put_MarginLeft, double marginLeft);                                 // 16
  TAMREL_WV2_METHOD(get_MarginRight, double* marginRight);                              // 17
  TAMREL_WV2_METHOD(put_MarginRight, double marginRight);                               // 18
  // The BOOL properties decide whether backgrounds are printed, whether only the selection is
  // printed, and whether a header and footer appear.
  TAMREL_WV2_METHOD(get_ShouldPrintBackgrounds, BOOL* shouldPrintBackgrounds);          // 19
  TAMREL_WV2_METHOD(put_ShouldPrintBackgrounds, BOOL shouldPrintBackgrounds);           // 20
  TAMREL_WV2_METHOD(get_ShouldPrintSelectionOnly, BOOL* shouldPrintSelectionOnly);      // 21
  TAMREL_WV2_METHOD(put_ShouldPrintSelectionOnly, BOOL shouldPrintSelectionOnly);       // 22
  TAMREL_WV2_METHOD(get_ShouldPrintHeaderAndFooter, BOOL* shouldPrintHeaderAndFooter);  // 23
  TAMREL_WV2_METHOD(put_ShouldPrintHeaderAndFooter, BOOL shouldPrintHeaderAndFooter);   // 24
  // The getter hands back a callee-allocated string, while the setter takes a borrowed constant
  // string.
  TAMREL_WV2_METHOD(get_HeaderTitle, LPWSTR* headerTitle);                              // 25
  TAMREL_WV2_METHOD(put_HeaderTitle, LPCWSTR headerTitle);                              // 26
  TAMREL_WV2_METHOD(get_FooterUri, LPWSTR* footerUri);                                  // 27
  TAMREL_WV2_METHOD(put_FooterUri, LPCWSTR footerUri);                                  // 28
};

// Continues directly after the base environment interface, which ends at slot 7.
struct ICoreWebView2Environment2 : public ICoreWebView2Environment {
  TAMREL_WV2_IID(0x41f3632b, 0x5ef4, 0x404f, 0xad, 0x82, 0x2d, 0x60, 0x6c, 0x5a, 0x9a, 0x21)
  TAMREL_WV2_METHOD(CreateWebResourceRequest, LPCWSTR uri, LPCWSTR Method, IStream* postData, LPCWSTR Headers,
                    IUnknown** value);  // 8
};

// Declared only so that later slots keep their positions.
struct ICoreWebView2Environment3 : public ICoreWebView2Environment2 {
  TAMREL_WV2_IID(0x80a22ae3, 0xbe7c, 0x4ce2, 0xaf, 0xe1, 0x5a, 0x50, 0x05, 0x6c, 0xde, 0xeb)
  TAMREL_WV2_METHOD(CreateCoreWebView2CompositionController, HWND ParentWindow, IUnknown* handler);  // 9
  TAMREL_WV2_METHOD(CreateCoreWebView2PointerInfo, IUnknown** value);                                // 10
};

// Present only to fill slot 11 in the chain.
struct ICoreWebView2Environment4 : public ICoreWebView2Environment3 {
  TAMREL_WV2_IID(0x20944379, 0x6dcf, 0x41d6, 0xa0, 0xa0, 0xab, 0xc0, 0xfc, 0x50, 0xde, 0x0d)
  TAMREL_WV2_METHOD(GetAutomationProviderForWindow, HWND hwnd, IUnknown** value);  // 11
};

// Fills slots 12 and 13 ahead of CreatePrintSettings.
struct ICoreWebView2Environment5 : public ICoreWebView2Environment4 {
  TAMREL_WV2_IID(0x319e423d, 0xe0d7, 0x4b8d, 0x92, 0x54, 0xae, 0x94, 0x75, 0xde, 0x9b, 0x17)
  TAMREL_WV2_METHOD(add_BrowserProcessExited, IUnknown* eventHandler, EventRegistrationToken* token);  // 12
  TAMREL_WV2_METHOD(remove_BrowserProcessExited, EventRegistrationToken token);                        // 13
};

// Reached by QueryInterface on the environment; CreatePrintSettings returns a new settings object
// that the caller owns and must Release.
struct ICoreWebView2Environment6 : public ICoreWebView2Environment5 {
  TAMREL_WV2_IID(0xe59ee362, 0xacbd, 0x4857, 0x9a, 0x8e, 0xd3, 0x64, 0x4d, 0x94, 0x59, 0xa9)
  TAMREL_WV2_METHOD(CreatePrintSettings, ICoreWebView2PrintSettings** value);  // 14
};

// Continues after ICoreWebView2_3, which ends at slot 72.
struct ICoreWebView2_4 : public ICoreWebView2_3 {
  TAMREL_WV2_IID(0x20d02d59, 0x6df2, 0x42dc, 0xbd, 0x06, 0xf9, 0x8a, 0x69, 0x4b, 0x13, 0x02)
  TAMREL_WV2_METHOD(add_FrameCreated, IUnknown* eventHandler, EventRegistrationToken* token);      // 73
  TAMREL_WV2_METHOD(remove_FrameCreated, EventRegistrationToken token);                            // 74
  // The event handler is typed IUnknown*, so an ICoreWebView2DownloadStartingEventHandler pointer
  // converts to it implicitly through its IUnknown base.
  TAMREL_WV2_METHOD(add_DownloadStarting, IUnknown* eventHandler, EventRegistrationToken* token);  // 75
  TAMREL_WV2_METHOD(remove_DownloadStarting, EventRegistrationToken token);                        // 76
};

struct ICoreWebView2_5 : public ICoreWebView2_4 {
  TAMREL_WV2_IID(0xbedb11b8, 0xd63c, 0x11eb, 0xb8, 0xbc, 0x02, 0x42, 0xac, 0x13, 0x00, 0x03)
  TAMREL_WV2_METHOD(add_ClientCertificateRequested, IUnknown* eventHandler, EventRegistrationToken* token);  // 77
  TAMREL_WV2_METHOD(remove_ClientCertificateRequested, EventRegistrationToken token);                        // 78
};

// The method macro used with only a name gives an empty parameter list.
struct ICoreWebView2_6 : public ICoreWebView2_5 {
  TAMREL_WV2_IID(0x499aadac, 0xd92c, 0x4589, 0x8a, 0x75, 0x11, 0x1b, 0xfc, 0x16, 0x77, 0x95)
  TAMREL_WV2_METHOD(OpenTaskManagerWindow);  // 79
};

// PrintToPdf writes to the given file path using the settings, then reports through the handler.
struct ICoreWebView2_7 : public ICoreWebView2_6 {
  TAMREL_WV2_IID(0x79c24d83, 0x09a3, 0x45ae, 0x94, 0x18, 0x48, 0x7f, 0x32, 0xa5, 0x87, 0x40)
  TAMREL_WV2_METHOD(PrintToPdf, LPCWSTR ResultFilePath, ICoreWebView2PrintSettings* printSettings,
                    ICoreWebView2PrintToPdfCompletedHandler* handler);  // 80
};

// Eight audio-related slots are declared here so that _9 starts at slot 88.
struct ICoreWebView2_8 : public ICoreWebView2_7 {
  TAMREL_WV2_IID(0xe9632730, 0x6e1e, 0x43ab, 0xb7, 0xb8, 0x7b, 0x2c, 0x9e, 0x62, 0xe0, 0x94)
  TAMREL_WV2_METHOD(add_IsMutedChanged, IUnknown* eventHandler, EventRegistrationToken* token);                 // 81
  TAMREL_WV2_METHOD(remove_IsMutedChanged, EventRegistrationToken token);                                       // 82
  TAMREL_WV2_METHOD(get_IsMuted, BOOL* value);                                                                  // 83
  TAMREL_WV2_METHOD(put_IsMuted, BOOL value);                                                                   // 84
  TAMREL_WV2_METHOD(add_IsDocumentPlayingAudioChanged, IUnknown* eventHandler, EventRegistrationToken* token);  // 85
  TAMREL_WV2_METHOD(remove_IsDocumentPlayingAudioChanged, EventRegistrationToken token);                        // 86
  TAMREL_WV2_METHOD(get_IsDocumentPlayingAudio, BOOL* value);                                                   // 87
};

// The download dialog slots are declared so the chain reaches _10 at slot 97.
struct ICoreWebView2_9 : public ICoreWebView2_8 {
  TAMREL_WV2_IID(0x4d7b2eab, 0x9fdc, 0x468d, 0xb9, 0x98, 0xa9, 0x26, 0x0b, 0x5e, 0xd6, 0x51)
  TAMREL_WV2_METHOD(add_IsDefaultDownloadDialogOpenChanged, IUnknown* handler, EventRegistrationToken* token);  // 88
  TAMREL_WV2_METHOD(remove_IsDefaultDownloadDialogOpenChanged, EventRegistrationToken token);                   // 89
  TAMREL_WV2_METHOD(get_IsDefaultDownloadDialogOpen, BOOL* value);                                              // 90
  TAMREL_WV2_METHOD(OpenDefaultDownloadDialog);                                                                 // 91
  TAMREL_WV2_METHOD(CloseDefaultDownloadDialog);                                                                // 92
  // The corner alignment enum is passed as int32_t, which is the same width as the enum.
  TAMREL_WV2_METHOD(get_DefaultDownloadDialogCornerAlignment, int32_t* value);                                  // 93
  TAMREL_WV2_METHOD(put_DefaultDownloadDialogCornerAlignment, int32_t value);                                   // 94
  // POINT is passed by value, so the slot's parameter is the full structure rather than a pointer.
  TAMREL_WV2_METHOD(get_DefaultDownloadDialogMargin, POINT* value);                                             // 95
  TAMREL_WV2_METHOD(put_DefaultDownloadDialogMargin, POINT value);                                              // 96
};

// Fills slots 97 and 98 on the way to the print methods.
struct ICoreWebView2_10 : public ICoreWebView2_9 {
  TAMREL_WV2_IID(0xb1690564, 0x6f5a, 0x4983, 0x8e, 0x48, 0x31, 0xd1, 0x14, 0x3f, 0xec, 0xdb)
  TAMREL_WV2_METHOD(add_BasicAuthenticationRequested, IUnknown* eventHandler, EventRegistrationToken* token);  // 97
  TAMREL_WV2_METHOD(remove_BasicAuthenticationRequested, EventRegistrationToken token);                        // 98
};

// The DevTools and context-menu slots are needed only to keep the chain's later slots at their
// positions.
struct ICoreWebView2_11 : public ICoreWebView2_10 {
  TAMREL_WV2_IID(0x0be78e56, 0xc193, 0x4051, 0xb9, 0x43, 0x23, 0xb4, 0x60, 0xc0, 0x8b, 0xdb)
  TAMREL_WV2_METHOD(CallDevToolsProtocolMethodForSession, LPCWSTR sessionId, LPCWSTR methodName,
                    LPCWSTR parametersAsJson, IUnknown* handler);                                      // 99
  TAMREL_WV2_METHOD(add_ContextMenuRequested, IUnknown* eventHandler, EventRegistrationToken* token);  // 100
  TAMREL_WV2_METHOD(remove_ContextMenuRequested, EventRegistrationToken token);                        // 101
};

// Status bar slots 102 to 104 keep _13 at slot 105.
struct ICoreWebView2_12 : public ICoreWebView2_11 {
  TAMREL_WV2_IID(0x35d69927, 0xbcfa, 0x4566, 0x93, 0x49, 0x6b, 0x3e, 0x0d, 0x15, 0x4c, 0xac)
  TAMREL_WV2_METHOD(add_StatusBarTextChanged, IUnknown* eventHandler, EventRegistrationToken* token);  // 102
  TAMREL_WV2_METHOD(remove_StatusBarTextChanged, EventRegistrationToken token);                        // 103
  TAMREL_WV2_METHOD(get_StatusBarText, LPWSTR* value);                                                 // 104
};

// get_Profile returns an IUnknown**, which is never used for a call here.
struct ICoreWebView2_13 : public ICoreWebView2_12 {
  TAMREL_WV2_IID(0xf75f09a8, 0x667e, 0x4983, 0x88, 0xd6, 0xc8, 0x77, 0x3f, 0x31, 0x5e, 0x84)
  TAMREL_WV2_METHOD(get_Profile, IUnknown** value);  // 105
};

// Slots 106 to 108 hold the certificate-error methods, declared only for position.
struct ICoreWebView2_14 : public ICoreWebView2_13 {
  TAMREL_WV2_IID(0x6daa4f10, 0x4a90, 0x4753, 0x88, 0x98, 0x77, 0xc5, 0xdf, 0x53, 0x41, 0x65)
  TAMREL_WV2_METHOD(add_ServerCertificateErrorDetected, IUnknown* eventHandler, EventRegistrationToken* token);  // 106
  TAMREL_WV2_METHOD(remove_ServerCertificateErrorDetected, EventRegistrationToken token);                        // 107
  TAMREL_WV2_METHOD(ClearServerCertificateErrorActions, IUnknown* handler);                                      // 108
};

// Favicon slots 109 to 112 come before the print methods in _16.
struct ICoreWebView2_15 : public ICoreWebView2_14 {
  TAMREL_WV2_IID(0x517b2d1d, 0x7dae, 0x4a66, 0xa4, 0xf4, 0x10, 0x35, 0x2f, 0xfb, 0x95, 0x18)
  TAMREL_WV2_METHOD(add_FaviconChanged, IUnknown* eventHandler, EventRegistrationToken* token);  // 109
  TAMREL_WV2_METHOD(remove_FaviconChanged, EventRegistrationToken token);                        // 110
  TAMREL_WV2_METHOD(get_FaviconUri, LPWSTR* value);                                              // 111
  // format is an int32_t, the same width as the image-format constants above.
  TAMREL_WV2_METHOD(GetFavicon, int32_t format, IUnknown* completedHandler);                     // 112
};

// The three print methods occupy slots 113 to 115, and reaching them needs every interface from _4
// onward.
struct ICoreWebView2_16 : public ICoreWebView2_15 {
  TAMREL_WV2_IID(0x0eb34dc9, 0x9f91, 0x41e1, 0x86, 0x39, 0x95, 0xcd, 0x59, 0x43, 0x90, 0x6b)
  TAMREL_WV2_METHOD(Print, ICoreWebView2PrintSettings* printSettings,
                    ICoreWebView2PrintCompletedHandler* handler);                                     // 113
  // Shows the dialog chosen by the kind value and takes no completion handler.
  TAMREL_WV2_METHOD(ShowPrintUI, COREWEBVIEW2_PRINT_DIALOG_KIND printDialogKind);                     // 114
  // The stream handler is typed IUnknown*, so only its pointer size is declared.
  TAMREL_WV2_METHOD(PrintToPdfStream, ICoreWebView2PrintSettings* printSettings, IUnknown* handler);  // 115
};
