#pragma once
// The web libraries beside the plug-in (its "WebLibraries" folder) served read-only to every
// page of a browser from one fixed https address, so that file pages, served web apps (whose
// https origin may not load file: URLs) and pages set from HTML all load Tabulator, Quill and
// ECharts from the same URL.
#include "webview2/edge_browser.h"

// Pages load the libraries from "https://tamreldesk-libraries.example/<path below WebLibraries>".
constexpr wchar_t kWebLibrariesHostName[] = L"tamreldesk-libraries.example";

// Maps the host to the folder with access ALLOW: the files are public library code, so pages of
// every origin, about:blank pages of NavigateToString included, may load and fetch them. Called
// once when the browser's WebView exists, before its first page. A missing folder, a runtime
// without ICoreWebView2_3 or a refused mapping is logged and the browser goes on without it.
void ServeWebLibraries(TEdgeBrowser& browser) noexcept;
