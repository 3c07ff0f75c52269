#pragma once
// DownloadStarting as both engines raise it: the download operation (its state, bytes, file and
// StateChanged handlers), the arguments the handlers decide on (Cancel, ResultFilePath,
// Handled) and their deferral. The decision reaches the engine exactly once: after the last
// handler returned, or when the last deferral taken is completed, whichever comes later.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "com_object.h"
#include "engine_abi_downloads.h"
#include "handler_list.h"

namespace engine {

// COREWEBVIEW2_DOWNLOAD_STATE and the interrupt reason a cancelled download ends with.
constexpr int32_t kDownloadInProgress = 0;
constexpr int32_t kDownloadInterrupted = 1;
constexpr int32_t kDownloadCompleted = 2;
constexpr int32_t kDownloadUserCanceled = 26;

struct TDownloadInfo {
  std::wstring Uri;
  std::wstring SuggestedPath;  // the runtime's own file: the default folder and the suggested name
  std::wstring MimeType;
  int64_t TotalBytes = -1;  // -1: unknown
};

class TDownloadOperation final
    : public TComObject<engine_abi::ICoreWebView2DownloadOperation, engine_abi::IID_ICoreWebView2DownloadOperation> {
 public:
  TDownloadOperation(int32_t webview, TDownloadInfo info);
  HRESULT STDMETHODCALLTYPE add_BytesReceivedChanged(IUnknown* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_BytesReceivedChanged(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE add_EstimatedEndTimeChanged(IUnknown* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_EstimatedEndTimeChanged(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE add_StateChanged(IUnknown* eventHandler, EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_StateChanged(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override;
  HRESULT STDMETHODCALLTYPE get_ContentDisposition(LPWSTR* contentDisposition) override;
  HRESULT STDMETHODCALLTYPE get_MimeType(LPWSTR* mimeType) override;
  HRESULT STDMETHODCALLTYPE get_TotalBytesToReceive(INT64* totalBytesToReceive) override;
  HRESULT STDMETHODCALLTYPE get_BytesReceived(INT64* bytesReceived) override;
  HRESULT STDMETHODCALLTYPE get_EstimatedEndTime(LPWSTR* estimatedEndTime) override;
  HRESULT STDMETHODCALLTYPE get_ResultFilePath(LPWSTR* resultFilePath) override;
  HRESULT STDMETHODCALLTYPE get_State(INT32* downloadState) override;
  HRESULT STDMETHODCALLTYPE get_InterruptReason(INT32* interruptReason) override;
  HRESULT STDMETHODCALLTYPE Cancel() override;
  HRESULT STDMETHODCALLTYPE Pause() override;
  HRESULT STDMETHODCALLTYPE Resume() override;
  HRESULT STDMETHODCALLTYPE get_CanResume(BOOL* canResume) override;

  // The engine's side. The file the download is saved to (the decision's, or the suggested one).
  void SetResultFilePath(const std::wstring& path) { FResultFilePath = path; }
  const std::wstring& ResultFilePath() const { return FResultFilePath; }
  const TDownloadInfo& Info() const { return FInfo; }
  int32_t TState() const { return FState; }
  void SetBytesReceived(int64_t bytes) { FBytesReceived = bytes; }
  // Ends the download (once) and raises StateChanged in the calling turn.
  void End(int32_t state, int32_t reason, int64_t bytes);
  // What Cancel asks of the engine (the Chromium engine's Browser.cancelDownload); without it
  // Cancel ends the download as interrupted, USER_CANCELED, through the message loop.
  std::function<void()> OnCancel;

 private:
  int32_t FWebview;
  TDownloadInfo FInfo;
  std::wstring FResultFilePath;
  int32_t FState = kDownloadInProgress;
  int32_t FReason = 0;
  int64_t FBytesReceived = 0;
  THandlerList FHandlers;
};

struct TDownloadDecision {
  BOOL Cancel = FALSE;
  BOOL Handled = FALSE;
  std::wstring ResultFilePath;
};
using TDownloadDecided = std::function<void(const TDownloadDecision& decision)>;

// Shared by the arguments and their deferrals: the decision waits for both.
struct TDownloadHold {
  TDownloadDecision Decision;
  int32_t Holds = 1;
  TDownloadDecided Decided;
  void Release();
};

class TDownloadStartingArgs final : public TComObject<engine_abi::ICoreWebView2DownloadStartingEventArgs,
                                                      engine_abi::IID_ICoreWebView2DownloadStartingEventArgs> {
 public:
  TDownloadStartingArgs(int32_t webview, TRef<TDownloadOperation> operation, std::shared_ptr<TDownloadHold> hold)
      : FWebview(webview), FOperation(std::move(operation)), FHold(std::move(hold)) {}
  HRESULT STDMETHODCALLTYPE get_DownloadOperation(engine_abi::ICoreWebView2DownloadOperation** operation) override;
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* cancel) override;
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) override;
  HRESULT STDMETHODCALLTYPE get_ResultFilePath(LPWSTR* resultFilePath) override;
  HRESULT STDMETHODCALLTYPE put_ResultFilePath(LPCWSTR resultFilePath) override;
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) override;
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override;
  HRESULT STDMETHODCALLTYPE GetDeferral(engine_abi::ICoreWebView2Deferral** deferral) override;

 private:
  int32_t FWebview;
  TRef<TDownloadOperation> FOperation;
  std::shared_ptr<TDownloadHold> FHold;
};

}  // namespace engine
