// Printing and pictures in the double's core (engine_core.h) and their control exports
// (output_control.h): PDF files are a few bytes, pictures a fixed text, so that a test sees
// exactly what went where.
#include <string>

#include "delivery_queue.h"
#include "engine_core.h"
#include "output_control.h"

namespace engine {
namespace {
// What the double writes for a PDF: enough for a reader to see a PDF header and whose file it is.
std::string PdfBytes(const std::wstring& path) {
  std::string text = "%PDF-1.4\n% engine double: ";
  for (wchar_t c : path) text += c < 128 ? static_cast<char>(c) : '?';
  return text + "\n%%EOF\n";
}

HRESULT WriteWholeFile(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(GetLastError());
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  const DWORD error = GetLastError();
  CloseHandle(file);
  if (!ok) return HRESULT_FROM_WIN32(error);
  return written == bytes.size() ? S_OK : E_FAIL;
}
}  // namespace

void EngineCore::ResetOutputs() {
  for (bool& offered : laterOffered_) offered = true;
  for (HRESULT& hr : outputFailures_) hr = S_OK;
  manualOutputs_ = false;
  // Held completions stay held: their handlers belong to live callers.
}

void EngineCore::SetLaterInterfaces(bool webView7, bool webView16, bool environment6) {
  laterOffered_[static_cast<int>(LaterInterface::WebView7)] = webView7;
  laterOffered_[static_cast<int>(LaterInterface::WebView16)] = webView16;
  laterOffered_[static_cast<int>(LaterInterface::Environment6)] = environment6;
}

void EngineCore::SetSettingsInterfaces(bool settings3, bool settings4) {
  laterOffered_[static_cast<int>(LaterInterface::Settings3)] = settings3;
  laterOffered_[static_cast<int>(LaterInterface::Settings4)] = settings4;
}

bool EngineCore::Offers(LaterInterface which) const { return laterOffered_[static_cast<int>(which)]; }

void EngineCore::FailOutputCall(int32_t call, HRESULT hr) {
  if (call >= 0 && call < ENGINE_OUTPUT_CALL_COUNT) outputFailures_[call] = hr;
}

HRESULT EngineCore::OutputCallFailure(int32_t call) const {
  return call >= 0 && call < ENGINE_OUTPUT_CALL_COUNT ? outputFailures_[call] : S_OK;
}

bool EngineCore::CompleteOutput(int32_t index, HRESULT hr, BOOL isSuccessful) {
  if (index < 0 || index >= PendingOutputCount()) return false;
  std::function<void(HRESULT, BOOL)> done = std::move(pendingOutputs_[index]);
  pendingOutputs_.erase(pendingOutputs_.begin() + index);
  Post([done, hr, isSuccessful] { done(hr, isSuccessful); });
  return true;
}

HRESULT EngineCore::PrintToPdf(Page&, const std::wstring& path, const PrintSettingsData&, PdfCompletion done) {
  if (HRESULT hr = OutputCallFailure(ENGINE_OUTPUT_PRINT_TO_PDF); FAILED(hr)) return hr;
  auto finish = [path, done](HRESULT hr, BOOL isSuccessful) {
    if (SUCCEEDED(hr) && isSuccessful) {
      hr = WriteWholeFile(path, PdfBytes(path));
      isSuccessful = SUCCEEDED(hr);
    }
    done(hr, isSuccessful);
  };
  if (manualOutputs_) {
    pendingOutputs_.push_back(finish);
    return S_OK;
  }
  Post([finish] { finish(S_OK, TRUE); });
  return S_OK;
}

HRESULT EngineCore::CapturePicture(Page&, int32_t format, PictureCompletion done) {
  if (HRESULT hr = OutputCallFailure(ENGINE_OUTPUT_CAPTURE_PREVIEW); FAILED(hr)) return hr;
  const std::string bytes = format == 1 ? "engine double picture jpeg" : "engine double picture png";
  auto finish = [bytes, done](HRESULT hr, BOOL isSuccessful) {
    if (SUCCEEDED(hr) && !isSuccessful) hr = E_FAIL;
    done(hr, SUCCEEDED(hr) ? bytes : std::string());
  };
  if (manualOutputs_) {
    pendingOutputs_.push_back(finish);
    return S_OK;
  }
  Post([finish] { finish(S_OK, TRUE); });
  return S_OK;
}

HRESULT EngineCore::ShowPrintUI(Page& page, int32_t kind) {
  if (HRESULT hr = OutputCallFailure(ENGINE_OUTPUT_SHOW_PRINT_UI); FAILED(hr)) return hr;
  page.printDialogs.push_back(kind);
  return S_OK;
}

}  // namespace engine

using engine::EngineCore;

extern "C" {

void __cdecl Engine_SetLaterInterfaces(BOOL webView7, BOOL webView16, BOOL environment6) {
  EngineCore::Instance().SetLaterInterfaces(webView7 != FALSE, webView16 != FALSE, environment6 != FALSE);
}

void __cdecl Engine_SetSettingsInterfaces(BOOL settings3, BOOL settings4) {
  EngineCore::Instance().SetSettingsInterfaces(settings3 != FALSE, settings4 != FALSE);
}

void __cdecl Engine_FailOutputCall(int32_t call, HRESULT hr) { EngineCore::Instance().FailOutputCall(call, hr); }

void __cdecl Engine_SetManualOutputs(BOOL manual) { EngineCore::Instance().SetManualOutputs(manual != FALSE); }

int32_t __cdecl Engine_PendingOutputCount(void) { return EngineCore::Instance().PendingOutputCount(); }

BOOL __cdecl Engine_CompleteOutput(int32_t index, HRESULT hr, BOOL isSuccessful) {
  return EngineCore::Instance().CompleteOutput(index, hr, isSuccessful) ? TRUE : FALSE;
}

int32_t __cdecl Engine_PrintDialogCount(int32_t webview) {
  const auto page = EngineCore::Instance().FindPage(webview);
  return page ? static_cast<int32_t>(page->printDialogs.size()) : -1;
}

int32_t __cdecl Engine_PrintDialogKind(int32_t webview, int32_t i) {
  const auto page = EngineCore::Instance().FindPage(webview);
  if (!page || i < 0 || i >= static_cast<int32_t>(page->printDialogs.size())) return -1;
  return page->printDialogs[i];
}

}  // extern "C"
