/*
 * Maps the engine's page operations onto DevTools protocol commands, with one headless browser
 * page per webview. TChromiumCore keeps a TPageState for each engine::Page in FPages. OpenPage
 * creates that state and ClosePage removes it, and most commands look it up first and treat a
 * missing one as a closed page. Reply callbacks hold only a weak_ptr to the state, so replies for
 * a page closed in the meantime do nothing. Navigations and document scripts are sequenced so that
 * a script added while a navigation is in flight applies only from the next navigation on.
 * Deliveries to handlers go through engine::Post.
 */
#include "chromium_core.h"

#include <algorithm>
#include <cmath>

#include "base64.h"
#include "delivery_queue.h"
#include "new_window_shim.h"
#include "page_shim.h"
#include "scoped_handle.h"
#include "protocol_json.h"
#include "text_utf8.h"
#include "uri_check.h"
#include "url_mapping.h"

namespace engine {
// The Chromium engine's behaviour is its Chromium core.
EngineBehaviour& Behaviour() { return chromium::TChromiumCore::Instance(); }
}  // namespace engine

namespace chromium {
namespace {

// Nothing crosses into the plug-in as a C++ exception: a failure inside the engine reads as
// E_FAIL, or as nothing done for a call without a result.
template <typename F>
HRESULT Guarded(F&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return E_FAIL;
  }
}
template <typename F>
void Quietly(F&& body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

// NavigateToString measures this limit after converting to UTF-8. So 800,000 characters that take
// three UTF-8 bytes each (2.4 MB) are refused even though the wide string holds fewer characters
// than the limit.
constexpr size_t kMaxStringDocumentBytes = 2 * 1024 * 1024;
// ApplyMetrics clamps Zoom into this range, while SetZoom still stores and reports the factor it
// was given.
constexpr double kMinZoom = 0.25, kMaxZoom = 5.0;  // the range the runtime normalises into

}  // namespace

// A function-local static, so there is one core per process, built on first use. The constructor
// is private, so this is the only way to obtain it.
TChromiumCore& TChromiumCore::Instance() {
  static TChromiumCore core;
  return core;
}

// Null when the page was never opened here or ClosePage has already removed it. Callers read null
// as a closed page.
TChromiumCore::TState TChromiumCore::StateOf(engine::Page& page) const {
  auto it = FPages.find(&page);
  return it == FPages.end() ? nullptr : it->second;
}

// A linear search, because protocol events name a session, not a page. The browser pointer is
// checked too, so equal session strings from different browsers stay apart.
TChromiumCore::TState TChromiumCore::BySession(const TBrowserProcess* browser, const std::string& session) const {
  for (const auto& entry : FPages)
    if (entry.second->Browser.get() == browser && entry.second->SessionId == session) return entry.second;
  return nullptr;
}

// The handlers capture the raw pointer so that OnEvent and OnBrowserClosed can tell which browser
// spoke. They also capture this, which is valid because the core is the process-wide instance.
void TChromiumCore::Listen(const std::shared_ptr<TBrowserProcess>& browser) {
  const TBrowserProcess* raw = browser.get();
  browser->Cdp().SetEventHandler([this, raw](const std::string& session, const std::string& method,
                                             const TJson& params) { OnEvent(raw, session, method, params); });
  browser->Cdp().SetClosedHandler([this, raw] { OnBrowserClosed(raw); });
}

// *error stays E_FAIL on every early return; only a completed setup sets it to S_OK.
std::shared_ptr<engine::Page> TChromiumCore::OpenPage(const std::shared_ptr<TBrowserProcess>& browser, HWND parent,
                                                      HRESULT* error) {
  *error = E_FAIL;
  TCdpConnection& cdp = browser->Cdp();
  RECT client{};
  // The size comes from the parent's client area only for a real window with positive width and
  // height. A message-only or zero-sized parent leaves the browser's default size.
  const bool sized = parent != HWND_MESSAGE && GetClientRect(parent, &client) && client.right > 0 && client.bottom > 0;
  // Only a page in a window of its own honours a size.
  TJson target{{"url", "about:blank"}, {"newWindow", true}};
  if (sized) {
    target["width"] = client.right;
    target["height"] = client.bottom;
  }
  // Call returns the answer. An answer without a result means the browser refused, and nothing has
  // been created yet that would need undoing.
  const TJson created = cdp.Call("Target.createTarget", target);
  if (!Has(created, "result")) return nullptr;
  auto s = std::make_shared<TPageState>();
  s->Browser = browser;
  s->TargetId = Text(Member(created, "result"), "targetId");
  browser->AddOwnTarget(s->TargetId);
  // With flatten true, the session's messages travel on the browser connection tagged with
  // sessionId, which is how TPageState::Send addresses this page.
  const TJson attached = cdp.Call("Target.attachToTarget", TJson{{"targetId", s->TargetId}, {"flatten", true}});
  if (!Has(attached, "result")) {
    // Attaching failed, so the target just created is closed and no blank page is left in the
    // browser.
    cdp.Send("Target.closeTarget", TJson{{"targetId", s->TargetId}});
    return nullptr;
  }
  s->SessionId = Text(Member(attached, "result"), "sessionId");

  s->Page = std::make_shared<engine::Page>();
  // Page numbers start at 1 and only grow; a closed page's number is never reused.
  s->Page->Number = FNextPageNumber++;
  s->Page->Parent = parent;
  s->Page->WebMessageEnabled = TRUE;  // WebView2's default
  // Registered before the remaining setup, which is why the shim failure below must erase it
  // again.
  FPages[s->Page.get()] = s;

  // These commands enable page, runtime and inspector events and install the bindings that page
  // scripts call to reach the host. They are sent without waiting for their answers.
  s->Send("Page.enable", TJson::object());
  s->Send("Runtime.enable", TJson::object());
  s->Send("Inspector.enable", TJson::object());
  s->Send("Runtime.addBinding", TJson{{"name", kMessageBinding}});
  s->Send("Runtime.addBinding", TJson{{"name", kTitleBinding}});
  s->Send("Runtime.addBinding", TJson{{"name", kNewWindowBinding}});
  // With runImmediately set, each shim runs in the current document as well as in every new one.
  s->Send("Page.addScriptToEvaluateOnNewDocument", TJson{{"source", kNewWindowShim}, {"runImmediately", true}});
  // Before any script the plug-in registers, so chrome.webview exists when those run.
  const TJson shim = browser->Cdp().Call("Page.addScriptToEvaluateOnNewDocument",
                                         TJson{{"source", kPageShim}, {"runImmediately", true}}, s->SessionId);
  // Only the page shim's registration is checked, because chrome.webview depends on it. On failure
  // the state is dropped and the target closed.
  if (!Has(shim, "result")) {
    FPages.erase(s->Page.get());
    cdp.Send("Target.closeTarget", TJson{{"targetId", s->TargetId}});
    return nullptr;
  }
  SetUpPermissions(s);
  SetUpDownloads(s);
  *error = S_OK;
  return s->Page;
}

// Closed is set first, so a second call returns at once and pending replies that check
// Page->Closed ignore themselves. Handlers are dropped even when no state is found, and popups are
// closed before the page's own target.
void TChromiumCore::ClosePage(engine::Page& page) {
  Quietly([&] {
    if (page.Closed) return;
    page.Closed = true;
    page.DocumentScripts.clear();
    if (page.Sink) page.Sink->DropHandlers();
    if (page.ControllerSink) page.ControllerSink->DropControllerHandlers();
    auto it = FPages.find(&page);
    if (it == FPages.end()) return;
    TState s = it->second;
    // Erased before the close is sent, so StateOf, BySession and ByWindow no longer find the page
    // while it goes.
    FPages.erase(it);
    ClosePopups(s);
    s->Browser->Cdp().Send("Target.closeTarget", TJson{{"targetId", s->TargetId}});
    // The last page and environment of a browser end it when they go (BrowserProcess).
  });
}

void TChromiumCore::MoveFocus(engine::Page& page, int32_t) {
  Quietly([&] {
    TState s = StateOf(page);
    // Only the first call acts. Focused is not cleared in this file, so later calls send nothing
    // and raise no second GotFocus.
    if (!s || page.Focused) return;
    page.Focused = true;
    // Headless pages never own the system's focus: the page is told it has it, so that
    // document.hasFocus() and focus events behave as in a focused window.
    s->Send("Emulation.setFocusEmulationEnabled", TJson{{"enabled", true}});
    // The posted closure holds the Page itself, so it stays valid across a close; it checks Closed
    // and the sink when it actually runs.
    std::shared_ptr<engine::Page> held = s->Page;
    engine::Post([held] {
      if (held->ControllerSink && !held->Closed)
        held->ControllerSink->DeliverControllerEvent(engineControllerGotFocus, engine::TControllerEventData());
    });
  });
}

void TChromiumCore::SendNavigation(const TState& s, const std::string& method, const TJson& params) {
  // Scripts whose registration completed before this navigation started apply to it.
  FlushDeferredScripts(s);
  // Makes NavigationInFlight true, so document scripts added from now on are deferred until this
  // flag is cleared.
  s->AwaitingCommit = true;
  std::weak_ptr<TPageState> weak = s;
  // The answer arrives later. The weak_ptr lets a page that was closed in the meantime ignore it.
  s->Send(method, params, [this, weak](const TJson& answer) {
    if (TState state = weak.lock()) OnNavigationAnswer(state, answer);
  });
}

// Most navigations are finished by protocol events. This reply matters only when it reports a
// refusal, a failure that belongs to no navigation, or an abort of the current navigation before
// it committed.
void TChromiumCore::OnNavigationAnswer(const TState& s, const TJson& answer) {
  if (s->Page->Closed) return;
  if (!Has(answer, "result")) {
    // Refused at once (an address the browser cannot parse): nothing starts.
    if (s->Nav.Completed) {
      s->AwaitingCommit = false;
      FlushDeferredScripts(s);
    }
    return;
  }
  const TJson& result = Member(answer, "result");
  const std::string errorText = Text(result, "errorText");
  // An empty errorText means the browser accepted the navigation; its progress is then reported by
  // events.
  if (errorText.empty()) return;
  const std::string loader = Text(result, "loaderId");
  // The error belongs to the current navigation only when it is still open and its loaderId equals
  // Nav.LoaderId.
  if (s->Nav.Completed || loader.empty() || loader != s->Nav.LoaderId) {
    // Failed without starting a navigation of its own (chrome://crash, for one).
    if (s->Nav.Completed) {
      s->AwaitingCommit = false;
      FlushDeferredScripts(s);
    }
    return;
  }
  s->Nav.ErrorStatus = WebErrorStatusOf(errorText);
  // An aborted navigation commits nothing; others commit an error page, completed on its load.
  if (!s->Nav.Committed && errorText == "net::ERR_ABORTED") {
    s->AwaitingCommit = false;
    FlushDeferredScripts(s);
    Complete(s, false, s->Nav.ErrorStatus);
  }
}

HRESULT TChromiumCore::Navigate(engine::Page& page, const std::wstring& uri) {
  return Guarded([&]() -> HRESULT {
    TState s = StateOf(page);
    if (!s) return engine::kClosedError;
    if (!IsNavigableUri(uri)) return E_INVALIDARG;
    const std::string url = ToUtf8(uri);
    if (ToBrowserUrl(url) != url) {
      NavigateToFile(s, url);  // a file on a drive: the page sees its Windows URL
    } else {
      SendNavigation(s, "Page.navigate", TJson{{"url", url}});
    }
    return S_OK;
  });
}

HRESULT TChromiumCore::NavigateToString(engine::Page& page, const std::wstring& html) {
  return Guarded([&]() -> HRESULT {
    TState s = StateOf(page);
    if (!s) return engine::kClosedError;
    std::string body = ToUtf8(html);
    if (body.size() > kMaxStringDocumentBytes) return E_INVALIDARG;
    // Fetch interception is switched on with the first string document only. UpdateFetchPatterns
    // then covers the string-document origin, so those requests pause and are answered from
    // StringDocuments.
    if (!s->FetchEnabled) {
      s->FetchEnabled = true;
      UpdateFetchPatterns(s);
    }
    const std::string url = kStringDocumentOrigin + std::to_string(s->NextStringDocument++);
    s->StringDocuments[url] = std::move(body);
    SendNavigation(s, "Page.navigate", TJson{{"url", url}});
    return S_OK;
  });
}

void TChromiumCore::Reload(engine::Page& page) {
  Quietly([&] {
    if (TState s = StateOf(page)) SendNavigation(s, "Page.reload", TJson::object());
  });
}

// Fetches the history list and moves step entries from currentIndex. For example, currentIndex 2
// with step -1 goes to entries[1]. A target outside the list, as with Back on the first entry,
// sends nothing.
void TChromiumCore::History(engine::Page& page, int step) {
  Quietly([&] {
    TState s = StateOf(page);
    if (!s) return;
    std::weak_ptr<TPageState> weak = s;
    s->Send("Page.getNavigationHistory", TJson::object(), [this, weak, step](const TJson& answer) {
      TState state = weak.lock();
      if (!state || state->Page->Closed) return;
      const TJson& entries = Member(Member(answer, "result"), "entries");
      const int64_t target = Integer(Member(answer, "result"), "currentIndex") + step;
      if (!entries.is_array() || target < 0 || target >= static_cast<int64_t>(entries.size())) return;
      SendNavigation(state, "Page.navigateToHistoryEntry",
                     TJson{{"entryId", Integer(entries[static_cast<size_t>(target)], "id")}});
    });
  });
}

void TChromiumCore::Stop(engine::Page& page) {
  Quietly([&] {
    TState s = StateOf(page);
    if (!s) return;
    std::weak_ptr<TPageState> weak = s;
    // Once the stop is acknowledged, a navigation that is still open and has not committed is
    // finished as failed, and the scripts it held back are registered.
    s->Send("Page.stopLoading", TJson::object(), [this, weak](const TJson&) {
      TState state = weak.lock();
      if (!state || state->Page->Closed) return;
      // A navigation stopped before it committed is cancelled.
      if (!state->Nav.Completed && !state->Nav.Committed) {
        state->AwaitingCommit = false;
        FlushDeferredScripts(state);
        Complete(state, false, 14);
      }
    });
  });
}

void TChromiumCore::PostMessageToPage(engine::Page& page, const std::wstring& text) {
  // Plain text goes in with isJson false, and the HRESULT is dropped because this override returns
  // nothing.
  PostWebMessage(page, text, false);
}

HRESULT TChromiumCore::PostWebMessage(engine::Page& page, const std::wstring& text, bool isJson) {
  return Guarded([&]() -> HRESULT {
    TState s = StateOf(page);
    if (!s) return engine::kClosedError;
    // With web messages off the host's posts fail, as WebView2 documents.
    if (!page.WebMessageEnabled) return E_INVALIDARG;
    const std::string utf8 = ToUtf8(text);
    // JSON text is parsed here first, so invalid JSON fails at once with E_INVALIDARG instead of
    // reaching the page.
    if (isJson && ParseProtocolJson(utf8).is_discarded()) return E_INVALIDARG;
    // The text crosses as a JSON string; the shim parses JSON with the JSON.parse it kept.
    const std::string expression = std::string("(function(t,j){var v=window.chrome&&window.chrome.webview;if(v&&v.") +
                                   kDeliverMember + ")v." + kDeliverMember + "(t,j);})(" + JsonText(utf8) + "," +
                                   (isJson ? "true" : "false") + ")";
    s->Send("Runtime.evaluate", TJson{{"expression", expression}});
    return S_OK;
  });
}

void TChromiumCore::ApplyMetrics(const TState& s) {
  const engine::Page& page = *s->Page;
  const long width = page.Bounds.right - page.Bounds.left, height = page.Bounds.bottom - page.Bounds.top;
  // A collapsed or inverted rectangle sends nothing, so the last metrics stay in force.
  if (width <= 0 || height <= 0) return;
  // Example: bounds of 800x600 at Zoom 2.0 give a 400x300 CSS viewport with deviceScaleFactor 2,
  // which is still 800x600 device pixels. Zoom 10 is clamped to 5, giving 160x120.
  const double zoom = std::min(kMaxZoom, std::max(kMinZoom, page.Zoom));
  // Zoom as the browser zooms: fewer, larger CSS pixels in the same window.
  s->Send("Emulation.setDeviceMetricsOverride", TJson{{"width", std::max(1L, std::lround(width / zoom))},
                                                      {"height", std::max(1L, std::lround(height / zoom))},
                                                      {"deviceScaleFactor", zoom},
                                                      {"mobile", false}});
}

void TChromiumCore::SetBounds(engine::Page& page, const RECT& bounds) {
  Quietly([&] {
    // Bounds are stored even for a page with no state, although nothing is applied then.
    page.Bounds = bounds;
    if (TState s = StateOf(page)) ApplyMetrics(s);
  });
}

HRESULT TChromiumCore::SetZoom(engine::Page& page, double factor) {
  return Guarded([&]() -> HRESULT {
    // The test !(factor > 0.0) also rejects NaN, because NaN compares false; isfinite rejects
    // infinity.
    if (!(factor > 0.0) || !std::isfinite(factor)) return E_INVALIDARG;
    page.Zoom = factor;  // reported as set; applied within the runtime's range
    if (TState s = StateOf(page)) ApplyMetrics(s);
    return S_OK;
  });
}

HRESULT TChromiumCore::EnableWebMessages(engine::Page& page, BOOL enabled) {
  return Guarded([&]() -> HRESULT {
    const BOOL now = enabled ? TRUE : FALSE;
    // If the setting is unchanged, no binding command is sent a second time.
    if (now == page.WebMessageEnabled) return S_OK;
    page.WebMessageEnabled = now;
    // The next document finds the message binding only when messages are on; without it the
    // page shim's postMessage throws, as WebView2's does with the setting off.
    if (TState s = StateOf(page))
      s->Send(now ? "Runtime.addBinding" : "Runtime.removeBinding", TJson{{"name", kMessageBinding}});
    return S_OK;
  });
}

void TChromiumCore::RegisterScript(const TState& s, const std::wstring& id, const std::string& source) {
  // An empty identifier marks a registration whose answer has not arrived yet.
  // RemoveDocumentScript then records the id in RemovedEarly instead of removing it.
  s->ScriptIdentifiers[id] = std::string();
  std::weak_ptr<TPageState> weak = s;
  s->Send("Page.addScriptToEvaluateOnNewDocument", TJson{{"source", source}}, [weak, id](const TJson& answer) {
    TState state = weak.lock();
    if (!state || !Has(answer, "result")) return;
    const std::string identifier = Text(Member(answer, "result"), "identifier");
    // The script was removed before the browser answered, so it is unregistered at once with the
    // identifier just learned.
    if (state->RemovedEarly.erase(id)) {
      state->ScriptIdentifiers.erase(id);
      state->Send("Page.removeScriptToEvaluateOnNewDocument", TJson{{"identifier", identifier}});
      return;
    }
    state->ScriptIdentifiers[id] = identifier;
  });
}

void TChromiumCore::FlushDeferredScripts(const TState& s) {
  std::vector<std::pair<std::wstring, std::string>> due;
  // The list is swapped out before any registration is sent, so the member is empty and each
  // deferred script is registered once.
  due.swap(s->DeferredScripts);
  for (const auto& script : due) RegisterScript(s, script.first, script.second);
}

void TChromiumCore::AddDocumentScript(engine::Page& page, const std::wstring& script,
                                      engine::TDocumentScriptCompletion done) {
  Quietly([&] {
    TState s = StateOf(page);
    if (!s) return;
    // Ids are per-page decimal counters starting at 1, handed to the caller as text.
    const std::wstring id = std::to_wstring(s->NextScriptId++);
    std::weak_ptr<TPageState> weak = s;
    const std::string source = ToUtf8(script);
    // The script applies to navigations that start once its completion is delivered (also
    // from inside the completion handler), not to one already on its way: the browser learns
    // of it just before the completion runs, or when that earlier navigation has committed.
    engine::Post([this, weak, id, source, done] {
      Quietly([&] {
        TState state = weak.lock();
        if (state && !state->Page->Closed) {
          if (state->NavigationInFlight()) {
            state->DeferredScripts.emplace_back(id, source);
          } else {
            RegisterScript(state, id, source);
          }
        }
        // The completion gets S_OK even when the page closed before this post ran; nothing was
        // registered in that case.
        if (done) done(S_OK, id.c_str());
      });
    });
  });
}

void TChromiumCore::RemoveDocumentScript(engine::Page& page, const std::wstring& id) {
  Quietly([&] {
    TState s = StateOf(page);
    if (!s) return;
    auto& deferred = s->DeferredScripts;
    // The deferred list is searched first. A deferred script was never sent to the browser, so
    // taking it off the list is the whole removal.
    const auto before = deferred.size();
    deferred.erase(std::remove_if(deferred.begin(), deferred.end(), [&](const auto& e) { return e.first == id; }),
                   deferred.end());
    if (deferred.size() != before) return;
    auto it = s->ScriptIdentifiers.find(id);
    if (it == s->ScriptIdentifiers.end()) return;
    // The registration's answer is still pending, so the callback in RegisterScript removes the
    // script once its identifier arrives.
    if (it->second.empty()) {
      s->RemovedEarly.insert(id);
      return;
    }
    s->Send("Page.removeScriptToEvaluateOnNewDocument", TJson{{"identifier", it->second}});
    s->ScriptIdentifiers.erase(it);
  });
}

void TChromiumCore::StartScript(engine::Page& page, const std::wstring& script, engine::TScriptCompletion done) {
  Quietly([&] {
    TState s = StateOf(page);
    // A closed page still gets its completion. It is posted rather than called inline, so it never
    // runs inside the caller's call.
    if (!s) {
      engine::Post([done] {
        if (done) done(engine::kClosedError, nullptr);
      });
      return;
    }
    std::weak_ptr<TPageState> weak = s;
    // With returnByValue false the value comes back as a RemoteObject. ScriptResultJson renders
    // it, and any object it cannot render is serialised in the page by a second call.
    s->Send(
        "Runtime.evaluate", TJson{{"expression", ToUtf8(script)}, {"returnByValue", false}, {"awaitPromise", false}},
        [weak, done](const TJson& answer) {
          if (!done) return;
          if (!Has(answer, "result")) {
            done(E_FAIL, nullptr);
            return;
          }
          const TJson& result = Member(answer, "result");
          // An exception in the script gives null, as for a value JSON cannot encode.
          if (Has(result, "exceptionDetails") || !Has(result, "result")) {
            done(S_OK, L"null");
            return;
          }
          const TJson& value = Member(result, "result");
          const std::string direct = ScriptResultJson(value);
          const std::string objectId = Text(value, "objectId");
          TState state = weak.lock();
          // Uses null when nothing was rendered and the page is gone or the value has no objectId.
          if (!direct.empty() || !state || objectId.empty()) {
            done(S_OK, FromUtf8(direct.empty() ? "null" : direct).c_str());
            return;
          }
          // The page's answer is used only when it is a string value; anything else gives null.
          // The remote object is released afterwards if the page still exists.
          state->Send("Runtime.callFunctionOn",
                      TJson{{"objectId", objectId}, {"functionDeclaration", kStringifyThis}, {"returnByValue", true}},
                      [weak, done, objectId](const TJson& serialised) {
                        const TJson& v = Member(Member(serialised, "result"), "result");
                        const std::string json = Text(v, "type") == "string" ? Text(v, "value") : "null";
                        if (TState state = weak.lock())
                          state->Send("Runtime.releaseObject", TJson{{"objectId", objectId}});
                        done(S_OK, FromUtf8(json).c_str());
                      });
        });
  });
}

// Example: currentIndex 0 of 3 entries gives CanGoBack FALSE and CanGoForward TRUE; index 2 of 3
// gives TRUE and FALSE.
void TChromiumCore::RefreshHistory(const TState& s) {
  const TJson answer = s->Browser->Cdp().Call("Page.getNavigationHistory", TJson::object(), s->SessionId);
  if (!Has(answer, "result")) return;
  const int64_t current = Integer(Member(answer, "result"), "currentIndex");
  const TJson& entries = Member(Member(answer, "result"), "entries");
  const int64_t count = entries.is_array() ? static_cast<int64_t>(entries.size()) : 0;
  s->Page->CanGoBack = current > 0 ? TRUE : FALSE;
  s->Page->CanGoForward = current + 1 < count ? TRUE : FALSE;
}

// IsChild(window, parent) holds when parent lies anywhere below window, so a top-level window
// finds a page parented inside it. The first match in FPages, which is ordered by Page address,
// wins.
TChromiumCore::TState TChromiumCore::ByWindow(HWND window) const {
  for (const auto& entry : FPages) {
    const HWND parent = entry.second->Page->Parent;
    if (parent == window || IsChild(window, parent)) return entry.second;
  }
  return nullptr;
}

HRESULT TChromiumCore::CapturePng(HWND window, const std::wstring& path) {
  const TState found = ByWindow(window);
  if (!found) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  const TJson answer = found->Browser->Cdp().Call("Page.captureScreenshot", TJson{{"format", "png"}}, found->SessionId);
  // A missing or undecodable image leaves png empty, and E_FAIL is returned before any file is
  // created.
  const std::string png = Base64Decode(Text(Member(answer, "result"), "data"));
  if (png.empty()) return E_FAIL;
  // CREATE_ALWAYS replaces an existing file, share mode 0 keeps others out while writing, and the
  // handle closes when file leaves scope.
  const TScopedHandle file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return HRESULT_FROM_WIN32(GetLastError());
  DWORD written = 0;
  const BOOL ok = WriteFile(file.Get(), png.data(), static_cast<DWORD>(png.size()), &written, nullptr);
  // A short write counts as a failure.
  return ok && written == png.size() ? S_OK : E_FAIL;
}

std::wstring TChromiumCore::ShownUrl(const std::string& browserUrl) const {
  // The prefix compare uses sizeof minus 1 to leave out the terminating NUL, so every string
  // document reports about:blank.
  if (browserUrl.compare(0, sizeof kStringDocumentOrigin - 1, kStringDocumentOrigin) == 0) return L"about:blank";
  return FromUtf8(FromBrowserUrl(browserUrl));
}

std::string JsonText(const TJson& value) { return ProtocolJsonText(value); }

}  // namespace chromium
