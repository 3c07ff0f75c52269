// The browser host's own switches: kept until the browser is ready, then set on its settings.
#include "browser/tamrel_edge_browser.h"
#include "support/diagnostic_log.h"

// Before the browser is ready the switches merge into FPendingSwitches and the caller gets an
// empty text. Once it is ready they go straight to the settings, and any failure text is returned.
std::wstring TTamrelEdgeBrowser::ApplySwitches(const TBrowserSwitches& switches) {
  if (!IsReady()) {
    FPendingSwitches.Merge(switches);
    return std::wstring();
  }
  return ApplyBrowserSettings(Settings(), switches);
}

void TTamrelEdgeBrowser::ApplyPendingSwitches() {
  if (FPendingSwitches.Empty()) return;
  // The pending set is copied and cleared before it is applied, so it is applied only once even
  // when applying fails.
  const TBrowserSwitches pending = FPendingSwitches;
  FPendingSwitches = TBrowserSwitches();
  const std::wstring failure = ApplyBrowserSettings(Settings(), pending);
  if (failure.empty())
    WriteLog(L"Settings of Rectangle \"" + FRectangleName + L"\" applied now that its browser is ready.");
  else
    WriteLog(L"Settings of Rectangle \"" + FRectangleName + L"\" given before its browser was ready: " + failure);
}
