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

bool ChromiumCore::DeliverStarting(const State& s, const engine::EventData& data) {
  if (!Deliver(s, ENGINE_EVENT_NAVIGATION_STARTING, data)) return false;
  if (!s->page->navigationCancelled) return true;
  s->page->navigationCancelled = false;
  s->cancelledLoader = s->nav.loaderId;
  s->Send("Page.stopLoading", Json::object());
  s->awaitingCommit = false;
  FlushDeferredScripts(s);
  Complete(s, false, kOperationCanceled);
  return false;
}

bool ChromiumCore::FailCancelledDocument(const State& s, const Json& params) {
  if (s->cancelledLoader.empty() || Text(params, "resourceType") != "Document" ||
      Text(params, "frameId") != s->targetId || Text(params, "networkId") != s->cancelledLoader)
    return false;
  s->Send("Fetch.failRequest", Json{{"requestId", Text(params, "requestId")}, {"errorReason", "Aborted"}});
  return true;
}

void ChromiumCore::OnNewWindow(const State& s, const std::string& payload) {
  const Json request = Json::parse(payload, nullptr, false);
  if (!request.is_object()) return;
  const std::wstring uri = FromUtf8(Text(request, "u"));
  const BOOL user = Has(request, "g") && Member(request, "g").is_boolean() && Member(request, "g").get<bool>();
  std::weak_ptr<PageState> weak = s;
  auto decided = [this, weak, uri](const engine::TNewWindowOutcome& outcome) {
    State state = weak.lock();
    if (!state || state->page->closed) return;
    if (outcome.NewWindow) {
      // The WebView the handler gave shows the content.
      for (const auto& entry : pages_)
        if (engine::WebView::Serves(entry.second->page->sink, outcome.NewWindow.get())) {
          Navigate(*entry.second->page, uri);
          return;
        }
      return;
    }
    if (outcome.Handled) return;
    // Nobody handled it: the runtime's own popup, here a page target of the same browser.
    const std::string url = ToUtf8(uri);
    state->Send("Target.createTarget", Json{{"url", url}, {"newWindow", true}}, [weak, uri](const Json& answer) {
      State held = weak.lock();
      if (!held || !Has(answer, "result")) return;
      const std::string target = Text(Member(answer, "result"), "targetId");
      held->browser->AddOwnTarget(target);
      if (held->page->closed) {
        held->browser->Cdp().Send("Target.closeTarget", Json{{"targetId", target}});
        return;
      }
      held->popupTargets.push_back(target);
      held->popupUrls.push_back(uri);
    });
  };
  const std::shared_ptr<engine::Page> page = s->page;
  if (page->sink && !page->closed)
    page->sink->DeliverNewWindow(uri, user, decided);
  else
    decided(engine::TNewWindowOutcome());
}

void ChromiumCore::ClosePopups(const State& s) {
  for (const std::string& target : s->popupTargets)
    s->browser->Cdp().Send("Target.closeTarget", Json{{"targetId", target}});
  s->popupTargets.clear();
}

bool ChromiumCore::PopupUrls(HWND window, std::vector<std::wstring>& urls) const {
  const State s = ByWindow(window);
  if (!s) return false;
  urls = s->popupUrls;
  return true;
}

}  // namespace chromium

extern "C" int32_t __cdecl ChromiumEngine_Popups(HWND window, wchar_t* urls, int32_t cap) {
  try {
    std::vector<std::wstring> made;
    if (!chromium::ChromiumCore::Instance().PopupUrls(window, made)) return -1;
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
