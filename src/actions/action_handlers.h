#pragma once
// Run-time handlers of the actions, one argument per parameter of the action (the action
// table checks that). Parameters arrive as UTF-16, untrimmed. Each returns its result to the
// dispatcher, which reports a failure.
#include <cstdint>
#include <string>
#include "actions/action_result.h"

TActionResult CreateBrowserHost(const std::wstring& name, const std::wstring& url);
TActionResult DestroyBrowser(const std::wstring& name);
TActionResult NavigateBrowser(const std::wstring& name, const std::wstring& url);
TActionResult SetBrowserHTML(const std::wstring& name, const std::wstring& html);
TActionResult ControlBrowser(const std::wstring& name, const std::wstring& command);
// Actions 10 to 13: ControlBrowser with a fixed command.
TActionResult BrowserBack(const std::wstring& name);
TActionResult BrowserForward(const std::wstring& name);
TActionResult BrowserRefresh(const std::wstring& name);
TActionResult BrowserStop(const std::wstring& name);

TActionResult GetBrowserInfo(const std::wstring& name, const std::wstring& info, const std::wstring& variable);
TActionResult SetBrowserZoom(const std::wstring& name, int32_t percentage);
// Action 14: the percentage text read as the host reads integers, 100 when it is none.
TActionResult SetZoomPercentage(const std::wstring& name, const std::wstring& percentage);
TActionResult GetBrowserZoom(const std::wstring& name, const std::wstring& variable);

TActionResult ExecuteJavaScript(const std::wstring& name, const std::wstring& script,
                                const std::wstring& resultVariable);
TActionResult ConfigureBridge(const std::wstring& name, const std::wstring& variable, const std::wstring& script);
TActionResult PostWebMessage(const std::wstring& name, const std::wstring& message);
TActionResult ConfigureBrowserEvent(const std::wstring& name, const std::wstring& event, const std::wstring& variable,
                                    const std::wstring& script);
TActionResult ConfigureDebugConsole(const std::wstring& name, const std::wstring& variable, const std::wstring& script);
TActionResult ClearDebugConsole(const std::wstring& name);

TActionResult LoadLocalHTMLFile(const std::wstring& name, const std::wstring& path);
TActionResult LoadLocalWebApp(const std::wstring& name, const std::wstring& folder, const std::wstring& startPage);
// Action 25: the folder served from https://<host>/ (host may be empty: one made for the Rectangle).
TActionResult ServeLocalWebApp(const std::wstring& name, const std::wstring& folder, const std::wstring& startPage,
                               const std::wstring& hostName);

TActionResult CreateTabulatorGrid(const std::wstring& name, const std::wstring& id, const std::wstring& json,
                                  const std::wstring& resultVariable);
TActionResult CreateQuillEditor(const std::wstring& name, const std::wstring& id, const std::wstring& json,
                                const std::wstring& resultVariable);
TActionResult CreateEChartsChart(const std::wstring& name, const std::wstring& id, const std::wstring& json,
                                 const std::wstring& resultVariable);

// Action 24: registers the web library files beside the plug-in as publication files.
TActionResult PrepareWebAssets(const std::wstring& components, const std::wstring& resultVariable);

// Actions 26 to 28: what the browser shows leaves it, as a PDF file, a picture or a print.
TActionResult PrintPageToPDF(const std::wstring& name, const std::wstring& file, const std::wstring& options,
                             const std::wstring& variable);
TActionResult CapturePage(const std::wstring& name, const std::wstring& file, const std::wstring& variable);
TActionResult PrintPage(const std::wstring& name, const std::wstring& dialog);
// Action 29: the key combinations taken from the page while the browser has the focus.
TActionResult ConfigureShortcuts(const std::wstring& name, const std::wstring& keys, const std::wstring& variable,
                                 const std::wstring& script);
// Action 30: recovery after a crash, "on" (the default) or "off".
TActionResult ConfigureRecovery(const std::wstring& name, const std::wstring& setting);

// Action 31: the origins whose documents may use the bridge and the console capture and
// receive messages and components (empty: the origins of what the publication loaded).
TActionResult TrustOrigins(const std::wstring& name, const std::wstring& origins);
// Action 32: the browser's own switches, "devtools=off, dialogs=off, ..." (browser_settings.h).
TActionResult SetBrowserSwitches(const std::wstring& name, const std::wstring& settings);

// Action 33: the sites a page may take the browser to (empty: anywhere), what becomes of a link
// elsewhere (block, browser) and of a new window (window, same, browser, block) (link_rules.h).
TActionResult SetLinks(const std::wstring& name, const std::wstring& sites, const std::wstring& otherLinks,
                       const std::wstring& newWindows);
// Action 34: the rules for the pages' permission requests, "camera=allow, *=deny, ..."
// (permission_rules.h); empty leaves every request to the browser.
TActionResult SetPermissionRules(const std::wstring& name, const std::wstring& rules);
// Action 35: the pages' downloads go to folder without a dialog ("block": refused; empty: the
// runtime's default folder); when one ends, variable receives its JSON line and script runs.
TActionResult ConfigureDownloads(const std::wstring& name, const std::wstring& folder, const std::wstring& variable,
                                 const std::wstring& script);
// Actions 36 to 38: the page calls the publication and gets an answer. 36 declares (or with an
// empty script removes) a host function, 37 answers a call, 38 runs a script whose Promise
// result is awaited. An empty time-out is 30,000 ms.
TActionResult DeclareHostFunction(const std::wstring& name, const std::wstring& function, const std::wstring& script,
                                  const std::wstring& timeout);
TActionResult ReturnHostCall(const std::wstring& name, const std::wstring& id, const std::wstring& value,
                             const std::wstring& kind);
TActionResult EvaluateScript(const std::wstring& name, const std::wstring& script, const std::wstring& variable,
                             const std::wstring& timeout);
