// PermissionRequested of the webview: its handlers, the delivery of one request to them, and
// the double's posting of a request.
#include "engine_core.h"
#include "permission_args.h"
#include "delivery_queue.h"
#include "webview.h"

namespace engine {

using namespace engine_abi;

HRESULT TWebView::add_PermissionRequested(IUnknown* handler, EventRegistrationToken* token) {
  return AddHandler(kPermissionHandlers, L"add_PermissionRequested", handler, token);
}

HRESULT TWebView::remove_PermissionRequested(EventRegistrationToken token) {
  return RemoveHandler(kPermissionHandlers, L"remove_PermissionRequested", token);
}

void TWebView::DeliverPermissionRequested(const TPermissionRequest& request, TPermissionDecided decided) {
  auto self = TRef<TWebView>::Share(this);  // a handler may release the last outside reference
  auto decision = std::make_shared<TPermissionDecision>();
  decision->Decided = std::move(decided);
  const std::vector<THandlerList::TRegistration> targets = FHandlers.Snapshot(kPermissionHandlers);
  auto args = TRef<TPermissionRequestedArgs>::Adopt(new TPermissionRequestedArgs(FPage->Number, request, decision));
  for (const THandlerList::TRegistration& r : targets) {
    if (FPage->Closed || !FHandlers.IsRegistered(r.Token)) continue;
    static_cast<ICoreWebView2PermissionRequestedEventHandler*>(r.Handler.Get())->Invoke(this, args.Get());
  }
  // The page's request waits no longer for the handlers; a deferral may still hold it.
  decision->Release();
}

void TEngineCore::RequestPermission(int32_t number, const TPermissionRequest& request) {
  std::shared_ptr<Page> page = FindPage(number);
  if (!page) return;
  const size_t index = page->PermissionDecisions.size();
  page->PermissionDecisions.push_back(-1);
  Post([page, request, index] {
    auto decided = [page, index](int32_t state) { page->PermissionDecisions[index] = state; };
    if (page->Sink && !page->Closed)
      page->Sink->DeliverPermissionRequested(request, decided);
    else
      decided(kPermissionDefault);
  });
}

}  // namespace engine
