// DownloadStarting on a headless browser: the browser saves every download under its guid in a
// folder of the profile (Browser.setDownloadBehavior "allowAndName" with events), as WebView2's
// event "blocks the default download dialog, not the download". Browser.downloadWillBegin raises
// DownloadStarting: Cancel cancels it (Browser.cancelDownload; INTERRUPTED, USER_CANCELED), the
// ResultFilePath is where the finished file is moved. Browser.downloadProgress ends it.
#include "chromium_core.h"
#include "text_utf8.h"
#include "unix_paths.h"

namespace chromium {
namespace {
// The folder a runtime saves downloads to by default: the user's Downloads folder.
std::wstring DefaultDownloadFolder() {
  wchar_t profile[MAX_PATH] = {};
  const DWORD n = GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::wstring(profile) + L"\\Downloads\\" : std::wstring(L"C:\\Downloads\\");
}

// Interrupt reasons passed to End: FILE_FAILED when the finished file cannot be moved, and
// NETWORK_FAILED for any end state other than completed that the browser reports.
constexpr int32_t kFileFailed = 1;      // COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_FILE_FAILED
constexpr int32_t kNetworkFailed = 12;  // ..._NETWORK_FAILED

}  // namespace

// The browser saves each download here under its guid as the file name, and FinishDownload builds
// the same path to move or delete it.
std::string TChromiumCore::DownloadFolder(const TState& s) const {
  return s->Browser->UserDataDir() + "/tamrel-downloads";
}

void TChromiumCore::SetUpDownloads(const TState& s) {
  const std::string folder = DownloadFolder(s);
  const std::wstring windowsFolder = WindowsPath(folder);
  // A failure to create the folder, for example because it already exists, is ignored.
  if (!windowsFolder.empty()) CreateDirectoryW(windowsFolder.c_str(), nullptr);
  s->Browser->Cdp().Send("Browser.setDownloadBehavior",
                         TJson{{"behavior", "allowAndName"}, {"downloadPath", folder}, {"eventsEnabled", true}});
}

void TChromiumCore::OnBrowserEvent(const TBrowserProcess* browser, const std::string& method, const TJson& params) {
  if (method == "Browser.downloadWillBegin")
    OnDownloadWillBegin(browser, params);
  else if (method == "Browser.downloadProgress")
    OnDownloadProgress(params);
}

// Finds the page by its target id or by one of the frames in its FrameParents, and only among
// pages of the browser that sent the event.
void TChromiumCore::OnDownloadWillBegin(const TBrowserProcess* browser, const TJson& params) {
  const std::string frameId = Text(params, "frameId");
  const std::string guid = Text(params, "guid");
  TState s;
  for (const auto& entry : FPages) {
    const TState& candidate = entry.second;
    if (candidate->Browser.get() == browser &&
        (candidate->TargetId == frameId || candidate->FrameParents.count(frameId) != 0)) {
      s = candidate;
      break;
    }
  }
  // Another process's page, or one already gone: its owner decides.
  if (!s || s->Page->Closed || guid.empty() || FDownloads.count(guid)) return;
  engine::TDownloadInfo info;
  info.Uri = FromUtf8(Text(params, "url"));
  info.SuggestedPath = DefaultDownloadFolder() + FromUtf8(Text(params, "suggestedFilename"));
  TDownloadRun run;
  run.Page = s;
  run.Operation =
      engine::TRef<engine::TDownloadOperation>::Adopt(new engine::TDownloadOperation(s->Page->Number, info));
  const TState hold = s;
  run.Operation->OnCancel = [this, guid, hold] {
    auto it = FDownloads.find(guid);
    if (it == FDownloads.end() || it->second.Cancelled) return;
    it->second.Cancelled = true;
    hold->Browser->Cdp().Send("Browser.cancelDownload", TJson{{"guid", guid}});
  };
  engine::TDownloadOperation* operation = run.Operation.Get();
  // The run is stored before the handler is asked, because the decision callback, which runs at
  // once when there is no sink, and later progress events look it up by guid.
  FDownloads[guid] = run;
  // Finishing needs both the decision and the browser's end state, and whichever arrives second
  // calls FinishDownload. A cancel finishes at once without waiting for the browser's report, so a
  // later progress event for that guid finds no run and is ignored.
  auto decided = [this, guid](const engine::TDownloadDecision& decision) {
    auto it = FDownloads.find(guid);
    if (it == FDownloads.end()) return;
    it->second.Decided = true;
    it->second.Operation->SetResultFilePath(decision.ResultFilePath);
    if (decision.Cancel && !it->second.Cancelled) {
      it->second.Cancelled = true;
      it->second.Page->Browser->Cdp().Send("Browser.cancelDownload", TJson{{"guid", guid}});
    }
    if (it->second.EndState >= 0 || decision.Cancel) FinishDownload(guid);
  };
  if (s->Page->Sink)
    s->Page->Sink->DeliverDownloadStarting(operation, decided);
  else
    decided(engine::TDownloadDecision{FALSE, FALSE, info.SuggestedPath});
}

void TChromiumCore::OnDownloadProgress(const TJson& params) {
  const std::string guid = Text(params, "guid");
  auto it = FDownloads.find(guid);
  if (it == FDownloads.end()) return;
  TDownloadRun& run = it->second;
  const TJson received = Member(params, "receivedBytes");
  // receivedBytes is accepted as any number, so a fractional value is truncated to int64.
  if (received.is_number()) run.Operation->SetBytesReceived(received.get<int64_t>());
  const std::string state = Text(params, "state");
  if (state == "inProgress") return;
  // Any state other than completed, such as canceled, counts as interrupted.
  run.EndState = state == "completed" ? engine::kDownloadCompleted : engine::kDownloadInterrupted;
  run.EndBytes = received.is_number() ? received.get<int64_t>() : 0;
  if (run.Decided) FinishDownload(guid);
}

void TChromiumCore::FinishDownload(const std::string& guid) {
  auto it = FDownloads.find(guid);
  if (it == FDownloads.end()) return;
  // Copied before erasing, because the map entry is destroyed by erase.
  const TDownloadRun run = it->second;
  FDownloads.erase(it);
  const std::wstring saved = WindowsPath(DownloadFolder(run.Page) + "/" + guid);
  // A cancelled run reports USER_CANCELED with zero bytes, whatever the browser reported.
  if (run.Cancelled) {
    if (!saved.empty()) DeleteFileW(saved.c_str());
    run.Operation->End(engine::kDownloadInterrupted, engine::kDownloadUserCanceled, 0);
    return;
  }
  if (run.EndState != engine::kDownloadCompleted) {
    if (!saved.empty()) DeleteFileW(saved.c_str());
    run.Operation->End(engine::kDownloadInterrupted, kNetworkFailed, run.EndBytes);
    return;
  }
  const std::wstring target = run.Operation->ResultFilePath();
  // MOVEFILE_COPY_ALLOWED lets the move cross volumes. An empty ResultFilePath counts as a failed
  // move, which deletes the saved file and reports FILE_FAILED.
  const bool moved = !saved.empty() && !target.empty() &&
                     MoveFileExW(saved.c_str(), target.c_str(), MOVEFILE_COPY_ALLOWED | MOVEFILE_REPLACE_EXISTING);
  if (!moved && !saved.empty()) DeleteFileW(saved.c_str());
  run.Operation->End(moved ? engine::kDownloadCompleted : engine::kDownloadInterrupted, moved ? 0 : kFileFailed,
                     run.EndBytes);
}

}  // namespace chromium
