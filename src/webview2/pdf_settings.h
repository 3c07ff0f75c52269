#pragma once
// TPdfSettings: what a PDF of the page asks of the engine beyond its defaults, in WebView2's own
// units (inches, a scale factor). Applied to an ICoreWebView2PrintSettings that the environment
// makes; without any, the engine prints with its defaults.
#include <windows.h>
#include <functional>
#include "webview2/webview2_later.h"

struct TPdfSettings {
  bool Landscape = false;
  bool Backgrounds = false;
  bool HeaderAndFooter = false;  // the page's title and URL above and below
  double Scale = 1.0;
  bool HasPaper = false;
  double PageWidth = 0, PageHeight = 0;  // inches
  bool HasMargins = false;
  double MarginTop = 0, MarginRight = 0, MarginBottom = 0, MarginLeft = 0;  // inches
};

// Sets every value of settings on printSettings; the first refused one ends it with its
// HRESULT, and operation names the refused setter ("put_ScaleFactor").
HRESULT ApplyPdfSettings(const TPdfSettings& settings, ICoreWebView2PrintSettings& printSettings,
                         const wchar_t*& operation);

// The completions the browser control hands on: PrintToPdf's result, and CapturePreview's.
using TPdfDone = std::function<void(HRESULT errorCode, BOOL isSuccessful)>;
using TCaptureDone = std::function<void(HRESULT errorCode)>;
