// NavigationStarting's Cancel and NewWindowRequested, as WebView2 documents them. A cancelled
// navigation stops (Page.stopLoading; its document request, when paused, fails as aborted) and
// NavigationCompleted reports it with IsSuccess FALSE and OPERATION_CANCELED, the page staying
// as it was. A page's new window (new_window_shim.h) goes to the NewWindowRequested handlers:
// a WebView put as NewWindow shows the URL, Handled TRUE opens nothing, and otherwise the
// engine opens its own popup, a page target of the browser that lives until the webview closes.
#include <algorithm>

#include "chromium_control.h"
#include "chromium_core.h"
#include "engine_control.h"
#include "json_access.h"
#include "text_utf8.h"
#include "webview.h"

namespace chromium {
namespace {
constexpr int32_t kOperationCanceled = 14;  // COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED
}  // namespace

bool TChromiumCore::DeliverStarting(const TState& s, const engine::TEventData& data) {
  if (!Deliver(s, engineEventNavigationStarting, data)) return false;
  if (!s->Page->NavigationCancelled) return true;
  s->Page->NavigationCancelled = false;
  s->CancelledLoader = s->Nav.LoaderId;
  s->Send("Page.stopLoading", TJson::object());
  s->AwaitingCommit = false;
  FlushDeferredScripts(s);
  Complete(s, false, kOperationCanceled);
  return false;
}

bool TChromiumCore::FailCancelledDocument(const TState& s, const TJson& params) {
  if (s->CancelledLoader.empty() || Text(params, "resourceType") != "Document" ||
      Text(params, "frameId") != s->TargetId || Text(params, "networkId") != s->CancelledLoader)
    return false;
  s->Send("Fetch.failRequest", TJson{{"requestId", Text(params, "requestId")}, {"errorReason", "Aborted"}});
  return true;
}

void TChromiumCore::OnNewWindow(const TState& s, const std::string& payload) {
  const TJson request = TJson::parse(payload, nullptr, false);
  if (!request.is_object()) return;
  const std::wstring uri = FromUtf8(Text(request, "u"));
  const BOOL user = Has(request, "g") && Member(request, "g").is_boolean() && Member(request, "g").get<bool>();
  std::weak_ptr<TPageState> weak = s;
  auto decided = [this, weak, uri](const engine::TNewWindowOutcome& outcome) {
    TState state = weak.lock();
    if (!state || state->Page->Closed) return;
    if (outcome.NewWindow) {
      // The WebView the handler gave shows the content.
      for (const auto& entry : FPages)
        if (engine::TWebView::Serves(entry.second->Page->Sink, outcome.NewWindow.Get())) {
          Navigate(*entry.second->Page, uri);
          return;
        }
      return;
    }
    if (outcome.Handled) return;
    // Nobody handled it: the runtime's own popup, here a page target of the same browser.
    const std::string url = ToUtf8(uri);
    state->Send("Target.createTarget", TJson{{"url", url}, {"newWindow", true}}, [weak, uri](const TJson& answer) {
      TState held = weak.lock();
      if (!held || !Has(answer, "result")) return;
      const std::string target = Text(Member(answer, "result"), "targetId");
      held->Browser->AddOwnTarget(target);
      if (held->Page->Closed) {
        held->Browser->Cdp().Send("Target.closeTarget", TJson{{"targetId", target}});
        return;
      }
      held->PopupTargets.push_back(target);
      held->PopupUrls.push_back(uri);
    });
  };
  const std::shared_ptr<engine::Page> page = s->Page;
  if (page->Sink && !page->Closed)
    page->Sink->DeliverNewWindow(uri, user, decided);
  else
    decided(engine::TNewWindowOutcome());
}

void TChromiumCore::ClosePopups(const TState& s) {
  for (const std::string& target : s->PopupTargets)
    s->Browser->Cdp().Send("Target.closeTarget", TJson{{"targetId", target}});
  s->PopupTargets.clear();
}

bool TChromiumCore::PopupUrls(HWND window, std::vector<std::wstring>& urls) const {
  const TState s = ByWindow(window);
  if (!s) return false;
  urls = s->PopupUrls;
  return true;
}

}  // namespace chromium

extern "C" int32_t __cdecl ChromiumEngine_Popups(HWND window, wchar_t* urls, int32_t cap) {
  try {
    std::vector<std::wstring> made;
    if (!chromium::TChromiumCore::Instance().PopupUrls(window, made)) return -1;
    std::wstring joined;
    for (const std::wstring& url : made) joined += url + L"\n";
    if (urls && cap > 0) {
      const size_t n = std::min(joined.size(), static_cast<size_t>(cap - 1));
      joined.copy(urls, n);
      urls[n] = L'\0';
    }
    return static_cast<int32_t>(made.size());
  } catch (...) {
    return -1;
  }
}
