/*
 * Five COM argument classes, one per event, each holding a webview number and its own copy of the
 * event's TEventData taken when it is built. Only the NavigationStarting arguments keep state the
 * plug-in can change: the Cancel it puts can be read back through Cancelled() once the handlers
 * return. The process-failure arguments override QueryInterface so that one object can answer for
 * the later interface as well as the first.
 */
#pragma once
// Event-argument objects of the five browser events that carry arguments. Each is made for
// one delivery from the test's EventData and records the getters the plug-in calls.
#include <cstdint>

#include "com_object.h"
#include "engine_abi.h"
#include "engine_core.h"

namespace engine {

class TNavigationStartingArgs final : public TComObject<engine_abi::ICoreWebView2NavigationStartingEventArgs,
                                                        engine_abi::IID_ICoreWebView2NavigationStartingEventArgs> {
 public:
  // The data is copied into a member, so the arguments keep valid values for as long as the
  // plug-in holds a reference after the delivery.
  TNavigationStartingArgs(int32_t webview, const TEventData& data) : FWebview(webview), FData(data) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override;
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* isUserInitiated) override;
  HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL* isRedirected) override;
  HRESULT STDMETHODCALLTYPE get_RequestHeaders(IUnknown** requestHeaders) override;
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* cancel) override;
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) override;
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* navigationId) override;
  // Any nonzero BOOL counts as cancelled, not just TRUE.
  bool Cancelled() const { return FCancel != FALSE; }

 private:
  int32_t FWebview;
  TEventData FData;
  // Starts FALSE, so Cancelled() reports false when no handler calls put_Cancel.
  BOOL FCancel = FALSE;
};

class TNavigationCompletedArgs final : public TComObject<engine_abi::ICoreWebView2NavigationCompletedEventArgs,
                                                         engine_abi::IID_ICoreWebView2NavigationCompletedEventArgs> {
 public:
  TNavigationCompletedArgs(int32_t webview, const TEventData& data) : FWebview(webview), FData(data) {}
  HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* isSuccess) override;
  HRESULT STDMETHODCALLTYPE get_WebErrorStatus(INT32* webErrorStatus) override;
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* navigationId) override;

 private:
  int32_t FWebview;
  TEventData FData;
};

class TContentLoadingArgs final : public TComObject<engine_abi::ICoreWebView2ContentLoadingEventArgs,
                                                    engine_abi::IID_ICoreWebView2ContentLoadingEventArgs> {
 public:
  TContentLoadingArgs(int32_t webview, const TEventData& data) : FWebview(webview), FData(data) {}
  HRESULT STDMETHODCALLTYPE get_IsErrorPage(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* value) override;

 private:
  int32_t FWebview;
  TEventData FData;
};

class TSourceChangedArgs final : public TComObject<engine_abi::ICoreWebView2SourceChangedEventArgs,
                                                   engine_abi::IID_ICoreWebView2SourceChangedEventArgs> {
 public:
  TSourceChangedArgs(int32_t webview, const TEventData& data) : FWebview(webview), FData(data) {}
  HRESULT STDMETHODCALLTYPE get_IsNewDocument(BOOL* value) override;

 private:
  int32_t FWebview;
  TEventData FData;
};

// Serves ICoreWebView2ProcessFailedEventArgs2 (reason and exit code) as well.
class TProcessFailedArgs final : public TComObject<engine_abi::ICoreWebView2ProcessFailedEventArgs2,
                                                   engine_abi::IID_ICoreWebView2ProcessFailedEventArgs> {
 public:
  TProcessFailedArgs(int32_t webview, const TEventData& data) : FWebview(webview), FData(data) {}
  // The base is given the first process-failed IID while the class implements
  // ICoreWebView2ProcessFailedEventArgs2. This override lets the same object be reached through
  // that later interface too.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(INT32* value) override;
  HRESULT STDMETHODCALLTYPE get_Reason(INT32* reason) override;
  HRESULT STDMETHODCALLTYPE get_ExitCode(int* exitCode) override;
  HRESULT STDMETHODCALLTYPE get_ProcessDescription(LPWSTR* description) override;
  HRESULT STDMETHODCALLTYPE get_FrameInfosForFailedProcess(IUnknown** frames) override;

 private:
  int32_t FWebview;
  TEventData FData;
};

}  // namespace engine
