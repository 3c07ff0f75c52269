// Recovery after a process failure. The failure reaches the host first (its ProcessFailed
// event, queued as every event is); then, from a message to the host's own window and so
// never inside the engine's handler, a page whose renderer exited or hangs is reloaded, and a
// browser whose browser process exited is created again in the same window, with the host's
// settings (they live in the host), the web libraries and the served folder mapped again and
// the last page opened. A second failure within a minute stops the recovery of that browser,
// so a page that crashes on every load cannot loop.
#include <windows.h>
#include "browser/browser_event_details.h"
#include "browser/tamrel_edge_browser.h"
#include "support/diagnostic_log.h"
#include "support/text.h"

namespace {
constexpr ULONGLONG kRecoveryWindowMs = 60 * 1000;

bool StartsWithText(const std::wstring& text, const std::wstring& prefix) {
  return text.size() >= prefix.size() && SameTextAscii(text.substr(0, prefix.size()), prefix);
}
}  // namespace

void TTamrelEdgeBrowser::SetRecoveryEnabled(bool enabled) {
  FRecovery = enabled;
  if (enabled) {
    FRecoveryStopped = false;
    FFailedBefore = false;
  }
}

void TTamrelEdgeBrowser::PlanRecovery(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
  if (kind != COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED &&
      kind != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED &&
      kind != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE)
    return;  // the runtime makes its other processes again itself
  if (!FRecovery || FRecoveryStopped) return;
  // A browser whose process exited is recovered whatever a renderer failure planned before.
  if (FPendingRecovery >= 0) {
    if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED) FPendingRecovery = kind;
    return;
  }
  const ULONGLONG now = GetTickCount64();
  if (FFailedBefore && now - FLastFailureTick < kRecoveryWindowMs) {
    FRecoveryStopped = true;
    WriteLog(L"Recovery stopped for Rectangle \"" + FRectangleName +
             L"\": its browser failed again within a minute (ProcessFailedKind=" + DecimalText(kind) + L").");
    return;
  }
  FFailedBefore = true;
  FLastFailureTick = now;
  FPendingRecovery = kind;
  // Behind the failure's own delivery, which was queued before.
  if (!Handle() || !PostMessageW(Handle(), WM_HOSTRECOVERY, 0, 0)) {
    FPendingRecovery = -1;
    WriteLog(L"Recovery of Rectangle \"" + FRectangleName + L"\" not started: its browser window takes no messages.");
  }
}

void TTamrelEdgeBrowser::Recover() {
  const int kind = FPendingRecovery;
  FPendingRecovery = -1;
  if (kind < 0 || !FRecovery) return;
  if (kind != COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED) {
    WriteLog(L"Recovering Rectangle \"" + FRectangleName + L"\": reloading the page (ProcessFailedKind=" +
             DecimalText(kind) + L").");
    if (WebView()) WebView()->Reload();
    return;
  }
  WriteLog(L"Recovering Rectangle \"" + FRectangleName +
           L"\": creating the browser again after its browser process exited.");
  // A navigation the publication asked for meanwhile wins over the last page.
  if (std::holds_alternative<std::monostate>(FPendingNavigation)) FPendingNavigation = LastPage();
  RecreateWebView();
}

void TTamrelEdgeBrowser::RememberPage() {
  const std::wstring url = CurrentURL(WebView());
  if (url.empty()) return;  // about:blank, or an HTML text shown: FLastHTML says which
  FLastURL = url;
  FLastHTML.clear();
}

TPendingNavigation TTamrelEdgeBrowser::LastPage() const {
  if (!FLastURL.empty()) {
    if (!FServedHost.empty() && StartsWithText(FLastURL, L"https://" + FServedHost + L"/"))
      return TPendingServedFolder{FServedHost, FServedFolder, FLastURL};
    return TPendingURL{FLastURL};
  }
  if (!FLastHTML.empty()) return TPendingHTML{FLastHTML};
  return TPendingNavigation();
}
