// The browser host's own switches: kept until the browser is ready, then set on its settings.
#include "browser/tamrel_edge_browser.h"
#include "support/diagnostic_log.h"

std::wstring TTamrelEdgeBrowser::ApplySwitches(const std::vector<TSwitchSetting>& list) {
  if (!IsReady()) {
    MergeBrowserSettings(FPendingSwitches, list);
    return std::wstring();
  }
  return ApplyBrowserSettings(Settings(), list);
}

void TTamrelEdgeBrowser::ApplyPendingSwitches() {
  if (FPendingSwitches.empty()) return;
  const std::vector<TSwitchSetting> pending = std::move(FPendingSwitches);
  FPendingSwitches.clear();
  const std::wstring failure = ApplyBrowserSettings(Settings(), pending);
  if (failure.empty())
    WriteLog(L"Settings of Rectangle \"" + FRectangleName + L"\" applied now that its browser is ready.");
  else
    WriteLog(L"Settings of Rectangle \"" + FRectangleName + L"\" given before its browser was ready: " + failure);
}
