// DownloadStarting of the webview (ICoreWebView2_4): its handlers, the delivery of one download
// to them, and the double's start of a download.
#include "delivery_queue.h"
#include "download_objects.h"
#include "engine_core.h"
#include "webview.h"

namespace engine {

using namespace engine_abi;

HRESULT WebView::add_DownloadStarting(IUnknown* handler, EventRegistrationToken* token) {
  return AddHandler(kDownloadHandlers, L"add_DownloadStarting", handler, token);
}

HRESULT WebView::remove_DownloadStarting(EventRegistrationToken token) {
  return RemoveHandler(kDownloadHandlers, L"remove_DownloadStarting", token);
}

void WebView::DeliverDownloadStarting(DownloadOperation* operation, DownloadDecided decided) {
  auto self = Ref<WebView>::Share(this);
  auto hold = std::make_shared<DownloadHold>();
  hold->decision.resultFilePath = operation->ResultFilePath();
  hold->decided = std::move(decided);
  const std::vector<HandlerList::Registration> targets = handlers_.Snapshot(kDownloadHandlers);
  auto args = Ref<DownloadStartingArgs>::Adopt(
      new DownloadStartingArgs(page_->number, Ref<DownloadOperation>::Share(operation), hold));
  for (const HandlerList::Registration& r : targets) {
    if (page_->closed || !handlers_.IsRegistered(r.token)) continue;
    static_cast<ICoreWebView2DownloadStartingEventHandler*>(r.handler.get())->Invoke(this, args.get());
  }
  hold->Release();
}

void EngineCore::StartDownload(int32_t number, const DownloadInfo& info) {
  std::shared_ptr<Page> page = FindPage(number);
  if (!page) return;
  auto operation = Ref<DownloadOperation>::Adopt(new DownloadOperation(number, info));
  const size_t index = page->downloads.size();
  page->downloads.push_back(Page::Download{operation, false, DownloadDecision{}});
  Post([page, index] {
    auto decided = [page, index](const DownloadDecision& decision) {
      Page::Download& download = page->downloads[index];
      download.decided = true;
      download.decision = decision;
      download.operation->SetResultFilePath(decision.resultFilePath);
      // A cancelled download ends at once, as documented: interrupted, USER_CANCELED.
      if (decision.cancel) download.operation->End(kDownloadInterrupted, kDownloadUserCanceled, 0);
    };
    DownloadOperation* operation = page->downloads[index].operation.get();
    if (page->sink && !page->closed)
      page->sink->DeliverDownloadStarting(operation, decided);
    else
      decided(DownloadDecision{FALSE, FALSE, operation->ResultFilePath()});
  });
}

}  // namespace engine
