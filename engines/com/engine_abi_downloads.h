/*
 * Describes the download event's calls for the ABI macros. The DownloadStarting handler is invoked
 * with the webview and a starting-arguments object. That object exposes the download operation,
 * the cancel, result-path and handled flags, and a deferral. The operation reports progress and
 * state through handlers it registers, and takes Cancel, Pause and Resume. Each X entry gives the
 * slot index, method name, parameter list and a byte figure. The figure matches the x86 argument
 * bytes: 4 for the interface pointer plus each argument, so Invoke with two pointers gives 12.
 */
#pragma once
// The double's own transcription of the download interfaces (x86, SDK 1.0.3351.48 layout), in
// the slot-list form of engine_abi.h with the same compile-time checks: DownloadStarting of
// ICoreWebView2_4 (slots 75-76), its arguments, the download operation and its StateChanged
// handler. COREWEBVIEW2_DOWNLOAD_STATE and _INTERRUPT_REASON are 32-bit enums, passed as INT32.
#include "engine_abi_permissions.h"

namespace engine_abi {

// Declared ahead because the handler interface below is generated before the arguments interface
// it points to. The arguments in turn point at the operation, which is generated last.
struct ICoreWebView2DownloadStartingEventArgs;
struct ICoreWebView2DownloadOperation;

#define ENGINE_ICoreWebView2DownloadStartingEventHandler_SLOTS(X) \
  X(3, Invoke, (ICoreWebView2 * sender, ICoreWebView2DownloadStartingEventArgs * args), 12)

// The sender here is the download operation rather than the webview, and the arguments arrive as a
// plain IUnknown pointer. That gives 12 bytes: the interface pointer plus two pointers.
#define ENGINE_ICoreWebView2StateChangedEventHandler_SLOTS(X) \
  X(3, Invoke, (ICoreWebView2DownloadOperation * sender, IUnknown * args), 12)

// Slots begin at 3, after IUnknown's three. Every parameter here is pointer-sized or a 32-bit
// BOOL, so each entry counts 8 bytes. By the usual COM convention, the caller frees strings
// returned through LPWSTR* with CoTaskMemFree.
#define ENGINE_ICoreWebView2DownloadStartingEventArgs_SLOTS(X)                          \
  X(3, get_DownloadOperation, (ICoreWebView2DownloadOperation * *downloadOperation), 8) \
  X(4, get_Cancel, (BOOL * cancel), 8)                                                  \
  X(5, put_Cancel, (BOOL cancel), 8)                                                    \
  X(6, get_ResultFilePath, (LPWSTR * resultFilePath), 8)                                \
  X(7, put_ResultFilePath, (LPCWSTR resultFilePath), 8)                                 \
  X(8, get_Handled, (BOOL * handled), 8)                                                \
  X(9, put_Handled, (BOOL handled), 8)                                                  \
  X(10, GetDeferral, (ICoreWebView2Deferral * *deferral), 8)

// Handlers are registered as IUnknown pointers, and removal takes the 8-byte
// EventRegistrationToken by value, hence 12 bytes. Slots 18-20 take no arguments, so only the
// 4-byte interface pointer is counted.
#define ENGINE_ICoreWebView2DownloadOperation_SLOTS(X)                                             \
  X(3, add_BytesReceivedChanged, (IUnknown * eventHandler, EventRegistrationToken * token), 12)    \
  X(4, remove_BytesReceivedChanged, (EventRegistrationToken token), 12)                            \
  X(5, add_EstimatedEndTimeChanged, (IUnknown * eventHandler, EventRegistrationToken * token), 12) \
  X(6, remove_EstimatedEndTimeChanged, (EventRegistrationToken token), 12)                         \
  X(7, add_StateChanged, (IUnknown * eventHandler, EventRegistrationToken * token), 12)            \
  X(8, remove_StateChanged, (EventRegistrationToken token), 12)                                    \
  X(9, get_Uri, (LPWSTR * uri), 8)                                                                 \
  X(10, get_ContentDisposition, (LPWSTR * contentDisposition), 8)                                  \
  X(11, get_MimeType, (LPWSTR * mimeType), 8)                                                      \
  X(12, get_TotalBytesToReceive, (INT64 * totalBytesToReceive), 8)                                 \
  X(13, get_BytesReceived, (INT64 * bytesReceived), 8)                                             \
  X(14, get_EstimatedEndTime, (LPWSTR * estimatedEndTime), 8)                                      \
  X(15, get_ResultFilePath, (LPWSTR * resultFilePath), 8)                                          \
  X(16, get_State, (INT32 * downloadState), 8)                                                     \
  X(17, get_InterruptReason, (INT32 * interruptReason), 8)                                         \
  X(18, Cancel, (), 4)                                                                             \
  X(19, Pause, (), 4)                                                                              \
  X(20, Resume, (), 4)                                                                             \
  X(21, get_CanResume, (BOOL * canResume), 8)

// The second figure is the total slot count. A handler's 4 is IUnknown's three slots plus Invoke,
// while 11 and 22 are one past the last listed slots, 10 and 21.
ENGINE_ABI_INTERFACE(ICoreWebView2DownloadStartingEventHandler, 4,
                     {0xefedc989, 0xc396, 0x41ca, {0x83, 0xf7, 0x07, 0xf8, 0x45, 0xa5, 0x57, 0x24}})
ENGINE_ABI_INTERFACE(ICoreWebView2StateChangedEventHandler, 4,
                     {0x81336594, 0x7ede, 0x4ba9, {0xbf, 0x71, 0xac, 0xf0, 0xa9, 0x5b, 0x58, 0xdd}})
ENGINE_ABI_INTERFACE(ICoreWebView2DownloadStartingEventArgs, 11,
                     {0xe99bbe21, 0x43e9, 0x4544, {0xa7, 0x32, 0x28, 0x27, 0x64, 0xea, 0xfa, 0x60}})
ENGINE_ABI_INTERFACE(ICoreWebView2DownloadOperation, 22,
                     {0x3d6b6cf2, 0xafe1, 0x44c7, {0xa9, 0x95, 0xc6, 0x51, 0x17, 0x71, 0x43, 0x36}})

}  // namespace engine_abi
