// What the browser shows, kept: a PDF of the page (PrintToPdf), a picture of it
// (CapturePreview) and the print dialog (ShowPrintUI). The engine completes later; each
// completion holds the link, the variable and the path it needs, reaches this host only while
// the link still names it, and hands the outcome to the host through the delivery queue, never
// running a host script inside the engine's callback.
#include <objbase.h>
#include <memory>
#include <utility>
#include "browser/tamrel_edge_browser.h"
#include "support/diagnostic_log.h"
#include "support/file_system_path.h"
#include "support/text.h"
#include "support/unique_resource.h"
#include "webview2/engine_call.h"

using Microsoft::WRL::ComPtr;

namespace {
const wchar_t kSucceeded[] = L"True";

std::wstring HresultText(HRESULT hr) { return L"HRESULT 0x" + HexUpper8(static_cast<uint32_t>(hr)); }

// Hands outcome to variable when the host still exists; otherwise the drop is logged.
void DeliverOutcome(const std::shared_ptr<TBrowserLink>& link, const std::wstring& variable,
                    const std::wstring& outcome, const wchar_t* what) {
  if (variable.empty()) return;
  auto* host = static_cast<TTamrelEdgeBrowser*>(link->Browser);
  if (!host) {
    WriteLog(std::wstring(what) + L" result for " + variable + L" dropped: its browser was destroyed.");
    return;
  }
  THostDelivery delivery;
  delivery.SetVariable(variable, outcome);
  delivery.SetScriptResultVariable(variable);  // the answer to the publication's own call: always has room
  host->QueueDelivery(std::move(delivery));
}

std::wstring PdfCallFailure(const wchar_t* operation, HRESULT hr, const std::wstring& path) {
  const std::wstring op = operation ? operation : L"PrintToPdf";
  if (hr == E_NOINTERFACE && op == L"CreatePrintSettings")
    return L"This WebView2 runtime cannot take print settings (no ICoreWebView2Environment6, " + HresultText(hr) +
           L"): update it, or leave the options empty.";
  if (hr == E_NOINTERFACE)
    return L"This WebView2 runtime cannot print to PDF (no ICoreWebView2_7, " + HresultText(hr) + L"): update it.";
  if (op == L"PrintToPdf" && hr == E_INVALIDARG)
    return L"The browser refused the PDF path " + path + L" (" + HresultText(hr) + L").";
  if (op.compare(0, 4, L"put_") == 0)
    return L"The browser refused the print setting " + op.substr(4) + L" (" + HresultText(hr) + L").";
  return EngineCallFailure(op.c_str(), hr);
}

// The bytes of a memory stream written to a new file (an existing one is replaced).
HRESULT WriteStreamToFile(IStream* stream, const std::wstring& path) {
  HGLOBAL memory = nullptr;
  HRESULT hr = GetHGlobalFromStream(stream, &memory);
  if (FAILED(hr)) return hr;
  STATSTG stat = {};
  hr = stream->Stat(&stat, STATFLAG_NONAME);
  if (FAILED(hr)) return hr;
  const DWORD size = stat.cbSize.LowPart;
  if (size == 0 || stat.cbSize.HighPart != 0) return E_FAIL;
  const TUniqueFile file(CreateFileW(FileSystemPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return HRESULT_FROM_WIN32(GetLastError());
  const void* bytes = GlobalLock(memory);
  if (!bytes) return HRESULT_FROM_WIN32(GetLastError());
  DWORD written = 0;
  const BOOL ok = WriteFile(file.Get(), bytes, size, &written, nullptr);
  const DWORD error = GetLastError();
  GlobalUnlock(memory);
  if (!ok) return HRESULT_FROM_WIN32(error);
  return written == size ? S_OK : E_FAIL;
}
}  // namespace

std::wstring TTamrelEdgeBrowser::SavePdf(const std::wstring& path, const TPdfSettings* settings,
                                         const std::wstring& variable) {
  const std::shared_ptr<TBrowserLink> link = Link();
  // The engine prints one page at a time: a second request would only fail later.
  if (*FPdfsRunning > 0)
    return L"Another PDF of Rectangle \"" + FRectangleName +
           L"\" is still being written; wait for its result before the next one.";
  std::shared_ptr<int> running = FPdfsRunning;
  const std::wstring rectangle = FRectangleName;
  const wchar_t* operation = nullptr;
  const HRESULT hr = PrintToPdf(
      path, settings,
      [link, running, variable, path, rectangle](HRESULT errorCode, BOOL isSuccessful) {
        if (*running > 0) --*running;
        std::wstring outcome = kSucceeded;
        if (FAILED(errorCode))
          outcome = L"The PDF file " + path + L" was not written (" + HresultText(errorCode) + L").";
        else if (!isSuccessful)
          outcome = L"The PDF file " + path + L" was not written: the browser is busy with another print.";
        WriteLog(outcome == kSucceeded ? L"PDF written: " + path
                                       : L"PDF of Rectangle \"" + rectangle + L"\" failed: " + outcome);
        DeliverOutcome(link, variable, outcome, L"PDF");
      },
      operation);
  if (FAILED(hr)) return PdfCallFailure(operation, hr, path);
  ++*running;
  return std::wstring();
}

std::wstring TTamrelEdgeBrowser::SavePicture(const std::wstring& path, bool jpeg, const std::wstring& variable) {
  const std::shared_ptr<TBrowserLink> link = Link();
  // CapturePreview fails before the first page started loading; said at once, in words.
  if (!FContentLoading)
    return L"Nothing to capture yet: the browser of Rectangle \"" + FRectangleName +
           L"\" has not started loading a page.";
  ComPtr<IStream> stream;
  HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, &stream);
  if (FAILED(hr) || !stream) return EngineCallFailure(L"CreateStreamOnHGlobal", FAILED(hr) ? hr : E_POINTER);
  const std::wstring rectangle = FRectangleName;
  hr = CapturePreview(
      jpeg ? COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT_JPEG : COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT_PNG,
      stream.Get(), [link, stream, variable, path, rectangle](HRESULT errorCode) {
        std::wstring outcome = kSucceeded;
        if (FAILED(errorCode)) {
          outcome = L"The picture " + path + L" was not taken (" + HresultText(errorCode) + L").";
        } else if (HRESULT written = WriteStreamToFile(stream.Get(), path); FAILED(written)) {
          outcome = L"The picture was taken but " + path + L" could not be written (" + HresultText(written) + L").";
        }
        WriteLog(outcome == kSucceeded ? L"Picture written: " + path
                                       : L"Picture of Rectangle \"" + rectangle + L"\" failed: " + outcome);
        DeliverOutcome(link, variable, outcome, L"Picture");
      });
  if (FAILED(hr)) return EngineCallFailure(L"CapturePreview", hr);
  return std::wstring();
}

std::wstring TTamrelEdgeBrowser::ShowPrintDialog(COREWEBVIEW2_PRINT_DIALOG_KIND kind) {
  const HRESULT hr = ShowPrintUI(kind);
  if (hr == E_NOINTERFACE) {
    // An older runtime: the page's own print() opens the browser's print dialog.
    WriteLog(L"This WebView2 runtime has no ICoreWebView2_16 (ShowPrintUI): Rectangle \"" + FRectangleName +
             L"\" prints through the page's window.print() instead.");
    const HRESULT fallback = ExecuteScript(L"window.print();");
    return FAILED(fallback) ? EngineCallFailure(L"ExecuteScript", fallback) : std::wstring();
  }
  return FAILED(hr) ? EngineCallFailure(L"ShowPrintUI", hr) : std::wstring();
}
