// Actions 21 to 23: build a Tabulator grid, a Quill editor or an ECharts chart in an element of
// the Rectangle's page by running one assembled script through ExecuteJavaScript (action 4), in a document whose
// origin the browser trusts.
// The ID and JSON checks come before the Rectangle is looked up; their failures are reported as
// every other failure is. Failures of the script run are ExecuteJavaScript's own.
#include <string>
#include "actions/action_handlers.h"
#include "actions/browser_lookup.h"
#include "actions/component_scripts.h"
#include "browser/tamrel_edge_browser.h"
#include "support/text.h"

namespace {
std::wstring ContainerIdMessage(const wchar_t* library) {
  return std::wstring(library) + L" container ID must contain only letters, digits, underscore, hyphen or colon.";
}

// The component's data goes only into a trusted document; a browser that is missing or not
// ready yet gets ExecuteJavaScript's own failure.
TActionResult RunComponentScript(const std::wstring& name, const std::wstring& script,
                                 const std::wstring& resultVariable) {
  TTamrelEdgeBrowser* host = FindBrowserHost(name);
  if (host && host->IsReady())
    if (std::wstring refusal = host->UntrustedDocumentFailure(); !refusal.empty()) return Failed(std::move(refusal));
  return ExecuteJavaScript(name, script, resultVariable);
}
}  // namespace

TActionResult CreateTabulatorGrid(const std::wstring& name, const std::wstring& id, const std::wstring& json,
                                  const std::wstring& resultVariable) {
  if (!IsValidContainerId(id)) return Failed(ContainerIdMessage(L"Tabulator"));
  if (Trim(json).empty()) return Failed(L"Tabulator configuration JSON is required.");
  return RunComponentScript(name, BuildTabulatorScript(id, json), resultVariable);
}

TActionResult CreateQuillEditor(const std::wstring& name, const std::wstring& id, const std::wstring& json,
                                const std::wstring& resultVariable) {
  if (!IsValidContainerId(id)) return Failed(ContainerIdMessage(L"Quill"));
  // Empty options are allowed: the script builder puts {} in their place.
  return RunComponentScript(name, BuildQuillScript(id, json), resultVariable);
}

TActionResult CreateEChartsChart(const std::wstring& name, const std::wstring& id, const std::wstring& json,
                                 const std::wstring& resultVariable) {
  if (!IsValidContainerId(id)) return Failed(ContainerIdMessage(L"ECharts"));
  if (Trim(json).empty()) return Failed(L"ECharts option JSON is required.");
  return RunComponentScript(name, BuildEChartsScript(id, json), resultVariable);
}
