// The browser host's downloads: kept until the browser is ready, then decided inside
// DownloadStarting (refused, or a safe numbered file in the folder without a dialog) and
// reported when they end, through the delivery queue: never a host script inside the event.
#include "browser/download_names.h"
#include "browser/download_report.h"
#include "browser/tamrel_edge_browser.h"
#include "support/diagnostic_log.h"
#include "support/file_system.h"
#include "support/page_text_log.h"
#include "support/text.h"
#include "webview2/engine_string.h"

using Microsoft::WRL::ComPtr;

namespace {
// A runtime without ICoreWebView2_4 gets its own message. Any other failure is reported with its
// HRESULT in hex.
std::wstring SubscriptionFailure(HRESULT hr) {
  if (hr == E_NOINTERFACE) return L"This WebView2 runtime cannot handle downloads (no ICoreWebView2_4): update it.";
  return L"The browser refused the downloads' event (add_DownloadStarting, HRESULT 0x" +
         HexUpper8(static_cast<uint32_t>(hr)) + L").";
}

// With no operation, get_Uri is not called and the text of the unfilled string is returned.
std::wstring UriOf(ICoreWebView2DownloadOperation* operation) {
  TEngineString uri;
  if (operation) operation->get_Uri(uri.Receive());
  return uri.Text();
}
}  // namespace

// The choice is stored even when the browser is not ready yet. It then returns no error, and
// SubscribeDownloadChoice applies the choice later. A second call replaces the first choice.
std::wstring TTamrelEdgeBrowser::SetDownloads(const TDownloadChoice& choice) {
  FDownloads = choice;
  FDownloadsChosen = true;
  if (!IsReady()) return std::wstring();
  const HRESULT hr = SubscribeDownloads();
  return FAILED(hr) ? SubscriptionFailure(hr) : std::wstring();
}

void TTamrelEdgeBrowser::SubscribeDownloadChoice() {
  // A WebView made anew (after its browser process ended) has none of the old downloads.
  FDownloadsRunning.clear();
  // There is no caller here to return a failure to, so the result goes to the log instead.
  if (!FDownloadsChosen) return;
  const HRESULT hr = SubscribeDownloads();
  if (FAILED(hr))
    WriteLog(L"Downloads of Rectangle \"" + FRectangleName + L"\" given before its browser was ready: " +
             SubscriptionFailure(hr));
  else
    WriteLog(L"Downloads of Rectangle \"" + FRectangleName + L"\" applied now that its browser is ready.");
}

void TTamrelEdgeBrowser::HandleDownloadStarting(ICoreWebView2DownloadStartingEventArgs* args) {
  if (!args || !FDownloadsChosen) return;
  ComPtr<ICoreWebView2DownloadOperation> operation;
  // When the operation cannot be read, the URL comes out as text from a null operation and the
  // watching step below is skipped.
  if (FAILED(args->get_DownloadOperation(&operation))) operation = nullptr;
  const std::wstring url = UriOf(operation.Get());
  if (FDownloads.Block) {
    args->put_Cancel(TRUE);
    if (FPageLog.Admit(FRectangleName))
      WriteLog(L"Download of " + PageTextForLog(url) + L" in Rectangle \"" + FRectangleName + L"\" refused.");
    ReportDownload(url, std::wstring(), L"blocked", 0, std::wstring());
    return;
  }
  std::wstring file;
  if (!FDownloads.Folder.empty()) {
    TEngineString suggested;
    args->get_ResultFilePath(suggested.Receive());
    const std::wstring name = SafeDownloadName(suggested.Text());
    // A candidate name counts as taken when a file or folder already has it, or when a running
    // download of this browser targets it, compared ASCII-case-insensitively. This keeps two
    // downloads started close together from getting the same file.
    file = FreeDownloadPath(FDownloads.Folder, name, [this](const std::wstring& path) {
      if (FileExistsAt(path) || DirectoryExistsAt(path)) return true;
      for (const auto& running : FDownloadsRunning)
        if (SameTextAscii(running.second.second, path)) return true;
      return false;
    });
    // When no free name is found, or the engine refuses the chosen path, the download is cancelled
    // and reported as blocked.
    if (file.empty() || FAILED(args->put_ResultFilePath(file.c_str()))) {
      args->put_Cancel(TRUE);
      WriteLog(L"Download of " + PageTextForLog(url) + L" in Rectangle \"" + FRectangleName +
               L"\" refused: no free file name for \"" + name + L"\" in " + FDownloads.Folder);
      ReportDownload(url, std::wstring(), L"blocked", 0, std::wstring());
      return;
    }
  }
  // This is set before watching begins. If watching then fails, the download goes on but its end
  // is never reported.
  args->put_Handled(TRUE);
  if (!operation || FAILED(WatchDownload(operation.Get()))) {
    WriteLog(L"Download of " + PageTextForLog(url) + L" in Rectangle \"" + FRectangleName +
             L"\": its end cannot be watched.");
    return;
  }
  // The entry is keyed by the raw operation pointer. The stored file is empty when no folder was
  // chosen.
  FDownloadsRunning[operation.Get()] = {url, file};
  if (FPageLog.Admit(FRectangleName))
    WriteLog(L"Download of " + PageTextForLog(url) + L" in Rectangle \"" + FRectangleName + L"\" started" +
             (file.empty() ? std::wstring(L" into the default folder.") : L": " + file));
}

