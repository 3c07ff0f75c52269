#include "browser/tamrel_edge_browser.h"
#include <new>
#include <utility>
#include <variant>
#include "browser/html_limit.h"
#include "browser/page_scripts.h"
#include "browser/page_token.h"
#include "browser/web_libraries_host.h"
#include "support/diagnostic_log.h"
#include "support/errors.h"
#include "support/guard.h"
#include "host/report_error.h"
#include "support/text.h"
#include "webview2/engine_call.h"
#include "webview2/failure_causes.h"

namespace {
const wchar_t kUserDataSubfolder[] = L"tamrelDesk\\WebView2";

// "class: message" of a failure caught while starting the creation or enabling messages.
std::wstring DescribeCurrentException() { return DescribeFailure(CurrentFailure()); }

// A delivery at readiness has no action left to fail: the refusal is logged.
void LogRefusedDelivery(HRESULT hr, const wchar_t* operation) {
  if (FAILED(hr)) WriteLog(L"Pending navigation not delivered: " + EngineCallFailure(operation, hr));
}
}  // namespace

std::wstring ServedFolderFailure(const std::wstring& hostName, HRESULT hr) {
  const std::wstring code = L"HRESULT 0x" + HexUpper8(static_cast<uint32_t>(hr));
  if (hr == E_NOINTERFACE)
    return L"This WebView2 runtime cannot serve a folder (no ICoreWebView2_3, " + code +
           L"): update it, or use zkTamrelLoadFolder.";
  return L"SetVirtualHostNameToFolderMapping failed for " + hostName + L" (" + code + L").";
}

std::unique_ptr<TTamrelEdgeBrowser> TTamrelEdgeBrowser::CreateForRectangle(HWND rectangleHandle) {
  WriteLog(L"Creating WebView host; Rectangle HWND=" +
           HexUpper8(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(rectangleHandle))));
  LogComApartment();

  std::unique_ptr<TTamrelEdgeBrowser> host(new TTamrelEdgeBrowser());
  host->SetParentWindow(rectangleHandle);

  const std::wstring folder = LocalAppDataWithSlash() + kUserDataSubfolder;
  if (!ForceDirectories(folder)) WriteLog(L"WARNING: Could not create WebView2 user-data folder: " + folder);
  host->UserDataFolder = folder;
  WriteLog(L"WebView2 UserDataFolder=" + folder);

  host->FPageToken = NewPageToken();
  host->InitScript.SetText(StoredPageScriptTextFor(host->FPageToken));

  RECT client;
  if (GetClientRect(rectangleHandle, &client)) {
    SetWindowPos(host->Handle(), nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
  }

  WriteLog(L"Calling TEdgeBrowser.CreateWebView");
  try {
    host->CreateWebView();
  } catch (...) {
    WriteLog(L"CreateWebView exception: " + DescribeCurrentException());
    throw;  // the half-built host goes with the unique_ptr
  }
  WriteLog(L"TEdgeBrowser.CreateWebView returned; waiting for callback");
  return host;
}

// The host answers its browser's events itself.
TTamrelEdgeBrowser::TTamrelEdgeBrowser() : TEdgeBrowser(static_cast<IBrowserEvents&>(*this)) {}

TTamrelEdgeBrowser::~TTamrelEdgeBrowser() {
  // Destroyed from a script of its own delivery, by another action or at run-mode end: what
  // was still queued reaches nothing, and says so.
  FDeliveries.Drop(FRectangleName, L"its browser was destroyed");
  RejectWaiting(L"its browser was destroyed", true);
}

