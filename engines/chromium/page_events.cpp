// Protocol events of a page turned into WebView2's events. WebView2's order for a top-level
// navigation is NavigationStarting, SourceChanged, ContentLoading, HistoryChanged,
// NavigationCompleted; the protocol reports the start (frameStartedNavigating), the commit
// (frameNavigated, or navigatedWithinDocument for a fragment) and the load (loadEventFired).
#include "base64.h"
#include "chromium_core.h"
#include "engine_control.h"
#include "new_window_shim.h"
#include "page_shim.h"
#include "protocol_json.h"
#include "permission_shim.h"
#include "text_utf8.h"

namespace chromium {
namespace {

bool IsSameDocument(const std::string& type) { return type == "sameDocument" || type == "historySameDocument"; }

std::string WithoutFragment(const std::string& url) {
  const size_t hash = url.find('#');
  return hash == std::string::npos ? url : url.substr(0, hash);
}

}  // namespace

bool TChromiumCore::Deliver(const TState& s, int32_t event, const engine::TEventData& data) {
  const std::shared_ptr<engine::Page> page = s->Page;
  if (page->Closed) return false;
  if (page->Sink) page->Sink->DeliverEvent(event, data);
  return !page->Closed;
}

bool TChromiumCore::Complete(const TState& s, bool success, int32_t status) {
  if (s->Nav.Completed) return !s->Page->Closed;
  s->Nav.Completed = true;
  engine::TEventData data;
  data.IsSuccess = success ? TRUE : FALSE;
  data.WebErrorStatus = success ? 0 : status;
  data.NavigationId = s->Nav.Id;
  return Deliver(s, engineEventNavigationCompleted, data);
}

bool TChromiumCore::StartNavigation(const TState& s, const std::string& loaderId, const std::string& url,
                                    const std::string& type) {
  // A navigation still on its way is superseded by the new one.
  if (!s->Nav.Completed && !Complete(s, false, 14)) return false;
  TNavigation nav;
  nav.Id = s->NextNavigationId++;
  nav.LoaderId = loaderId;
  nav.SameDocument = IsSameDocument(type);
  nav.Reload = type == "reload" || type == "reloadBypassingCache";
  nav.Completed = false;
  s->Nav = nav;
  engine::TEventData data;
  data.Uri = engine::TNullableText{false, ShownUrl(url)};
  data.NavigationId = nav.Id;
  return DeliverStarting(s, data);
}

void TChromiumCore::OnEvent(const TBrowserProcess* browser, const std::string& session, const std::string& method,
                            const TJson& params) {
  if (session.empty()) {
    OnBrowserEvent(browser, method, params);
    return;
  }
  TState s = BySession(browser, session);
  if (!s || s->Page->Closed) return;
  // The page state and its browser stay alive until this event is handled, whatever the
  // handlers do (a host script may destroy the very browser host).
  const TState hold = s;
  if (method == "Page.frameStartedNavigating") {
    if (Text(params, "frameId") != s->TargetId) return;
    const std::string loader = Text(params, "loaderId");
    // A redirect starts again with the same loader: same navigation id.
    if (!s->Nav.Completed && !loader.empty() && loader == s->Nav.LoaderId) {
      engine::TEventData data;
      data.Uri = engine::TNullableText{false, ShownUrl(Text(params, "url"))};
      data.NavigationId = s->Nav.Id;
      DeliverStarting(s, data);
      return;
    }
    StartNavigation(s, loader, Text(params, "url"), Text(params, "navigationType"));
  } else if (method == "Page.frameNavigated") {
    NoteFrameOrigin(s, Member(params, "frame"));
    OnFrameNavigated(s, Member(params, "frame"));
  } else if (method == "Page.frameAttached") {
    s->FrameParents[Text(params, "frameId")] = Text(params, "parentFrameId");
  } else if (method == "Page.frameDetached") {
    s->FrameOrigins.erase(Text(params, "frameId"));
    s->FrameParents.erase(Text(params, "frameId"));
  } else if (method == "Page.navigatedWithinDocument") {
    if (Text(params, "frameId") == s->TargetId) OnNavigatedWithinDocument(s, params);
  } else if (method == "Page.loadEventFired") {
    OnLoaded(s);
  } else if (method == "Page.frameStoppedLoading") {
    if (Text(params, "frameId") == s->TargetId) OnLoaded(s);
  } else if (method == "Runtime.bindingCalled") {
    OnBinding(s, params);
  } else if (method == "Page.javascriptDialogOpening") {
    OnDialogOpening(s);
  } else if (method == "Fetch.requestPaused") {
    OnRequestPaused(s, params);
  } else if (method == "Inspector.targetCrashed") {
    engine::TEventData data;
    data.ProcessFailedKind = 1;    // COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED
    data.ProcessFailedReason = 3;  // COREWEBVIEW2_PROCESS_FAILED_REASON_CRASHED; no exit code is told
    Deliver(s, engineEventProcessFailed, data);
  }
}

void TChromiumCore::OnFrameNavigated(const TState& s, const TJson& frame) {
  if (!frame.is_object() || Has(frame, "parentId") || Text(frame, "id") != s->TargetId) return;
  const std::string loader = Text(frame, "loaderId");
  const bool errorPage = Has(frame, "unreachableUrl");
  const std::string url = errorPage ? Text(frame, "unreachableUrl") : Text(frame, "url");
  if (s->Nav.Completed || s->Nav.LoaderId != loader) {
    // A document that arrived without a start of its own still gets one.
    if (!StartNavigation(s, loader, url, "differentDocument")) return;
  }
  s->Nav.Committed = true;
  s->Nav.ErrorPage = errorPage;
  s->AwaitingCommit = false;
  // The committed document exists already: scripts registered from now on start with the next.
  FlushDeferredScripts(s);

  const std::wstring shown = ShownUrl(url);
  const bool changed = shown != s->Page->Source;
  s->Page->Source = shown;
  RefreshHistory(s);
  if (changed || !s->Nav.Reload) {
    engine::TEventData data;
    data.IsNewDocument = TRUE;
    if (!Deliver(s, engineEventSourceChanged, data)) return;
  }
  engine::TEventData loading;
  loading.IsErrorPage = errorPage ? TRUE : FALSE;
  loading.NavigationId = s->Nav.Id;
  if (!Deliver(s, engineEventContentLoading, loading)) return;
  // The joint session history changed (a reload keeps it): after SourceChanged and ContentLoading.
  if (!s->Nav.Reload) Deliver(s, engineEventHistoryChanged, engine::TEventData{});
}

void TChromiumCore::OnNavigatedWithinDocument(const TState& s, const TJson& params) {
  const std::wstring shown = ShownUrl(Text(params, "url"));
  const bool changed = shown != s->Page->Source;
  const bool ours = !s->Nav.Completed && s->Nav.SameDocument;
  s->Page->Source = shown;
  RefreshHistory(s);
  if (ours) {
    s->Nav.Committed = true;
    s->AwaitingCommit = false;
    FlushDeferredScripts(s);
  }
  if (changed) {
    engine::TEventData data;
    data.IsNewDocument = FALSE;
    if (!Deliver(s, engineEventSourceChanged, data)) return;
  }
  if (!Deliver(s, engineEventHistoryChanged, engine::TEventData{})) return;
  if (ours) Complete(s, true, 0);
}

void TChromiumCore::OnLoaded(const TState& s) {
  if (s->Nav.Completed || !s->Nav.Committed || s->Nav.SameDocument) return;
  RefreshHistory(s);
  const bool failed = s->Nav.ErrorPage || s->Nav.ErrorStatus >= 0;
  Complete(s, !failed, failed ? (s->Nav.ErrorStatus >= 0 ? s->Nav.ErrorStatus : 0) : 0);
}

void TChromiumCore::OnBinding(const TState& s, const TJson& params) {
  const std::string name = Text(params, "name");
  const TJson& payloadMember = Member(params, "payload");
  if (!payloadMember.is_string()) return;
  const std::string& payload = payloadMember.get_ref<const std::string&>();
  if (name == kTitleBinding) {
    const std::wstring title = FromUtf8(payload);
    if (title == s->Page->Title) return;
    s->Page->Title = title;
    Deliver(s, engineEventDocumentTitleChanged, engine::TEventData{});
    return;
  }
  if (name == kNewWindowBinding) {
    OnNewWindow(s, payload);
    return;
  }
  if (name == kPermissionBinding) {
    OnPermissionBinding(s, payload);
    return;
  }
  if (name != kMessageBinding || !s->Page->WebMessageEnabled) return;
  const TJson message = ParseProtocolJson(payload);
  if (!message.is_object()) return;
  // Only the top-level document's messages raise the webview's WebMessageReceived; a frame's
  // belong to that frame (ICoreWebView2Frame), which this engine does not offer.
  if (!Has(message, "t") || !Member(message, "t").is_boolean() || !Member(message, "t").get<bool>()) return;
  const std::string json = Has(message, "m") ? Text(message, "m") : std::string("null");
  // The page's JSON.stringify writes a lone surrogate as its escape: read it as JSON.parse does.
  const TJson value = ParseProtocolJson(json);
  const bool isString = value.is_string();
  const std::wstring text = FromUtf8(isString ? value.get_ref<const std::string&>() : json);
  const std::wstring source = ShownUrl(Text(message, "u"));
  const std::shared_ptr<engine::Page> page = s->Page;
  if (page->Sink && !page->Closed) page->Sink->DeliverWebMessage(source, text, isString);
}

void TChromiumCore::OnRequestPaused(const TState& s, const TJson& params) {
  const std::string requestId = Text(params, "requestId");
  const std::string url = Text(Member(params, "request"), "url");
  if (FailCancelledDocument(s, params)) return;
  if (ContinueFileRequest(s, requestId, url)) return;
  if (ServeVirtualHost(s, requestId, Member(params, "request"), Text(params, "resourceType"), Text(params, "frameId")))
    return;
  auto it = s->StringDocuments.find(WithoutFragment(url));
  if (it == s->StringDocuments.end()) {
    s->Send("Fetch.continueRequest", TJson{{"requestId", requestId}});
    return;
  }
  // The document's origin is opaque, as an about:blank page of NavigateToString has one: it has no host.
  if (Text(params, "resourceType") == "Document") s->FrameOrigins[Text(params, "frameId")] = std::string();
  s->Send("Fetch.fulfillRequest",
          TJson{{"requestId", requestId},
                {"responseCode", 200},
                {"responseHeaders",
                 TJson::array({TJson{{"name", "Content-Type"}, {"value", "text/html; charset=utf-8"}},
                               TJson{{"name", "Content-Security-Policy"}, {"value", kStringDocumentSandbox}}})},
                {"body", Base64Encode(it->second)}});
}

void TChromiumCore::OnBrowserClosed(const TBrowserProcess* browser) {
  std::vector<TState> affected;
  for (const auto& entry : FPages)
    if (entry.second->Browser.get() == browser) affected.push_back(entry.second);
  for (const TState& s : affected) {
    engine::TEventData data;
    data.ProcessFailedKind = 0;  // COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED
    Deliver(s, engineEventProcessFailed, data);
    // As WebView2 does, the webview is closed with its browser.
    if (!s->Page->Closed) ClosePage(*s->Page);
  }
}

}  // namespace chromium