void TTamrelEdgeBrowser::HandleDownloadStateChanged(ICoreWebView2DownloadOperation* operation) {
  auto it = FDownloadsRunning.find(operation);
  // Only downloads this host tracks are handled, and a state that is still in progress is ignored.
  if (!operation || it == FDownloadsRunning.end()) return;
  COREWEBVIEW2_DOWNLOAD_STATE state = COREWEBVIEW2_DOWNLOAD_STATE_IN_PROGRESS;
  if (FAILED(operation->get_State(&state)) || state == COREWEBVIEW2_DOWNLOAD_STATE_IN_PROGRESS) return;
  INT64 bytes = 0;
  operation->get_BytesReceived(&bytes);
  COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON reason = 0;
  if (state == COREWEBVIEW2_DOWNLOAD_STATE_INTERRUPTED) operation->get_InterruptReason(&reason);
  TEngineString path;
  operation->get_ResultFilePath(path.Receive());
  const std::wstring url = it->second.first;
  // The engine's final path is preferred. The path chosen at the start is the fallback when the
  // engine gives none.
  const std::wstring file = path.IsNull() || path.Text().empty() ? it->second.second : path.Text();
  // The entry is erased before the report, so a later event for the same operation finds nothing
  // and each download is reported at most once.
  FDownloadsRunning.erase(it);
  StopWatchingDownload(operation);
  const bool completed = state == COREWEBVIEW2_DOWNLOAD_STATE_COMPLETED;
  if (FPageLog.Admit(FRectangleName))
    WriteLog(L"Download of " + PageTextForLog(url) + L" in Rectangle \"" + FRectangleName + L"\" " +
             (completed ? L"completed: " + std::to_wstring(bytes) + L" bytes"
                        : L"interrupted: " + DownloadReasonName(reason)));
  ReportDownload(url, file, completed ? L"completed" : L"interrupted", bytes,
                 completed ? std::wstring() : DownloadReasonName(reason));
}

// The variable receives the JSON report and the script runs after it. When neither is set, nothing
// is queued.
void TTamrelEdgeBrowser::ReportDownload(const std::wstring& url, const std::wstring& file, const std::wstring& state,
                                        int64_t bytes, const std::wstring& reason) {
  THostDelivery delivery;
  if (!FDownloads.Variable.empty())
    delivery.SetVariable(FDownloads.Variable, DownloadReportJson(url, file, state, bytes, reason),
                         THostValueKind::JsonText);
  if (!FDownloads.Script.empty()) delivery.RunScript(FDownloads.Script);
  if (!delivery.Empty()) QueueDelivery(std::move(delivery));
}