void TTamrelEdgeBrowser::HandleCreateWebViewCompleted(HRESULT result) {
  const std::wstring hex = HexUpper8(static_cast<uint32_t>(result));
  WriteLog(L"OnCreateWebViewCompleted callback received: HRESULT=0x" + hex);
  if (FAILED(result)) {
    // The pending navigation stays stored and is never delivered; nothing retries.
    ReportError(L"WebView2 initialization failed (HRESULT 0x" + hex + L"). See " + LogFilePath() +
                L" for diagnostics.");
    const std::wstring cause = ExplainFailure(TFailureContext::EnvironmentCreation, static_cast<uint32_t>(result));
    if (!cause.empty()) WriteLog(cause);
    return;
  }
  WriteLog(L"WebView2 reports WebViewCreated=True");
  try {
    if (!Settings()) Fail(L"The WebView2 settings are not available.");
    RequireEngineCall(Settings()->put_IsWebMessageEnabled(TRUE), L"put_IsWebMessageEnabled");
    WriteLog(L"WebMessageEnabled=True");
  } catch (...) {
    WriteLog(L"Unable to enable WebMessageEnabled: " + DescribeCurrentException());
  }
  ApplyPendingSwitches();
  SubscribeNewWindows();
  SubscribePermissionRules();
  SubscribeDownloadChoice();
  ServeWebLibraries(*this);
  // The pending navigation waits for the page scripts' registration.
}

void TTamrelEdgeBrowser::HandleInitScriptRegistered(HRESULT result) {
  if (FAILED(result))
    WriteLog(L"Unable to register the page scripts: HRESULT=0x" + HexUpper8(static_cast<uint32_t>(result)));
  // Emptied before the request goes out, so nothing is pending whatever the engine does.
  const TPendingNavigation pending = std::exchange(FPendingNavigation, TPendingNavigation());
  if (const auto* html = std::get_if<TPendingHTML>(&pending)) {
    ShowingHTML(html->Html);
    NoteOwnNavigation(L"about:blank");
    LogRefusedDelivery(NavigateToString(html->Html), L"NavigateToString");
  } else if (const auto* served = std::get_if<TPendingServedFolder>(&pending)) {
    if (!served->HostName.empty()) {
      const HRESULT hr = SetVirtualHostNameToFolderMapping(served->HostName, served->Folder,
                                                           COREWEBVIEW2_HOST_RESOURCE_ACCESS_KIND_DENY);
      if (FAILED(hr)) {
        // No action is running to report it; without the mapping the URL would reach nothing.
        WriteLog(L"Pending served folder not applied: " + ServedFolderFailure(served->HostName, hr));
        return;
      }
      FServedHost = served->HostName;
      FServedFolder = served->Folder;
    }
    FLastHTML.clear();
    NoteOwnNavigation(served->Url);
    LogRefusedDelivery(Navigate(served->Url), L"Navigate");
  } else if (const auto* url = std::get_if<TPendingURL>(&pending)) {
    FLastHTML.clear();
    NoteOwnNavigation(url->Url);
    LogRefusedDelivery(Navigate(url->Url), L"Navigate");
  }
}

// An empty URL or HTML text leaves nothing to deliver: a request for it only replaces what was
// pending.
void TTamrelEdgeBrowser::QueueNavigate(const std::wstring& url) {
  if (AcceptsNavigation()) {
    NoteOwnNavigation(url);
    RequireEngineCall(Navigate(url), L"Navigate");
    FLastHTML.clear();
  } else {
    FPendingNavigation = url.empty() ? TPendingNavigation() : TPendingURL{url};
  }
  FTrust.AddLoaded(url);
}

HRESULT TTamrelEdgeBrowser::QueueServedFolder(const std::wstring& hostName, const std::wstring& folder,
                                              const std::wstring& url) {
  if (AcceptsNavigation()) {
    const HRESULT hr = SetVirtualHostNameToFolderMapping(hostName, folder, COREWEBVIEW2_HOST_RESOURCE_ACCESS_KIND_DENY);
    if (FAILED(hr)) return hr;
    FServedHost = hostName;
    FServedFolder = folder;
    NoteOwnNavigation(url);
    RequireEngineCall(Navigate(url), L"Navigate");
    FLastHTML.clear();
  } else {
    FPendingNavigation = url.empty() ? TPendingNavigation() : TPendingServedFolder{hostName, folder, url};
  }
  FTrust.AddLoaded(url);
  return S_OK;
}

