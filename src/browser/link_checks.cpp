// The browser host's link rules (zkTamrelLinks): a navigation a page starts towards a site that
// is not allowed is cancelled in NavigationStarting, and a page's request for a new window is
// answered as the publication chose. The publication's own navigations are never checked.
#include <algorithm>
#include <utility>
#include "browser/default_browser.h"
#include "browser/tamrel_edge_browser.h"
#include "browser/trusted_origins.h"
#include "support/diagnostic_log.h"
#include "support/text.h"
#include "webview2/com_handler.h"
#include "webview2/engine_string.h"

namespace {
// Own navigations whose start has not come are few; an engine that never starts one (a refused
// URL) must not make the list grow.
constexpr size_t kMostOwnOrigins = 8;
// A page cannot make the plug-in open more than a few addresses in the default browser at once:
// what it asks beyond these before they are opened is dropped.
constexpr size_t kMostLinksToOpen = 4;

std::wstring UriOf(ICoreWebView2NavigationStartingEventArgs* args) {
  TEngineString uri;
  return args && SUCCEEDED(args->get_Uri(uri.Receive())) ? uri.Text() : std::wstring();
}
}  // namespace

void TTamrelEdgeBrowser::SetLinkRules(TLinkRules rules) {
  FLinks = std::move(rules);
  WriteLog(L"Links of Rectangle \"" + FRectangleName + L"\": " + FLinks.Describe() +
           (IsReady() ? L"" : L" (new windows handled once the browser is ready)"));
  if (IsReady()) SubscribeNewWindows();
}

void TTamrelEdgeBrowser::NoteOwnNavigation(const std::wstring& url) {
  std::wstring origin = OriginOfURL(url);
  if (origin.empty()) return;  // nothing a page's navigation could be taken for
  if (FOwnOrigins.size() == kMostOwnOrigins) FOwnOrigins.erase(FOwnOrigins.begin());
  FOwnOrigins.push_back(std::move(origin));
}

bool TTamrelEdgeBrowser::CheckNavigation(ICoreWebView2NavigationStartingEventArgs* args) {
  // The starts of the publication's own navigations are taken off the list whatever the rules,
  // so that none stays to let a page's later navigation through.
  if (!args || (FLinks.Allowed.empty() && FOwnOrigins.empty())) return true;
  const std::wstring url = UriOf(args);
  UINT64 id = 0;
  if (FAILED(args->get_NavigationId(&id))) id = 0;
  // A redirect of the publication's own navigation keeps that navigation's id.
  if (id != 0 && id == FOwnNavigationId) return true;
  const auto own = std::find(FOwnOrigins.begin(), FOwnOrigins.end(), OriginOfURL(url));
  if (own != FOwnOrigins.end()) {
    FOwnOrigins.erase(own);
    FOwnNavigationId = id;
    return true;
  }
  if (FLinks.Allows(url)) return true;
  args->put_Cancel(TRUE);
  if (FPageLog.Admit(FRectangleName))
    WriteLog(L"Navigation of Rectangle \"" + FRectangleName + L"\" to " + url +
             L" cancelled: not among its allowed sites" +
             (FLinks.Other == TOtherLinks::Browser ? L"; sent to the default browser." : L"."));
  if (FLinks.Other == TOtherLinks::Browser) SendToDefaultBrowser(url);
  return false;
}

void TTamrelEdgeBrowser::SubscribeNewWindows() {
  FNewWindowSubscription.Reset();
  // The runtime's own popup needs no handler.
  if (FLinks.NewWindows == TNewWindows::Window || !WebView()) return;
  const std::shared_ptr<TBrowserLink> link = Link();
  auto handler = TNewWindowRequestedHandler::Make(
      L"the NewWindowRequested event", [link](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
        if (link->Browser) static_cast<TTamrelEdgeBrowser*>(link->Browser)->HandleNewWindowRequested(args);
      });
  FNewWindowSubscription = SubscribeEvent(WebView(), &ICoreWebView2::add_NewWindowRequested,
                                          &ICoreWebView2::remove_NewWindowRequested, handler.Get());
  if (!FNewWindowSubscription)
    WriteLog(L"New windows of Rectangle \"" + FRectangleName + L"\" stay the runtime's: NewWindowRequested refused.");
}

void TTamrelEdgeBrowser::HandleNewWindowRequested(ICoreWebView2NewWindowRequestedEventArgs* args) {
  if (!args) return;
  TEngineString uri;
  const std::wstring url = SUCCEEDED(args->get_Uri(uri.Receive())) ? uri.Text() : std::wstring();
  const TNewWindows choice = FLinks.NewWindows;
  if (choice == TNewWindows::Window) return;
  // Handled with no new WebView: the runtime opens nothing.
  args->put_Handled(TRUE);
  const wchar_t* outcome = L"blocked";
  if (choice == TNewWindows::Same) {
    outcome = L"opened in this browser";
    // A page's navigation like any other: the allowed sites apply to it.
    if (FAILED(Navigate(url))) outcome = L"not opened: the browser refused the URL";
  } else if (choice == TNewWindows::Browser) {
    outcome = L"sent to the default browser";
  }
  if (FPageLog.Admit(FRectangleName))
    WriteLog(L"New window for " + url + L" from Rectangle \"" + FRectangleName + L"\" " + outcome + L".");
  if (choice == TNewWindows::Browser) SendToDefaultBrowser(url);
}

void TTamrelEdgeBrowser::SendToDefaultBrowser(const std::wstring& url) {
  if (FLinksToOpen.size() == kMostLinksToOpen) {
    if (FPageLog.Admit(FRectangleName))
      WriteLog(L"The default browser is not asked to open " + url + L" for Rectangle \"" + FRectangleName +
               L"\": the page asked for more than " + UnsignedText(kMostLinksToOpen) + L" at once.");
    return;
  }
  FLinksToOpen.push_back(url);
  if (FLinksToOpen.size() > 1) return;  // the message is on its way
  if (!Handle() || !PostMessageW(Handle(), WM_HOSTOPENLINKS, 0, 0)) {
    WriteLog(L"The default browser was not asked to open " + url + L": the browser window takes no messages.");
    FLinksToOpen.clear();
  }
}

void TTamrelEdgeBrowser::OpenQueuedLinks() {
  const std::vector<std::wstring> links = std::exchange(FLinksToOpen, {});
  for (const std::wstring& url : links)
    if (!OpenInDefaultBrowser(url))
      WriteLog(L"The default browser did not open " + url + L" for Rectangle \"" + FRectangleName +
               L"\" (only http and https links are sent there).");
}
