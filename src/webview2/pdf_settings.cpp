/*
 * Applies a TPdfSettings to the engine's print settings through a fixed table of named steps run
 * in order. Each step calls one setter only when its value departs from the default and otherwise
 * yields S_OK. The first failing step ends the run and names its setter through operation.
 */
#include "webview2/pdf_settings.h"

HRESULT ApplyPdfSettings(const TPdfSettings& settings, ICoreWebView2PrintSettings& printSettings,
                         const wchar_t*& operation) {
  // Captureless lambdas convert to the plain function pointer Apply, so the whole table is a
  // constant array built once.
  struct TStep {
    const wchar_t* Name;
    HRESULT (*Apply)(const TPdfSettings&, ICoreWebView2PrintSettings&);
  };
  // Only what differs from the engine's defaults is set.
  static const TStep kSteps[] = {
      {L"put_Orientation",
       [](const TPdfSettings& s, ICoreWebView2PrintSettings& p) {
         return s.Landscape ? p.put_Orientation(COREWEBVIEW2_PRINT_ORIENTATION_LANDSCAPE) : S_OK;
       }},
      {L"put_ScaleFactor",
       [](const TPdfSettings& s, ICoreWebView2PrintSettings& p) {
         // An exact comparison: a Scale of exactly 1.0 is skipped, 1.0000001 is sent.
         return s.Scale != 1.0 ? p.put_ScaleFactor(s.Scale) : S_OK;
       }},
      {L"put_PageWidth",
       [](const TPdfSettings& s, ICoreWebView2PrintSettings& p) {
         return s.HasPaper ? p.put_PageWidth(s.PageWidth) : S_OK;
       }},
      {L"put_PageHeight",
       [](const TPdfSettings& s, ICoreWebView2PrintSettings& p) {
         return s.HasPaper ? p.put_PageHeight(s.PageHeight) : S_OK;
       }},
      {L"put_MarginTop",
       [](const TPdfSettings& s, ICoreWebView2PrintSettings& p) {
         return s.HasMargins ? p.put_MarginTop(s.MarginTop) : S_OK;
       }},
      {L"put_MarginBottom",
       [](const TPdfSettings& s, ICoreWebView2PrintSettings& p) {
         return s.HasMargins ? p.put_MarginBottom(s.MarginBottom) : S_OK;
       }},
      {L"put_MarginLeft",
       [](const TPdfSettings& s, ICoreWebView2PrintSettings& p) {
         return s.HasMargins ? p.put_MarginLeft(s.MarginLeft) : S_OK;
       }},
      {L"put_MarginRight",
       [](const TPdfSettings& s, ICoreWebView2PrintSettings& p) {
         return s.HasMargins ? p.put_MarginRight(s.MarginRight) : S_OK;
       }},
      {L"put_ShouldPrintBackgrounds",
       [](const TPdfSettings& s, ICoreWebView2PrintSettings& p) {
         return s.Backgrounds ? p.put_ShouldPrintBackgrounds(TRUE) : S_OK;
       }},
      {L"put_ShouldPrintHeaderAndFooter",
       [](const TPdfSettings& s, ICoreWebView2PrintSettings& p) {
         return s.HeaderAndFooter ? p.put_ShouldPrintHeaderAndFooter(TRUE) : S_OK;
       }},
  };
  // Steps run in table order, orientation first and margins before the two switches.
  for (const TStep& step : kSteps) {
    const HRESULT hr = step.Apply(settings, printSettings);
    if (FAILED(hr)) {
      // Later steps are not attempted, and setters already applied stay on printSettings.
      operation = step.Name;
      return hr;
    }
  }
  // Cleared on success, so the name of an earlier refused setter never lingers.
  operation = nullptr;
  return S_OK;
}
