/*
 * Extends the slot lists past ICoreWebView2_3 and ICoreWebView2Environment, so that print, PDF and
 * other later calls land on the right vtable entries. Each ENGINE_ABI_DERIVED_INTERFACE names its
 * base, the first slot it adds and one past its last, and each start equals the previous end. For
 * example, _4 spans 73-76, _5 spans 77-78, and _16 spans 113-115, ending at 116. The environment
 * chain runs 8, 9, 11, 12, 14 and ends at 15. Parameters passed by value as a double or a POINT
 * count 8 bytes, so put_DefaultDownloadDialogMargin is 12. CallDevToolsProtocolMethodForSession's
 * four pointers give 20, and CreateWebResourceRequest's five give 24.
 */
#pragma once
// The double's own transcription of the later WebView2 interfaces it serves for printing and
// pictures (x86, SDK 1.0.3351.48 layout), in the slot-list form of engine_abi.h with the same
// compile-time checks: ICoreWebView2_4 to _16, ICoreWebView2Environment2 to 6, the print
// settings and the completion handlers. Interfaces the double never uses are IUnknown*.
#include "engine_abi.h"

namespace engine_abi {

// Declared ahead so the slot lists can name a pointer to the print settings wherever they mention
// it. The settings come from CreatePrintSettings at slot 14 of ICoreWebView2Environment6 and are
// passed to PrintToPdf and Print.
struct ICoreWebView2PrintSettings;
// Its Invoke takes an HRESULT and a BOOL result, 12 bytes with the interface pointer. PrintToPdf
// at slot 80 takes it with a path and the settings, for 16 bytes.
struct ICoreWebView2PrintToPdfCompletedHandler;
// Its Invoke carries only the HRESULT error code, so the figure is 8.
struct ICoreWebView2CapturePreviewCompletedHandler;
// Print at slot 113 takes this handler with the settings, for 12 bytes. The handler's Invoke
// receives the error code and the print status as an INT32, also 12.
struct ICoreWebView2PrintCompletedHandler;

// COREWEBVIEW2_PRINT_ORIENTATION, _PRINT_DIALOG_KIND, _PRINT_STATUS and
// _CAPTURE_PREVIEW_IMAGE_FORMAT are 32-bit enums, passed as INT32.

#define ENGINE_ICoreWebView2PrintSettings_SLOTS(X)                              \
  X(3, get_Orientation, (INT32 * orientation), 8)                               \
  X(4, put_Orientation, (INT32 orientation), 8)                                 \
  X(5, get_ScaleFactor, (double* scaleFactor), 8)                               \
  X(6, put_ScaleFactor, (double scaleFactor), 12)                               \
  X(7, get_PageWidth, (double* pageWidth), 8)                                   \
  X(8, put_PageWidth, (double pageWidth), 12)                                   \
  X(9, get_PageHeight, (double* pageHeight), 8)                                 \
  X(10, put_PageHeight, (double pageHeight), 12)                                \
  X(11, get_MarginTop, (double* marginTop), 8)                                  \
  X(12, put_MarginTop, (double marginTop), 12)                                  \
  X(13, get_MarginBottom, (double* marginBottom), 8)                            \
  X(14, put_MarginBottom, (double marginBottom), 12)                            \
  X(15, get_MarginLeft, (double* marginLeft), 8)                                \
  X(16, put_MarginLeft, (double marginLeft), 12)                                \
  X(17, get_MarginRight, (double* marginRight), 8)                              \
  X(18, put_MarginRight, (double marginRight), 12)                              \
  X(19, get_ShouldPrintBackgrounds, (BOOL * shouldPrintBackgrounds), 8)         \
  X(20, put_ShouldPrintBackgrounds, (BOOL shouldPrintBackgrounds), 8)           \
  X(21, get_ShouldPrintSelectionOnly, (BOOL * shouldPrintSelectionOnly), 8)     \
  X(22, put_ShouldPrintSelectionOnly, (BOOL shouldPrintSelectionOnly), 8)       \
  X(23, get_ShouldPrintHeaderAndFooter, (BOOL * shouldPrintHeaderAndFooter), 8) \
  X(24, put_ShouldPrintHeaderAndFooter, (BOOL shouldPrintHeaderAndFooter), 8)   \
  X(25, get_HeaderTitle, (LPWSTR * headerTitle), 8)                             \
  X(26, put_HeaderTitle, (LPCWSTR headerTitle), 8)                              \
  X(27, get_FooterUri, (LPWSTR * footerUri), 8)                                 \
  X(28, put_FooterUri, (LPCWSTR footerUri), 8)

// Twenty-six accessors in get/put pairs fill slots 3 to 28, so with IUnknown's three the count is
// 29. A getter passes a pointer and counts 8. A setter taking a double counts 12, because the
// double takes 8 bytes on the x86 stack. Orientation travels as an INT32.
ENGINE_ABI_INTERFACE(ICoreWebView2PrintSettings, 29,
                     {0x377f3721, 0xc74e, 0x48ca, {0x8d, 0xb1, 0xdf, 0x68, 0xe5, 0x1d, 0x60, 0xe2}})

#define ENGINE_ICoreWebView2PrintToPdfCompletedHandler_SLOTS(X) X(3, Invoke, (HRESULT errorCode, BOOL result), 12)

ENGINE_ABI_INTERFACE(ICoreWebView2PrintToPdfCompletedHandler, 4,
                     {0xccf1ef04, 0xfd8e, 0x4d5f, {0xb2, 0xde, 0x09, 0x83, 0xe4, 0x1b, 0x8c, 0x36}})

#define ENGINE_ICoreWebView2CapturePreviewCompletedHandler_SLOTS(X) X(3, Invoke, (HRESULT errorCode), 8)

ENGINE_ABI_INTERFACE(ICoreWebView2CapturePreviewCompletedHandler, 4,
                     {0x697e05e9, 0x3d8f, 0x45fa, {0x96, 0xf4, 0x8f, 0xfe, 0x1e, 0xde, 0xda, 0xf5}})

#define ENGINE_ICoreWebView2PrintCompletedHandler_SLOTS(X) X(3, Invoke, (HRESULT errorCode, INT32 result), 12)

ENGINE_ABI_INTERFACE(ICoreWebView2PrintCompletedHandler, 4,
                     {0x8fd80075, 0xed08, 0x42db, {0x85, 0x70, 0xf5, 0xd1, 0x49, 0x77, 0x46, 0x1e}})

#define ENGINE_ICoreWebView2_4_SLOTS(X)                                                      \
  X(73, add_FrameCreated, (IUnknown * eventHandler, EventRegistrationToken * token), 12)     \
  X(74, remove_FrameCreated, (EventRegistrationToken token), 12)                             \
  X(75, add_DownloadStarting, (IUnknown * eventHandler, EventRegistrationToken * token), 12) \
  X(76, remove_DownloadStarting, (EventRegistrationToken token), 12)

ENGINE_ABI_DERIVED_INTERFACE(ICoreWebView2_4, ICoreWebView2_3, 73, 77,
                             {0x20d02d59, 0x6df2, 0x42dc, {0xbd, 0x06, 0xf9, 0x8a, 0x69, 0x4b, 0x13, 0x02}})

#define ENGINE_ICoreWebView2_5_SLOTS(X)                                                                \
  X(77, add_ClientCertificateRequested, (IUnknown * eventHandler, EventRegistrationToken * token), 12) \
  X(78, remove_ClientCertificateRequested, (EventRegistrationToken token), 12)

ENGINE_ABI_DERIVED_INTERFACE(ICoreWebView2_5, ICoreWebView2_4, 77, 79,
                             {0xbedb11b8, 0xd63c, 0x11eb, {0xb8, 0xbc, 0x02, 0x42, 0xac, 0x13, 0x00, 0x03}})

#define ENGINE_ICoreWebView2_6_SLOTS(X) X(79, OpenTaskManagerWindow, (), 4)

ENGINE_ABI_DERIVED_INTERFACE(ICoreWebView2_6, ICoreWebView2_5, 79, 80,
                             {0x499aadac, 0xd92c, 0x4589, {0x8a, 0x75, 0x11, 0x1b, 0xfc, 0x16, 0x77, 0x95}})

#define ENGINE_ICoreWebView2_7_SLOTS(X)                                  \
  X(80, PrintToPdf,                                                      \
    (LPCWSTR ResultFilePath, ICoreWebView2PrintSettings * printSettings, \
     ICoreWebView2PrintToPdfCompletedHandler * handler),                 \
    16)

ENGINE_ABI_DERIVED_INTERFACE(ICoreWebView2_7, ICoreWebView2_6, 80, 81,
                             {0x79c24d83, 0x09a3, 0x45ae, {0x94, 0x18, 0x48, 0x7f, 0x32, 0xa5, 0x87, 0x40}})

#define ENGINE_ICoreWebView2_8_SLOTS(X)                                                                   \
  X(81, add_IsMutedChanged, (IUnknown * eventHandler, EventRegistrationToken * token), 12)                \
  X(82, remove_IsMutedChanged, (EventRegistrationToken token), 12)                                        \
  X(83, get_IsMuted, (BOOL * value), 8)                                                                   \
  X(84, put_IsMuted, (BOOL value), 8)                                                                     \
  X(85, add_IsDocumentPlayingAudioChanged, (IUnknown * eventHandler, EventRegistrationToken * token), 12) \
  X(86, remove_IsDocumentPlayingAudioChanged, (EventRegistrationToken token), 12)                         \
  X(87, get_IsDocumentPlayingAudio, (BOOL * value), 8)

ENGINE_ABI_DERIVED_INTERFACE(ICoreWebView2_8, ICoreWebView2_7, 81, 88,
                             {0xe9632730, 0x6e1e, 0x43ab, {0xb7, 0xb8, 0x7b, 0x2c, 0x9e, 0x62, 0xe0, 0x94}})

#define ENGINE_ICoreWebView2_9_SLOTS(X)                                                                   \
  X(88, add_IsDefaultDownloadDialogOpenChanged, (IUnknown * handler, EventRegistrationToken * token), 12) \
  X(89, remove_IsDefaultDownloadDialogOpenChanged, (EventRegistrationToken token), 12)                    \
  X(90, get_IsDefaultDownloadDialogOpen, (BOOL * value), 8)                                               \
  X(91, OpenDefaultDownloadDialog, (), 4)                                                                 \
  X(92, CloseDefaultDownloadDialog, (), 4)                                                                \
  X(93, get_DefaultDownloadDialogCornerAlignment, (INT32 * value), 8)                                     \
  X(94, put_DefaultDownloadDialogCornerAlignment, (INT32 value), 8)                                       \
  X(95, get_DefaultDownloadDialogMargin, (POINT * value), 8)                                              \
  X(96, put_DefaultDownloadDialogMargin, (POINT value), 12)

ENGINE_ABI_DERIVED_INTERFACE(ICoreWebView2_9, ICoreWebView2_8, 88, 97,
                             {0x4d7b2eab, 0x9fdc, 0x468d, {0xb9, 0x98, 0xa9, 0x26, 0x0b, 0x5e, 0xd6, 0x51}})

#define ENGINE_ICoreWebView2_10_SLOTS(X)                                                                 \
  X(97, add_BasicAuthenticationRequested, (IUnknown * eventHandler, EventRegistrationToken * token), 12) \
  X(98, remove_BasicAuthenticationRequested, (EventRegistrationToken token), 12)

ENGINE_ABI_DERIVED_INTERFACE(ICoreWebView2_10, ICoreWebView2_9, 97, 99,
                             {0xb1690564, 0x6f5a, 0x4983, {0x8e, 0x48, 0x31, 0xd1, 0x14, 0x3f, 0xec, 0xdb}})

#define ENGINE_ICoreWebView2_11_SLOTS(X)                                                          \
  X(99, CallDevToolsProtocolMethodForSession,                                                     \
    (LPCWSTR sessionId, LPCWSTR methodName, LPCWSTR parametersAsJson, IUnknown * handler), 20)    \
  X(100, add_ContextMenuRequested, (IUnknown * eventHandler, EventRegistrationToken * token), 12) \
  X(101, remove_ContextMenuRequested, (EventRegistrationToken token), 12)

ENGINE_ABI_DERIVED_INTERFACE(ICoreWebView2_11, ICoreWebView2_10, 99, 102,
                             {0x0be78e56, 0xc193, 0x4051, {0xb9, 0x43, 0x23, 0xb4, 0x60, 0xc0, 0x8b, 0xdb}})

#define ENGINE_ICoreWebView2_12_SLOTS(X)                                                          \
  X(102, add_StatusBarTextChanged, (IUnknown * eventHandler, EventRegistrationToken * token), 12) \
  X(103, remove_StatusBarTextChanged, (EventRegistrationToken token), 12)                         \
  X(104, get_StatusBarText, (LPWSTR * value), 8)

ENGINE_ABI_DERIVED_INTERFACE(ICoreWebView2_12, ICoreWebView2_11, 102, 105,
                             {0x35d69927, 0xbcfa, 0x4566, {0x93, 0x49, 0x6b, 0x3e, 0x0d, 0x15, 0x4c, 0xac}})

#define ENGINE_ICoreWebView2_13_SLOTS(X) X(105, get_Profile, (IUnknown * *value), 8)

ENGINE_ABI_DERIVED_INTERFACE(ICoreWebView2_13, ICoreWebView2_12, 105, 106,
                             {0xf75f09a8, 0x667e, 0x4983, {0x88, 0xd6, 0xc8, 0x77, 0x3f, 0x31, 0x5e, 0x84}})

#define ENGINE_ICoreWebView2_14_SLOTS(X)                                                                    \
  X(106, add_ServerCertificateErrorDetected, (IUnknown * eventHandler, EventRegistrationToken * token), 12) \
  X(107, remove_ServerCertificateErrorDetected, (EventRegistrationToken token), 12)                         \
  X(108, ClearServerCertificateErrorActions, (IUnknown * handler), 8)

ENGINE_ABI_DERIVED_INTERFACE(ICoreWebView2_14, ICoreWebView2_13, 106, 109,
                             {0x6daa4f10, 0x4a90, 0x4753, {0x88, 0x98, 0x77, 0xc5, 0xdf, 0x53, 0x41, 0x65}})

#define ENGINE_ICoreWebView2_15_SLOTS(X)                                                    \
  X(109, add_FaviconChanged, (IUnknown * eventHandler, EventRegistrationToken * token), 12) \
  X(110, remove_FaviconChanged, (EventRegistrationToken token), 12)                         \
  X(111, get_FaviconUri, (LPWSTR * value), 8)                                               \
  X(112, GetFavicon, (INT32 format, IUnknown * completedHandler), 12)

ENGINE_ABI_DERIVED_INTERFACE(ICoreWebView2_15, ICoreWebView2_14, 109, 113,
                             {0x517b2d1d, 0x7dae, 0x4a66, {0xa4, 0xf4, 0x10, 0x35, 0x2f, 0xfb, 0x95, 0x18}})

#define ENGINE_ICoreWebView2_16_SLOTS(X)                                                                        \
  X(113, Print, (ICoreWebView2PrintSettings * printSettings, ICoreWebView2PrintCompletedHandler * handler), 12) \
  X(114, ShowPrintUI, (INT32 printDialogKind), 8)                                                               \
  X(115, PrintToPdfStream, (ICoreWebView2PrintSettings * printSettings, IUnknown * handler), 12)

ENGINE_ABI_DERIVED_INTERFACE(ICoreWebView2_16, ICoreWebView2_15, 113, 116,
                             {0x0eb34dc9, 0x9f91, 0x41e1, {0x86, 0x39, 0x95, 0xcd, 0x59, 0x43, 0x90, 0x6b}})

#define ENGINE_ICoreWebView2Environment2_SLOTS(X) \
  X(8, CreateWebResourceRequest,                  \
    (LPCWSTR uri, LPCWSTR Method, IStream * postData, LPCWSTR Headers, IUnknown * *value), 24)

ENGINE_ABI_DERIVED_INTERFACE(ICoreWebView2Environment2, ICoreWebView2Environment, 8, 9,
                             {0x41f3632b, 0x5ef4, 0x404f, {0xad, 0x82, 0x2d, 0x60, 0x6c, 0x5a, 0x9a, 0x21}})

#define ENGINE_ICoreWebView2Environment3_SLOTS(X)                                            \
  X(9, CreateCoreWebView2CompositionController, (HWND ParentWindow, IUnknown * handler), 12) \
  X(10, CreateCoreWebView2PointerInfo, (IUnknown * *value), 8)

ENGINE_ABI_DERIVED_INTERFACE(ICoreWebView2Environment3, ICoreWebView2Environment2, 9, 11,
                             {0x80a22ae3, 0xbe7c, 0x4ce2, {0xaf, 0xe1, 0x5a, 0x50, 0x05, 0x6c, 0xde, 0xeb}})

#define ENGINE_ICoreWebView2Environment4_SLOTS(X) \
  X(11, GetAutomationProviderForWindow, (HWND hwnd, IUnknown * *value), 12)

ENGINE_ABI_DERIVED_INTERFACE(ICoreWebView2Environment4, ICoreWebView2Environment3, 11, 12,
                             {0x20944379, 0x6dcf, 0x41d6, {0xa0, 0xa0, 0xab, 0xc0, 0xfc, 0x50, 0xde, 0x0d}})

#define ENGINE_ICoreWebView2Environment5_SLOTS(X)                                                \
  X(12, add_BrowserProcessExited, (IUnknown * eventHandler, EventRegistrationToken * token), 12) \
  X(13, remove_BrowserProcessExited, (EventRegistrationToken token), 12)

ENGINE_ABI_DERIVED_INTERFACE(ICoreWebView2Environment5, ICoreWebView2Environment4, 12, 14,
                             {0x319e423d, 0xe0d7, 0x4b8d, {0x92, 0x54, 0xae, 0x94, 0x75, 0xde, 0x9b, 0x17}})

#define ENGINE_ICoreWebView2Environment6_SLOTS(X) X(14, CreatePrintSettings, (ICoreWebView2PrintSettings * *value), 8)

ENGINE_ABI_DERIVED_INTERFACE(ICoreWebView2Environment6, ICoreWebView2Environment5, 14, 15,
                             {0xe59ee362, 0xacbd, 0x4857, {0x9a, 0x8e, 0xd3, 0x64, 0x4d, 0x94, 0x59, 0xa9}})

}  // namespace engine_abi
