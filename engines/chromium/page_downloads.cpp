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

constexpr int32_t kFileFailed = 1;      // COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_FILE_FAILED
constexpr int32_t kNetworkFailed = 12;  // ..._NETWORK_FAILED

}  // namespace

std::string ChromiumCore::DownloadFolder(const State& s) const {
  return s->browser->UserDataDir() + "/tamrel-downloads";
}

void ChromiumCore::SetUpDownloads(const State& s) {
  const std::string folder = DownloadFolder(s);
  const std::wstring windowsFolder = WindowsPath(folder);
  if (!windowsFolder.empty()) CreateDirectoryW(windowsFolder.c_str(), nullptr);
  s->browser->Cdp().Send("Browser.setDownloadBehavior",
                         Json{{"behavior", "allowAndName"}, {"downloadPath", folder}, {"eventsEnabled", true}});
}

void ChromiumCore::OnBrowserEvent(const BrowserProcess* browser, const std::string& method, const Json& params) {
  if (method == "Browser.downloadWillBegin")
    OnDownloadWillBegin(browser, params);
  else if (method == "Browser.downloadProgress")
    OnDownloadProgress(params);
}

void ChromiumCore::OnDownloadWillBegin(const BrowserProcess* browser, const Json& params) {
  const std::string frameId = Text(params, "frameId");
  const std::string guid = Text(params, "guid");
  State s;
  for (const auto& entry : pages_) {
    const State& candidate = entry.second;
    if (candidate->browser.get() == browser &&
        (candidate->targetId == frameId || candidate->frameParents.count(frameId) != 0)) {
      s = candidate;
      break;
    }
  }
  // Another process's page, or one already gone: its owner decides.
  if (!s || s->page->closed || guid.empty() || downloads_.count(guid)) return;
  engine::DownloadInfo info;
  info.uri = FromUtf8(Text(params, "url"));
  info.suggestedPath = DefaultDownloadFolder() + FromUtf8(Text(params, "suggestedFilename"));
  DownloadRun run;
  run.page = s;
  run.operation = engine::Ref<engine::DownloadOperation>::Adopt(new engine::DownloadOperation(s->page->number, info));
  const State hold = s;
  run.operation->onCancel = [this, guid, hold] {
    auto it = downloads_.find(guid);
    if (it == downloads_.end() || it->second.cancelled) return;
    it->second.cancelled = true;
    hold->browser->Cdp().Send("Browser.cancelDownload", Json{{"guid", guid}});
  };
  engine::DownloadOperation* operation = run.operation.get();
  downloads_[guid] = run;
  auto decided = [this, guid](const engine::DownloadDecision& decision) {
    auto it = downloads_.find(guid);
    if (it == downloads_.end()) return;
    it->second.decided = true;
    it->second.operation->SetResultFilePath(decision.resultFilePath);
    if (decision.cancel && !it->second.cancelled) {
      it->second.cancelled = true;
      it->second.page->browser->Cdp().Send("Browser.cancelDownload", Json{{"guid", guid}});
    }
    if (it->second.endState >= 0 || decision.cancel) FinishDownload(guid);
  };
  if (s->page->sink)
    s->page->sink->DeliverDownloadStarting(operation, decided);
  else
    decided(engine::DownloadDecision{FALSE, FALSE, info.suggestedPath});
}

void ChromiumCore::OnDownloadProgress(const Json& params) {
  const std::string guid = Text(params, "guid");
  auto it = downloads_.find(guid);
  if (it == downloads_.end()) return;
  DownloadRun& run = it->second;
  const Json received = Member(params, "receivedBytes");
  if (received.is_number()) run.operation->SetBytesReceived(received.get<int64_t>());
  const std::string state = Text(params, "state");
  if (state == "inProgress") return;
  run.endState = state == "completed" ? engine::kDownloadCompleted : engine::kDownloadInterrupted;
  run.endBytes = received.is_number() ? received.get<int64_t>() : 0;
  if (run.decided) FinishDownload(guid);
}

void ChromiumCore::FinishDownload(const std::string& guid) {
  auto it = downloads_.find(guid);
  if (it == downloads_.end()) return;
  const DownloadRun run = it->second;
  downloads_.erase(it);
  const std::wstring saved = WindowsPath(DownloadFolder(run.page) + "/" + guid);
  if (run.cancelled) {
    if (!saved.empty()) DeleteFileW(saved.c_str());
    run.operation->End(engine::kDownloadInterrupted, engine::kDownloadUserCanceled, 0);
    return;
  }
  if (run.endState != engine::kDownloadCompleted) {
    if (!saved.empty()) DeleteFileW(saved.c_str());
    run.operation->End(engine::kDownloadInterrupted, kNetworkFailed, run.endBytes);
    return;
  }
  const std::wstring target = run.operation->ResultFilePath();
  const bool moved = !saved.empty() && !target.empty() &&
                     MoveFileExW(saved.c_str(), target.c_str(), MOVEFILE_COPY_ALLOWED | MOVEFILE_REPLACE_EXISTING);
  if (!moved && !saved.empty()) DeleteFileW(saved.c_str());
  run.operation->End(moved ? engine::kDownloadCompleted : engine::kDownloadInterrupted, moved ? 0 : kFileFailed,
                     run.endBytes);
}

}  // namespace chromium
