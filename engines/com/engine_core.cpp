/*
 * Implements the double's engine core, a process-wide singleton that keeps the call record, a
 * failure code per step, the numbered pages with their state, and the completions of scripts and
 * events, which are handed to Post rather than run inside the call. Events look a page up by
 * number when fired and keep its shared_ptr. Sink and Closed are checked again when the event is
 * delivered, so a page closed in between hears nothing. A document script becomes active only once
 * its posted completion runs, and each navigation takes a snapshot of the active ones. Reset
 * restores every setting and forgets the pages.
 */
#include "engine_core.h"

#include <cmath>
#include <cwchar>

#include "delivery_queue.h"
#include "engine_control.h"

namespace engine {
namespace {
// Version reported after Reset until SetBrowserVersion replaces it; it is a non-null text.
const TNullableText kDefaultVersion{false, L"138.0.3351.48"};
// Default script result: the non-null JSON text null, which differs from a null result pointer.
const TNullableText kNullJson{false, L"null"};
}  // namespace

TEngineCore& TEngineCore::Instance() {
  // Function-local static: built on first use, and its private constructor calls Reset.
  static TEngineCore core;
  return core;
}

void TEngineCore::Reset() {
  // Live objects keep their pages (shared_ptr); only the numbering and the records start over.
  // Scripts still waiting for completion stay pending: their handlers belong to live callers.
  FCalls.clear();
  // Every step goes back to S_OK, so no call fails until SetFailure is used again.
  for (HRESULT& hr : FFailures) hr = S_OK;
  FOptions = TEnvironmentOptions{};
  FVersionHr = S_OK;
  FVersion = kDefaultVersion;
  // Clearing FPages restarts the numbering: the next OpenPage returns page 1, and a number fired
  // at afterwards reaches only pages opened since.
  FPages.clear();
  FManualScripts = false;
  FScriptHr = S_OK;
  FScriptJson = kNullJson;
  FVirtualHostOffered = true;
  FVirtualHostResult = S_OK;
  ResetOutputs();
}

HRESULT TEngineCore::SetVirtualHostMapping(Page& page, const std::wstring& host, const std::wstring& folder, int32_t) {
  // A failure set with SetVirtualHostMapping(bool, HRESULT) is returned before the page is
  // touched, leaving its mappings as they were.
  if (FAILED(FVirtualHostResult)) return FVirtualHostResult;
  // Removing the old entry first keeps at most one mapping per host name; names are compared
  // exactly, so hosts that differ only in case stay separate.
  ClearVirtualHostMapping(page, host);
  page.VirtualHosts.emplace_back(host, folder);
  return S_OK;
}

// Removes only the first matching entry and returns S_OK even when none matches.
HRESULT TEngineCore::ClearVirtualHostMapping(Page& page, const std::wstring& host) {
  for (auto it = page.VirtualHosts.begin(); it != page.VirtualHosts.end(); ++it) {
    if (it->first == host) {
      page.VirtualHosts.erase(it);
      break;
    }
  }
  return S_OK;
}

void TEngineCore::Record(const std::wstring& name, const std::wstring& args, int32_t webview) {
  FCalls.push_back(TCallRecord{name, args, webview});
}

void TEngineCore::SetFailure(int32_t step, HRESULT hr) {
  // Out-of-range steps are ignored, and Failure answers S_OK for them.
  if (step >= 0 && step < engineStepCount) FFailures[step] = hr;
}

HRESULT TEngineCore::Failure(int32_t step) const {
  return (step >= 0 && step < engineStepCount) ? FFailures[step] : S_OK;
}

std::shared_ptr<Page> TEngineCore::OpenPage(HWND parent) {
  auto page = std::make_shared<Page>();
  // Numbers are 1-based positions in FPages, so page n sits at index n-1, which FindPage relies
  // on. Pages are only appended, never removed, so a number stays valid until Reset.
  page->Number = static_cast<int32_t>(FPages.size()) + 1;
  page->Parent = parent;
  FPages.push_back(page);
  return page;
}

std::shared_ptr<Page> TEngineCore::FindPage(int32_t number) const {
  // Zero, negative numbers or numbers past the last page give null; a closed page is still
  // returned.
  if (number < 1 || number > static_cast<int32_t>(FPages.size())) return nullptr;
  return FPages[number - 1];
}

void TEngineCore::ClosePage(Page& page) {
  // A second close does nothing.
  if (page.Closed) return;
  page.Closed = true;
  // With the scripts gone, navigations after close apply none, and a completion still in flight
  // will not settle its id because it checks Closed.
  page.DocumentScripts.clear();
  page.SettledScriptIds.clear();
  if (page.Sink) page.Sink->DropHandlers();
  if (page.ControllerSink) page.ControllerSink->DropControllerHandlers();
}

namespace {
// A new document: it runs the document scripts settled at this moment.
void StartDocument(Page& page) {
  // For example, with script-1 and script-2 registered but only script-1 settled, this navigation
  // gets only script-1's text; the order follows DocumentScripts, not the order of settling.
  std::vector<std::wstring> applied;
  for (const auto& script : page.DocumentScripts)
    for (const std::wstring& id : page.SettledScriptIds)
      if (id == script.first) applied.push_back(script.second);
  page.NavigationScripts.push_back(std::move(applied));
}
}  // namespace

HRESULT TEngineCore::Navigate(Page& page, const std::wstring& uri) {
  // The source changes and the script snapshot is taken at once; no event is fired here.
  page.Source = uri;
  StartDocument(page);
  return S_OK;
}

// A document shown from a string has the origin about:blank.
HRESULT TEngineCore::NavigateToString(Page& page, const std::wstring&) {
  page.Source = L"about:blank";
  StartDocument(page);
  return S_OK;
}

HRESULT TEngineCore::SetZoom(Page& page, double factor) {
  // The runtime refuses a factor of zero or below.
  if (!(factor > 0.0) || !std::isfinite(factor)) return E_INVALIDARG;
  page.Zoom = factor;
  return S_OK;
}

HRESULT TEngineCore::EnableWebMessages(Page& page, BOOL enabled) {
  // With a failure set for this step, that code is returned and WebMessageEnabled keeps its value.
  if (FAILED(Failure(engineStepPutWebMessageEnabled))) return Failure(engineStepPutWebMessageEnabled);
  page.WebMessageEnabled = enabled ? TRUE : FALSE;
  return S_OK;
}

void TEngineCore::AddDocumentScript(Page& page, const std::wstring& script, TDocumentScriptCompletion done) {
  // With a failure set for the completion step, no id is taken and nothing is registered; the
  // completion still comes later, with a null id.
  const HRESULT failure = Failure(engineStepDocumentScriptCompletion);
  if (FAILED(failure)) {
    Post([done = std::move(done), failure] {
      if (done) done(failure, nullptr);
    });
    return;
  }
  // Ids count up per page and are never reused, even after removal; the first one is script-1.
  std::wstring id = L"script-" + std::to_wstring(page.NextScriptId++);
  page.DocumentScripts.emplace_back(id, script);
  // Looked up again when the completion runs: the page may be gone or closed by then.
  Post([this, number = page.Number, registered = &page, id, done = std::move(done)] {
    const std::shared_ptr<Page> settled = FindPage(number);
    // The stored pointer makes sure only the same open page settles the id, not a page that took
    // the same number after a Reset.
    if (settled.get() == registered && !settled->Closed) settled->SettledScriptIds.push_back(id);
    // The id pointer is valid only during the call, as it points into the lambda's copy.
    if (done) done(S_OK, id.c_str());
  });
}

// An unknown id is ignored. The settled entry goes too, so the lists stay in step.
void TEngineCore::RemoveDocumentScript(Page& page, const std::wstring& id) {
  for (auto it = page.DocumentScripts.begin(); it != page.DocumentScripts.end(); ++it) {
    if (it->first == id) {
      page.DocumentScripts.erase(it);
      for (auto settled = page.SettledScriptIds.begin(); settled != page.SettledScriptIds.end(); ++settled)
        if (*settled == id) {
          page.SettledScriptIds.erase(settled);
          break;
        }
      return;
    }
  }
}

void TEngineCore::FireEvent(int32_t number, int32_t event, const TEventData& data) {
  // The page is looked up when the event is fired, not when it is delivered, and the captured
  // shared_ptr keeps it alive even across Reset.
  std::shared_ptr<Page> page = FindPage(number);
  if (!page) return;
  Post([page, event, data] {
    // Handlers registered at delivery time receive it; a closed webview has none.
    if (page->Sink && !page->Closed) page->Sink->DeliverEvent(event, data);
  });
}

void TEngineCore::FireControllerEvent(int32_t number, int32_t event, const TControllerEventData& data) {
  std::shared_ptr<Page> page = FindPage(number);
  if (!page) return;
  Post([page, event, data] {
    if (!page->ControllerSink || page->Closed) return;
    const BOOL handled = page->ControllerSink->DeliverControllerEvent(event, data);
    // Only these two events carry a Handled flag; LastHandled becomes 1 or 0 and stays -1 until
    // one of them is delivered.
    if (event == engineControllerMoveFocusRequested || event == engineControllerAcceleratorKeyPressed)
      page->LastHandled = handled ? 1 : 0;
  });
}

void TEngineCore::EndBrowserProcess(int32_t number, int32_t reason, int32_t exitCode) {
  std::shared_ptr<Page> page = FindPage(number);
  if (!page) return;
  TEventData data;
  data.ProcessFailedKind = 0;  // COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED
  data.ProcessFailedReason = reason;
  data.ExitCode = exitCode;
  // Handlers hear ProcessFailed before the page is closed, within the same posted task.
  Post([this, page, data] {
    if (page->Sink && !page->Closed) page->Sink->DeliverEvent(engineEventProcessFailed, data);
    // Every webview of that browser is closed with it.
    ClosePage(*page);
  });
}

void TEngineCore::PostWebMessage(int32_t number, const std::wstring& text, bool isString) {
  std::shared_ptr<Page> page = FindPage(number);
  if (!page) return;
  Post([page, text, isString] {
    // The source passed is the page's Source at delivery, not at posting.
    if (page->Sink && !page->Closed) page->Sink->DeliverWebMessage(page->Source, text, isString);
  });
}

void TEngineCore::RequestNewWindow(int32_t number, const std::wstring& uri, BOOL isUserInitiated) {
  std::shared_ptr<Page> page = FindPage(number);
  if (!page) return;
  Post([page, uri, isUserInitiated] {
    // The double opens no window whatever the handlers decide: the plug-in's calls are the record.
    if (page->Sink && !page->Closed)
      page->Sink->DeliverNewWindow(uri, isUserInitiated, [](const TNewWindowOutcome&) {});
  });
}

void TEngineCore::StartScript(Page&, const std::wstring&, TScriptCompletion completion) {
  // In manual mode the completion waits until CompleteScript picks its result by index; otherwise
  // it is posted with the result set when the call was made.
  if (FManualScripts) {
    FPendingScripts.push_back(std::move(completion));
    return;
  }
  const HRESULT hr = FScriptHr;
  // Copied now, so a later SetScriptResult does not change a completion already posted.
  const TNullableText json = FScriptJson;
  Post([completion = std::move(completion), hr, json] { completion(hr, json.Ptr()); });
}

bool TEngineCore::CompleteScript(int32_t index, HRESULT hr, const TNullableText& json) {
  if (index < 0 || index >= static_cast<int32_t>(FPendingScripts.size())) return false;
  // Later entries shift down: completing index 0 twice finishes the two oldest pending scripts in
  // order.
  TScriptCompletion completion = std::move(FPendingScripts[index]);
  FPendingScripts.erase(FPendingScripts.begin() + index);
  Post([completion = std::move(completion), hr, json] { completion(hr, json.Ptr()); });
  return true;
}

std::wstring ArgText(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(L"(null)"); }

std::wstring ArgBool(BOOL value) { return value ? L"1" : L"0"; }

std::wstring ArgRect(const RECT& r) {
  return std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L"," + std::to_wstring(r.right) + L"," +
         std::to_wstring(r.bottom);
}

std::wstring ArgDouble(double value) {
  wchar_t buf[64];
  // %.17g prints enough digits to give back the same double, e.g. 0.1 as 0.10000000000000001.
  swprintf(buf, 64, L"%.17g", value);
  return buf;
}

std::wstring ArgHandle(const void* handle) {
  wchar_t buf[16];
  // A handle of 0x1234 renders as 00001234.
  swprintf(buf, 16, L"%08lX", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(handle)));
  return buf;
}

std::wstring ArgHresult(HRESULT hr) {
  wchar_t buf[16];
  // Failure codes print as their unsigned bit pattern, e.g. E_INVALIDARG as 0x80070057.
  swprintf(buf, 16, L"0x%08lX", static_cast<unsigned long>(hr));
  return buf;
}

// Separators go only between parts: {a, b, c} gives a|b|c and an empty list gives an empty string;
// a part that holds | is not escaped.
std::wstring JoinArgs(std::initializer_list<std::wstring> parts) {
  std::wstring out;
  bool first = true;
  for (const std::wstring& part : parts) {
    if (!first) out += L'|';
    out += part;
    first = false;
  }
  return out;
}

}  // namespace engine
