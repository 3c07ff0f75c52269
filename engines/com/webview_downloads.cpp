// DownloadStarting of the webview (ICoreWebView2_4): its handlers, the delivery of one download
// to them, and the double's start of a download.
#include "delivery_queue.h"
#include "download_objects.h"
#include "engine_core.h"
#include "webview.h"

namespace engine {

using namespace engine_abi;

// Files the handler under kDownloadHandlers (41), apart from the event kinds.
// DeliverDownloadStarting later casts it to the DownloadStarting handler interface.
HRESULT TWebView::add_DownloadStarting(IUnknown* handler, EventRegistrationToken* token) {
  return AddHandler(kDownloadHandlers, L"add_DownloadStarting", handler, token);
}

HRESULT TWebView::remove_DownloadStarting(EventRegistrationToken token) {
  return RemoveHandler(kDownloadHandlers, L"remove_DownloadStarting", token);
}

// Reached from the task that StartDownload posts, through the page's sink. Every handler gets the
// same args, and through them the shared hold.
void TWebView::DeliverDownloadStarting(TDownloadOperation* operation, TDownloadDecided decided) {
  // Keeps this object alive through the loop, in case a handler releases the last reference held
  // elsewhere.
  auto self = TRef<TWebView>::Share(this);
  auto hold = std::make_shared<TDownloadHold>();
  // The decision starts with the operation's current path, so if no handler changes it the
  // download keeps that path.
  hold->Decision.ResultFilePath = operation->ResultFilePath();
  hold->Decided = std::move(decided);
  const std::vector<THandlerList::TRegistration> targets = FHandlers.Snapshot(kDownloadHandlers);
  auto args = TRef<TDownloadStartingArgs>::Adopt(
      new TDownloadStartingArgs(FPage->Number, TRef<TDownloadOperation>::Share(operation), hold));
  for (const THandlerList::TRegistration& r : targets) {
    // Skips a registration that an earlier handler removed, and skips all remaining ones once the
    // page is closed.
    if (FPage->Closed || !FHandlers.IsRegistered(r.Token)) continue;
    static_cast<ICoreWebView2DownloadStartingEventHandler*>(r.Handler.Get())->Invoke(this, args.Get());
  }
  // Comes only after the loop, so every handler has had its turn at hold->Decision before this
  // delivery lets go of the hold.
  hold->Release();
}

void TEngineCore::StartDownload(int32_t number, const TDownloadInfo& info) {
  std::shared_ptr<Page> page = FindPage(number);
  if (!page) return;
  auto operation = TRef<TDownloadOperation>::Adopt(new TDownloadOperation(number, info));
  // Index of the entry pushed next: with two downloads already recorded it is 2, and both posted
  // lambdas find the entry by that index.
  const size_t index = page->Downloads.size();
  page->Downloads.push_back(Page::TDownload{operation, false, TDownloadDecision{}});
  Post([page, index] {
    auto decided = [page, index](const TDownloadDecision& decision) {
      Page::TDownload& download = page->Downloads[index];
      download.Decided = true;
      download.Decision = decision;
      download.Operation->SetResultFilePath(decision.ResultFilePath);
      // A cancelled download ends at once, as documented: interrupted, USER_CANCELED.
      if (decision.Cancel) download.Operation->End(kDownloadInterrupted, kDownloadUserCanceled, 0);
    };
    TDownloadOperation* operation = page->Downloads[index].Operation.Get();
    // Without a sink, or on a closed page, no handler runs: decided gets a default decision at
    // once that keeps the operation's current path.
    if (page->Sink && !page->Closed)
      page->Sink->DeliverDownloadStarting(operation, decided);
    else
      decided(TDownloadDecision{FALSE, FALSE, operation->ResultFilePath()});
  });
}

}  // namespace engine
