// TEdgeBrowser's printing and pictures: the later interfaces are asked for on each call and held
// only for it, so a runtime without them costs nothing until an author asks for them.
#include "webview2/com_handler.h"
#include "webview2/edge_browser.h"

using Microsoft::WRL::ComPtr;

namespace {
// The HRESULT every operation in this file returns before the WebView exists.
const HRESULT kNotCreated = HRESULT_FROM_WIN32(ERROR_INVALID_STATE);

using TPdfCompletedHandler = TComHandlerOf<ICoreWebView2PrintToPdfCompletedHandler, HRESULT, BOOL>;
using TCaptureCompletedHandler = TComHandlerOf<ICoreWebView2CapturePreviewCompletedHandler, HRESULT>;

// The later interface of object, or the HRESULT that says why there is none.
template <class Interface>
HRESULT Later(IUnknown* object, ComPtr<Interface>& later) {
  // ReleaseAndGetAddressOf lets go of whatever later held before the query writes into it.
  const HRESULT hr = object->QueryInterface(Interface::Iid(), reinterpret_cast<void**>(later.ReleaseAndGetAddressOf()));
  if (FAILED(hr)) return hr;
  // A query that succeeds without an interface still counts as a missing interface.
  return later ? S_OK : E_NOINTERFACE;
}
}  // namespace

HRESULT TEdgeBrowser::PrintToPdf(const std::wstring& path, const TPdfSettings* settings, TPdfDone done,
                                 const wchar_t*& operation) {
  // operation always names the step that ended the call: a refused setter inside ApplyPdfSettings
  // leaves its own name, and the print call itself is named PrintToPdf.
  operation = L"PrintToPdf";
  if (!FWebView) return kNotCreated;
  ComPtr<ICoreWebView2_7> webView7;
  if (HRESULT hr = Later(FWebView.Get(), webView7); FAILED(hr)) return hr;
  ComPtr<ICoreWebView2PrintSettings> printSettings;
  if (settings) {
    operation = L"CreatePrintSettings";
    ComPtr<ICoreWebView2Environment6> environment6;
    if (!FEnvironment) return kNotCreated;
    if (HRESULT hr = Later(FEnvironment.Get(), environment6); FAILED(hr)) return hr;
    HRESULT hr = environment6->CreatePrintSettings(&printSettings);
    // A success without a settings object counts as a failure, so ApplyPdfSettings never receives
    // a null.
    if (SUCCEEDED(hr) && !printSettings) hr = E_POINTER;
    if (FAILED(hr)) return hr;
    if (HRESULT applied = ApplyPdfSettings(*settings, *printSettings.Get(), operation); FAILED(applied)) return applied;
    operation = L"PrintToPdf";
  }
  // Made only after every check passed: an earlier return drops done unused, so a refused call
  // brings no completion.
  ComPtr<ICoreWebView2PrintToPdfCompletedHandler> handler =
      TPdfCompletedHandler::Make(L"the PrintToPdf completion", std::move(done));
  // A null printSettings, when settings was null, leaves the engine's defaults.
  return webView7->PrintToPdf(path.c_str(), printSettings.Get(), handler.Get());
}

HRESULT TEdgeBrowser::CapturePreview(COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT format, IStream* stream,
                                     TCaptureDone done) {
  if (!FWebView) return kNotCreated;
  ComPtr<ICoreWebView2CapturePreviewCompletedHandler> handler =
      TCaptureCompletedHandler::Make(L"the CapturePreview completion", std::move(done));
  // CapturePreview belongs to ICoreWebView2 itself, so no later interface is asked for here.
  return FWebView->CapturePreview(format, stream, handler.Get());
}

HRESULT TEdgeBrowser::ShowPrintUI(COREWEBVIEW2_PRINT_DIALOG_KIND kind) {
  if (!FWebView) return kNotCreated;
  ComPtr<ICoreWebView2_16> webView16;
  if (HRESULT hr = Later(FWebView.Get(), webView16); FAILED(hr)) return hr;
  return webView16->ShowPrintUI(kind);
}