void TTamrelEdgeBrowser::QueueHTML(const std::wstring& html) {
  // Refused already here, ready or not: queued, it would fail only when nobody is asking.
  RequireHTMLWithinLimit(html);
  if (AcceptsNavigation()) {
    NoteOwnNavigation(L"about:blank");
    RequireEngineCall(NavigateToString(html), L"NavigateToString");
    ShowingHTML(html);
    return;
  }
  FPendingNavigation = html.empty() ? TPendingNavigation() : TPendingHTML{html};
}

bool TTamrelEdgeBrowser::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_HOSTDELIVERY) {
    result = 0;
    DeliverNext();
    return true;
  }
  if (message == WM_HOSTOPENLINKS) {
    result = 0;
    OpenQueuedLinks();
    return true;
  }
  if (message == WM_TIMER && wParam == kHostCallTimer) {
    result = 0;
    ExpireWaiting();
    return true;
  }
  if (message == WM_HOSTRECOVERY) {
    result = 0;
    Recover();
    return true;
  }
  if (message != WM_HOSTCONTROL) return false;
  result = WMHostControl(wParam, lParam);
  return true;
}

// ---- deliveries to the host ----------------------------------------------------------------------

void TTamrelEdgeBrowser::QueueDelivery(THostDelivery delivery) {
  if (delivery.Empty()) return;
  // Only writes, and its turn has come (nothing waits, nothing is being performed): nothing can
  // nest and no script of this host is running, so the writes are made at once, in order, and
  // spare a trip through the message loop (a script's result, an event without a script).
  if (!delivery.HasScript() && FDeliveries.Empty() && !FDelivering) {
    delivery.Perform();
    return;
  }
  // While a delivery is performed, the one after it asks on its own when the script returns.
  if (FDeliveries.Push(std::move(delivery), FRectangleName) && !FDelivering) RequestDelivery();
}

void TTamrelEdgeBrowser::RequestDelivery() {
  if (Handle() && PostMessageW(Handle(), WM_HOSTDELIVERY, 0, 0)) return;
  // Without its window (destroyed with the Rectangle), or with the thread's message queue full,
  // what waits cannot reach the host.
  FDeliveries.Drop(FRectangleName, L"its browser window takes no messages");
}

void TTamrelEdgeBrowser::DeliverNext() {
  // A script of this host's delivery lets messages through: the delivery after it waits.
  if (FDelivering || FDeliveries.Empty()) return;
  const THostDelivery delivery = FDeliveries.Take();
  const std::shared_ptr<TBrowserLink> link = Link();
  FDelivering = true;
  // However the delivery ends, its script may have destroyed this host: it is touched again
  // only while the link still names it.
  struct TFinish {
    TTamrelEdgeBrowser& Self;
    const std::shared_ptr<TBrowserLink>& Link;
    ~TFinish() {
      if (Link->Browser != &Self) return;
      Self.FDelivering = false;
      if (!Self.FDeliveries.Empty()) Self.RequestDelivery();
    }
  } finish{*this, link};
  delivery.Perform();
}

LRESULT TTamrelEdgeBrowser::WMHostControl(WPARAM, LPARAM lParam) {
  switch (lParam) {
    case 1:
    case 3: SetVisible(false); break;
    case 2: SetVisible(true); break;
    case 4: RefitToParent(); break;
    default: break;
  }
  return 0;
}

void TTamrelEdgeBrowser::RefitToParent() {
  if (!Handle()) return;
  HWND parent = GetParent(Handle());
  RECT client;
  if (parent && GetClientRect(parent, &client)) {
    // No SWP_SHOWWINDOW: a hidden host stays hidden. The resize sets the controller bounds.
    SetWindowPos(Handle(), nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
                 SWP_NOACTIVATE | SWP_NOZORDER);
  }
}
