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

struct DownloadInfo {
  std::wstring uri;
  std::wstring suggestedPath;  // the runtime's own file: the default folder and the suggested name
  std::wstring mimeType;
  int64_t totalBytes = -1;  // -1: unknown
};

class DownloadOperation final
    : public ComObject<engine_abi::ICoreWebView2DownloadOperation, engine_abi::IID_ICoreWebView2DownloadOperation> {
 public:
  DownloadOperation(int32_t webview, DownloadInfo info);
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
  void SetResultFilePath(const std::wstring& path) { resultFilePath_ = path; }
  const std::wstring& ResultFilePath() const { return resultFilePath_; }
  const DownloadInfo& Info() const { return info_; }
  int32_t State() const { return state_; }
  void SetBytesReceived(int64_t bytes) { bytesReceived_ = bytes; }
  // Ends the download (once) and raises StateChanged in the calling turn.
  void End(int32_t state, int32_t reason, int64_t bytes);
  // What Cancel asks of the engine (the Chromium engine's Browser.cancelDownload); without it
  // Cancel ends the download as interrupted, USER_CANCELED, through the message loop.
  std::function<void()> onCancel;

 private:
  int32_t webview_;
  DownloadInfo info_;
  std::wstring resultFilePath_;
  int32_t state_ = kDownloadInProgress;
  int32_t reason_ = 0;
  int64_t bytesReceived_ = 0;
  HandlerList handlers_;
};

struct DownloadDecision {
  BOOL cancel = FALSE;
  BOOL handled = FALSE;
  std::wstring resultFilePath;
};
using DownloadDecided = std::function<void(const DownloadDecision& decision)>;

// Shared by the arguments and their deferrals: the decision waits for both.
struct DownloadHold {
  DownloadDecision decision;
  int32_t holds = 1;
  DownloadDecided decided;
  void Release();
};

class DownloadStartingArgs final : public ComObject<engine_abi::ICoreWebView2DownloadStartingEventArgs,
                                                    engine_abi::IID_ICoreWebView2DownloadStartingEventArgs> {
 public:
  DownloadStartingArgs(int32_t webview, Ref<DownloadOperation> operation, std::shared_ptr<DownloadHold> hold)
      : webview_(webview), operation_(std::move(operation)), hold_(std::move(hold)) {}
  HRESULT STDMETHODCALLTYPE get_DownloadOperation(engine_abi::ICoreWebView2DownloadOperation** operation) override;
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* cancel) override;
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) override;
  HRESULT STDMETHODCALLTYPE get_ResultFilePath(LPWSTR* resultFilePath) override;
  HRESULT STDMETHODCALLTYPE put_ResultFilePath(LPCWSTR resultFilePath) override;
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) override;
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override;
  HRESULT STDMETHODCALLTYPE GetDeferral(engine_abi::ICoreWebView2Deferral** deferral) override;

 private:
  int32_t webview_;
  Ref<DownloadOperation> operation_;
  std::shared_ptr<DownloadHold> hold_;
};

}  // namespace engine
