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
  // Characters outside ASCII become '?'. For example, the path C:\ü.pdf gives "%PDF-1.4\n% engine
  // double: C:\?.pdf\n%%EOF\n".
  std::string text = "%PDF-1.4\n% engine double: ";
  for (wchar_t c : path) text += c < 128 ? static_cast<char>(c) : '?';
  return text + "\n%%EOF\n";
}

HRESULT WriteWholeFile(const std::wstring& path, const std::string& bytes) {
  // CREATE_ALWAYS replaces an existing file, and share mode 0 keeps other openers out while it is
  // written.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(GetLastError());
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  // The error is read before CloseHandle, which could overwrite it.
  const DWORD error = GetLastError();
  CloseHandle(file);
  if (!ok) return HRESULT_FROM_WIN32(error);
  // A write that reports success but wrote fewer bytes than asked still fails.
  return written == bytes.size() ? S_OK : E_FAIL;
}
}  // namespace

void TEngineCore::ResetOutputs() {
  // Back to the defaults: every later interface offered, no refused calls, automatic completions.
  for (bool& offered : FLaterOffered) offered = true;
  for (HRESULT& hr : FOutputFailures) hr = S_OK;
  FManualOutputs = false;
  // Held completions stay held: their handlers belong to live callers.
}

void TEngineCore::SetLaterInterfaces(bool webView7, bool webView16, bool environment6) {
  FLaterOffered[static_cast<int>(TLaterInterface::WebView7)] = webView7;
  FLaterOffered[static_cast<int>(TLaterInterface::WebView16)] = webView16;
  FLaterOffered[static_cast<int>(TLaterInterface::Environment6)] = environment6;
}

void TEngineCore::SetSettingsInterfaces(bool settings3, bool settings4) {
  FLaterOffered[static_cast<int>(TLaterInterface::Settings3)] = settings3;
  FLaterOffered[static_cast<int>(TLaterInterface::Settings4)] = settings4;
}

bool TEngineCore::Offers(TLaterInterface which) const { return FLaterOffered[static_cast<int>(which)]; }

void TEngineCore::FailOutputCall(int32_t call, HRESULT hr) {
  if (call >= 0 && call < engineOutputCallCount) FOutputFailures[call] = hr;
}

HRESULT TEngineCore::OutputCallFailure(int32_t call) const {
  return call >= 0 && call < engineOutputCallCount ? FOutputFailures[call] : S_OK;
}

bool TEngineCore::CompleteOutput(int32_t index, HRESULT hr, BOOL isSuccessful) {
  // Completions are appended as they come, so index 0 is the oldest held one.
  if (index < 0 || index >= PendingOutputCount()) return false;
  std::function<void(HRESULT, BOOL)> done = std::move(FPendingOutputs[index]);
  FPendingOutputs.erase(FPendingOutputs.begin() + index);
  // The completion is posted rather than run here, so the handler runs on the loop just as an
  // automatic completion does, not inside the test's call.
  Post([done, hr, isSuccessful] { done(hr, isSuccessful); });
  return true;
}

HRESULT TEngineCore::PrintToPdf(Page&, const std::wstring& path, const TPrintSettingsData&, TPdfCompletion done) {
  // The refusal check comes first, so a refused call is neither held nor posted and its handler
  // never runs.
  if (HRESULT hr = OutputCallFailure(engineOutputPrintToPdf); FAILED(hr)) return hr;
  // The file is written only for a successful completion. A write error replaces the result,
  // giving that error with FALSE. Completing with S_OK and FALSE writes nothing and passes S_OK
  // with FALSE on.
  auto finish = [path, done](HRESULT hr, BOOL isSuccessful) {
    if (SUCCEEDED(hr) && isSuccessful) {
      hr = WriteWholeFile(path, PdfBytes(path));
      isSuccessful = SUCCEEDED(hr);
    }
    done(hr, isSuccessful);
  };
  // In manual mode the completion waits in FPendingOutputs until CompleteOutput picks it by index;
  // the call itself still returns S_OK.
  if (FManualOutputs) {
    FPendingOutputs.push_back(finish);
    return S_OK;
  }
  Post([finish] { finish(S_OK, TRUE); });
  return S_OK;
}

HRESULT TEngineCore::CapturePicture(Page&, int32_t format, TPictureCompletion done) {
  if (HRESULT hr = OutputCallFailure(engineOutputCapturePreview); FAILED(hr)) return hr;
  // Format 1 selects the jpeg text; any other value gives the png text.
  const std::string bytes = format == 1 ? "engine double picture jpeg" : "engine double picture png";
  auto finish = [bytes, done](HRESULT hr, BOOL isSuccessful) {
    // For a picture, S_OK with FALSE becomes E_FAIL. Any failed completion hands on empty bytes.
    if (SUCCEEDED(hr) && !isSuccessful) hr = E_FAIL;
    done(hr, SUCCEEDED(hr) ? bytes : std::string());
  };
  if (FManualOutputs) {
    FPendingOutputs.push_back(finish);
    return S_OK;
  }
  Post([finish] { finish(S_OK, TRUE); });
  return S_OK;
}

HRESULT TEngineCore::ShowPrintUI(Page& page, int32_t kind) {
  if (HRESULT hr = OutputCallFailure(engineOutputShowPrintUi); FAILED(hr)) return hr;
  // Nothing is shown; the kind is only appended, and Engine_PrintDialogCount and
  // Engine_PrintDialogKind read it back from here.
  page.PrintDialogs.push_back(kind);
  return S_OK;
}

}  // namespace engine

using engine::TEngineCore;

extern "C" {

void __cdecl Engine_SetLaterInterfaces(BOOL webView7, BOOL webView16, BOOL environment6) {
  TEngineCore::Instance().SetLaterInterfaces(webView7 != FALSE, webView16 != FALSE, environment6 != FALSE);
}

void __cdecl Engine_SetSettingsInterfaces(BOOL settings3, BOOL settings4) {
  TEngineCore::Instance().SetSettingsInterfaces(settings3 != FALSE, settings4 != FALSE);
}

void __cdecl Engine_FailOutputCall(int32_t call, HRESULT hr) { TEngineCore::Instance().FailOutputCall(call, hr); }

void __cdecl Engine_SetManualOutputs(BOOL manual) { TEngineCore::Instance().SetManualOutputs(manual != FALSE); }

int32_t __cdecl Engine_PendingOutputCount(void) { return TEngineCore::Instance().PendingOutputCount(); }

BOOL __cdecl Engine_CompleteOutput(int32_t index, HRESULT hr, BOOL isSuccessful) {
  return TEngineCore::Instance().CompleteOutput(index, hr, isSuccessful) ? TRUE : FALSE;
}

int32_t __cdecl Engine_PrintDialogCount(int32_t webview) {
  const auto page = TEngineCore::Instance().FindPage(webview);
  // -1 tells an unknown webview apart from a known one that has had no dialogs, which gives 0.
  return page ? static_cast<int32_t>(page->PrintDialogs.size()) : -1;
}

int32_t __cdecl Engine_PrintDialogKind(int32_t webview, int32_t i) {
  const auto page = TEngineCore::Instance().FindPage(webview);
  // -1 covers both an unknown webview and an index outside 0 to count-1.
  if (!page || i < 0 || i >= static_cast<int32_t>(page->PrintDialogs.size())) return -1;
  return page->PrintDialogs[i];
}

}  // extern "C"
