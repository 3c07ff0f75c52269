// PermissionRequested of the webview: its handlers, the delivery of one request to them, and
// the double's posting of a request.
#include "engine_core.h"
#include "permission_args.h"
#include "delivery_queue.h"
#include "webview.h"

namespace engine {

using namespace engine_abi;

HRESULT WebView::add_PermissionRequested(IUnknown* handler, EventRegistrationToken* token) {
  return AddHandler(kPermissionHandlers, L"add_PermissionRequested", handler, token);
}

HRESULT WebView::remove_PermissionRequested(EventRegistrationToken token) {
  return RemoveHandler(kPermissionHandlers, L"remove_PermissionRequested", token);
}

void WebView::DeliverPermissionRequested(const PermissionRequest& request, PermissionDecided decided) {
  auto self = Ref<WebView>::Share(this);  // a handler may release the last outside reference
  auto decision = std::make_shared<PermissionDecision>();
  decision->decided = std::move(decided);
  const std::vector<HandlerList::Registration> targets = handlers_.Snapshot(kPermissionHandlers);
  auto args = Ref<PermissionRequestedArgs>::Adopt(new PermissionRequestedArgs(page_->number, request, decision));
  for (const HandlerList::Registration& r : targets) {
    if (page_->closed || !handlers_.IsRegistered(r.token)) continue;
    static_cast<ICoreWebView2PermissionRequestedEventHandler*>(r.handler.get())->Invoke(this, args.get());
  }
  // The page's request waits no longer for the handlers; a deferral may still hold it.
  decision->Release();
}

void EngineCore::RequestPermission(int32_t number, const PermissionRequest& request) {
  std::shared_ptr<Page> page = FindPage(number);
  if (!page) return;
  const size_t index = page->permissionDecisions.size();
  page->permissionDecisions.push_back(-1);
  Post([page, request, index] {
    auto decided = [page, index](int32_t state) { page->permissionDecisions[index] = state; };
    if (page->sink && !page->closed)
      page->sink->DeliverPermissionRequested(request, decided);
    else
      decided(kPermissionDefault);
  });
}

}  // namespace engine
