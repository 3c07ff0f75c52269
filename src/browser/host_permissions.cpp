// The browser host's permission rules: kept until the browser is ready, then applied inside
// each PermissionRequested event (a decision is a state put on the arguments, no host script).
#include "browser/tamrel_edge_browser.h"
#include "browser/trusted_origins.h"
#include "support/diagnostic_log.h"
#include "support/text.h"
#include "webview2/engine_string.h"

namespace {
// Maps a state from TPermissionRules::Decide to the log's wording; any value other than allow or
// deny, which includes the ask rule (DEFAULT), reads as left to the prompt.
const wchar_t* DecisionText(int state) {
  switch (state) {
    case COREWEBVIEW2_PERMISSION_STATE_ALLOW: return L"allowed";
    case COREWEBVIEW2_PERMISSION_STATE_DENY: return L"denied";
    default: return L"left to the browser's prompt";
  }
}

std::wstring SubscriptionFailure(HRESULT hr) {
  return L"The browser refused the permission requests' event (add_PermissionRequested, HRESULT 0x" +
         HexUpper8(static_cast<uint32_t>(hr)) + L").";
}
}  // namespace

// The rules are always stored. The subscription is made here only when the browser is ready and
// some rule exists. An empty return means success, or that the rules wait for
// SubscribePermissionRules.
std::wstring TTamrelEdgeBrowser::SetPermissionRules(const TPermissionRules& rules) {
  FPermissionRules = rules;
  if (!IsReady() || FPermissionRules.Empty()) return std::wstring();
  const HRESULT hr = SubscribePermissionRequests();
  return FAILED(hr) ? SubscriptionFailure(hr) : std::wstring();
}

// The deferred half of SetPermissionRules: with no caller to hand a failure to, the outcome goes
// to the log.
void TTamrelEdgeBrowser::SubscribePermissionRules() {
  if (FPermissionRules.Empty()) return;
  const HRESULT hr = SubscribePermissionRequests();
  if (FAILED(hr))
    WriteLog(L"Permissions of Rectangle \"" + FRectangleName + L"\" given before its browser was ready: " +
             SubscriptionFailure(hr));
  else
    WriteLog(L"Permissions of Rectangle \"" + FRectangleName + L"\" applied now that its browser is ready.");
}

// Runs inside the PermissionRequested event, and the decision is only a state put on args. A
// negative Decide result leaves the request untouched.
void TTamrelEdgeBrowser::HandlePermissionRequested(ICoreWebView2PermissionRequestedEventArgs* args) {
  if (!args) return;
  COREWEBVIEW2_PERMISSION_KIND kind = COREWEBVIEW2_PERMISSION_KIND_UNKNOWN_PERMISSION;
  if (FAILED(args->get_PermissionKind(&kind))) return;
  // A kind without a rule of its own takes the * rule; for example, camera (kind 2) with only
  // "*=deny" gives DENY.
  const int state = FPermissionRules.Decide(kind);
  if (state < 0) return;  // no rule: the runtime decides, as without rules
  const HRESULT hr = args->put_State(state);
  TEngineString uri;
  // A failed get_Uri leaves the origin empty instead of stopping, because the state has already
  // been put.
  if (FAILED(args->get_Uri(uri.Receive()))) uri = TEngineString();
  const std::wstring origin = OriginOfURL(uri.Text());
  // Only the first decision per kind and origin is logged; once the log's set is full, JustFull
  // lets one line say so, and later decisions go unlogged.
  if (FPermissionLog.First(kind, origin)) {
    std::wstring line = L"Permission " + PermissionKindName(kind) + L" for " + OriginForText(origin) +
                        L" in Rectangle \"" + FRectangleName + L"\": " + DecisionText(state);
    if (FAILED(hr)) line += L" refused by the browser (HRESULT 0x" + HexUpper8(static_cast<uint32_t>(hr)) + L")";
    WriteLog(line + L".");
  } else if (FPermissionLog.JustFull()) {
    WriteLog(L"Permissions of Rectangle \"" + FRectangleName + L"\": further decisions are not logged.");
  }
}
