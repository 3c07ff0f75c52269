/*
 * Declares the download event interfaces so the plug-in can call into them without the SDK header.
 * The flow runs like this. A DownloadStarting handler is subscribed through ICoreWebView2_4 and
 * receives event args. Those args yield the download operation and let the plug-in set the result
 * path or the Cancel and Handled flags. A StateChanged handler registered on that operation is
 * later called with the operation as sender, and get_State reports one of the state constants
 * below. Slot numbers start at 3 because IUnknown's three methods occupy slots 0 to 2.
 */
#pragma once
// The download interfaces, declared by hand slot by slot as in webview2.h:
// ICoreWebView2DownloadStartingEventHandler and ICoreWebView2StateChangedEventHandler
// (implemented by the plug-in), ICoreWebView2DownloadStartingEventArgs up to put_Handled (slot 9;
// the plug-in takes no deferral) and ICoreWebView2DownloadOperation up to get_InterruptReason
// (slot 17). ICoreWebView2_4 (webview2_later.h) subscribes DownloadStarting at slots 75-76.
#include <cstdint>
#include "webview2/webview2.h"

#include "webview2/webview2_declare.h"

// Kept as a 32-bit integer so the out-parameter of get_State has the width the runtime writes.
typedef int32_t COREWEBVIEW2_DOWNLOAD_STATE;
constexpr COREWEBVIEW2_DOWNLOAD_STATE COREWEBVIEW2_DOWNLOAD_STATE_IN_PROGRESS = 0;
constexpr COREWEBVIEW2_DOWNLOAD_STATE COREWEBVIEW2_DOWNLOAD_STATE_INTERRUPTED = 1;
constexpr COREWEBVIEW2_DOWNLOAD_STATE COREWEBVIEW2_DOWNLOAD_STATE_COMPLETED = 2;
// Only the width is fixed here; no named reasons are declared, so get_InterruptReason hands back a
// raw number.
typedef int32_t COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON;

// Forward declaration needed because the StateChanged handler's Invoke names the operation before
// its struct is defined.
struct ICoreWebView2DownloadOperation;

// Implemented by the plug-in; args is plain IUnknown*, which still gives the slot its
// pointer-sized parameter.
struct ICoreWebView2StateChangedEventHandler : public IUnknown {
  TAMREL_WV2_IID(0x81336594, 0x7ede, 0x4ba9, 0xbf, 0x71, 0xac, 0xf0, 0xa9, 0x5b, 0x58, 0xdd)
  TAMREL_WV2_METHOD(Invoke, ICoreWebView2DownloadOperation* sender, IUnknown* args);  // 3
};

struct ICoreWebView2DownloadOperation : public IUnknown {
  TAMREL_WV2_IID(0x3d6b6cf2, 0xafe1, 0x44c7, 0xa9, 0x95, 0xc6, 0x51, 0x17, 0x71, 0x43, 0x36)
  TAMREL_WV2_METHOD(add_BytesReceivedChanged, IUnknown* eventHandler, EventRegistrationToken* token);     // 3
  TAMREL_WV2_METHOD(remove_BytesReceivedChanged, EventRegistrationToken token);                           // 4
  TAMREL_WV2_METHOD(add_EstimatedEndTimeChanged, IUnknown* eventHandler, EventRegistrationToken* token);  // 5
  TAMREL_WV2_METHOD(remove_EstimatedEndTimeChanged, EventRegistrationToken token);                        // 6
  // The token filled in here is the value remove_StateChanged needs later to unsubscribe.
  TAMREL_WV2_METHOD(add_StateChanged, ICoreWebView2StateChangedEventHandler* eventHandler,
                    EventRegistrationToken* token);                                        // 7
  TAMREL_WV2_METHOD(remove_StateChanged, EventRegistrationToken token);                    // 8
  // Each LPWSTR* getter follows the COM convention: the callee allocates the string and the caller
  // frees it with CoTaskMemFree.
  TAMREL_WV2_METHOD(get_Uri, LPWSTR* uri);                                                 // 9
  TAMREL_WV2_METHOD(get_ContentDisposition, LPWSTR* contentDisposition);                   // 10
  TAMREL_WV2_METHOD(get_MimeType, LPWSTR* mimeType);                                       // 11
  TAMREL_WV2_METHOD(get_TotalBytesToReceive, INT64* totalBytesToReceive);                  // 12
  TAMREL_WV2_METHOD(get_BytesReceived, INT64* bytesReceived);                              // 13
  TAMREL_WV2_METHOD(get_EstimatedEndTime, LPWSTR* estimatedEndTime);                       // 14
  TAMREL_WV2_METHOD(get_ResultFilePath, LPWSTR* resultFilePath);                           // 15
  TAMREL_WV2_METHOD(get_State, COREWEBVIEW2_DOWNLOAD_STATE* downloadState);                // 16
  TAMREL_WV2_METHOD(get_InterruptReason, COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON* reason);  // 17
};

// Dropping the slots after 9 leaves every declared slot in place, because only trailing slots are
// left out.
struct ICoreWebView2DownloadStartingEventArgs : public IUnknown {
  TAMREL_WV2_IID(0xe99bbe21, 0x43e9, 0x4544, 0xa7, 0x32, 0x28, 0x27, 0x64, 0xea, 0xfa, 0x60)
  TAMREL_WV2_METHOD(get_DownloadOperation, ICoreWebView2DownloadOperation** downloadOperation);  // 3
  TAMREL_WV2_METHOD(get_Cancel, BOOL* cancel);                                                   // 4
  TAMREL_WV2_METHOD(put_Cancel, BOOL cancel);                                                    // 5
  TAMREL_WV2_METHOD(get_ResultFilePath, LPWSTR* resultFilePath);                                 // 6
  // Setting a path here decides where the file is written before the download proceeds.
  TAMREL_WV2_METHOD(put_ResultFilePath, LPCWSTR resultFilePath);                                 // 7
  TAMREL_WV2_METHOD(get_Handled, BOOL* handled);                                                 // 8
  TAMREL_WV2_METHOD(put_Handled, BOOL handled);                                                  // 9
};

// Implemented by the plug-in; sender is the webview that raised the event.
struct ICoreWebView2DownloadStartingEventHandler : public IUnknown {
  TAMREL_WV2_IID(0xefedc989, 0xc396, 0x41ca, 0x83, 0xf7, 0x07, 0xf8, 0x45, 0xa5, 0x57, 0x24)
  TAMREL_WV2_METHOD(Invoke, ICoreWebView2* sender, ICoreWebView2DownloadStartingEventArgs* args);  // 3
};
