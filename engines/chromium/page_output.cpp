// Printing and pictures of the Chromium engine: PrintToPdf is Page.printToPDF with WebView2's
// print settings (inches, as the protocol takes them), CapturePreview is Page.captureScreenshot
// of what the page shows. Both answer through the message loop, as the protocol's replies
// arrive. A headless browser has no print dialog: ShowPrintUI records the request only.
#include "base64.h"
#include "chromium_core.h"
#include "scoped_handle.h"
#include "text_utf8.h"

namespace chromium {
namespace {

// HTML text of a header or footer line with its characters escaped.
std::string PrintLine(const std::wstring& text) {
  std::string escaped;
  for (char c : ToUtf8(text)) {
    switch (c) {
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '&': escaped += "&amp;"; break;
      default: escaped += c;
    }
  }
  return "<div style=\"font-size:8px;width:100%;text-align:center\">" + escaped + "</div>";
}

TJson PrintParameters(const engine::TPrintSettingsData& settings) {
  TJson params{{"landscape", settings.Orientation == 1},
               {"printBackground", settings.Backgrounds != FALSE},
               {"scale", settings.Scale},
               {"paperWidth", settings.PageWidth},
               {"paperHeight", settings.PageHeight},
               {"marginTop", settings.MarginTop},
               {"marginBottom", settings.MarginBottom},
               {"marginLeft", settings.MarginLeft},
               {"marginRight", settings.MarginRight},
               {"displayHeaderFooter", settings.HeaderAndFooter != FALSE},
               {"transferMode", "ReturnAsBase64"}};
  // WebView2 prints the title in the header and the URI in the footer; the protocol's own
  // lines stand for them unless the settings name other texts.
  if (settings.HeaderAndFooter && !settings.HeaderTitle.empty())
    params["headerTemplate"] = PrintLine(settings.HeaderTitle);
  if (settings.HeaderAndFooter && !settings.FooterUri.empty()) params["footerTemplate"] = PrintLine(settings.FooterUri);
  return params;
}

HRESULT WriteWholeFile(const std::wstring& path, const std::string& bytes) {
  const TScopedHandle file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return HRESULT_FROM_WIN32(GetLastError());
  DWORD written = 0;
  const BOOL ok = WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  if (!ok) return HRESULT_FROM_WIN32(GetLastError());
  return written == bytes.size() ? S_OK : E_FAIL;
}

// The page is gone (closed, or its browser ended) before the protocol answered.
constexpr HRESULT kPageGone = HRESULT_FROM_WIN32(ERROR_INVALID_STATE);

}  // namespace

HRESULT TChromiumCore::PrintToPdf(engine::Page& page, const std::wstring& path,
                                  const engine::TPrintSettingsData& settings, engine::TPdfCompletion done) {
  const TState s = StateOf(page);
  if (!s) return kPageGone;
  std::weak_ptr<TPageState> weak = s;
  s->Send("Page.printToPDF", PrintParameters(settings), [weak, path, done](const TJson& answer) {
    const TState state = weak.lock();
    if (!state || state->Page->Closed) {
      done(kPageGone, FALSE);
      return;
    }
    const std::string pdf = Has(answer, "result") ? Base64Decode(Text(Member(answer, "result"), "data")) : "";
    if (pdf.empty()) {
      done(E_FAIL, FALSE);
      return;
    }
    const HRESULT hr = WriteWholeFile(path, pdf);
    done(hr, SUCCEEDED(hr) ? TRUE : FALSE);
  });
  return S_OK;
}

HRESULT TChromiumCore::CapturePicture(engine::Page& page, int32_t format, engine::TPictureCompletion done) {
  const TState s = StateOf(page);
  if (!s) return kPageGone;
  std::weak_ptr<TPageState> weak = s;
  const TJson params = format == 1 ? TJson{{"format", "jpeg"}, {"quality", 90}} : TJson{{"format", "png"}};
  s->Send("Page.captureScreenshot", params, [weak, done](const TJson& answer) {
    const TState state = weak.lock();
    if (!state || state->Page->Closed) {
      done(kPageGone, std::string());
      return;
    }
    const std::string picture = Has(answer, "result") ? Base64Decode(Text(Member(answer, "result"), "data")) : "";
    done(picture.empty() ? E_FAIL : S_OK, picture);
  });
  return S_OK;
}

HRESULT TChromiumCore::ShowPrintUI(engine::Page& page, int32_t kind) {
  // Headless: no dialog can open. The request is kept so that a test sees it was made.
  page.PrintDialogs.push_back(kind);
  return S_OK;
}

HRESULT TChromiumCore::PrintPdfNow(HWND window, const std::wstring& path) {
  const TState s = ByWindow(window);
  if (!s) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  const TJson answer =
      s->Browser->Cdp().Call("Page.printToPDF", PrintParameters(engine::TPrintSettingsData()), s->SessionId);
  const std::string pdf = Has(answer, "result") ? Base64Decode(Text(Member(answer, "result"), "data")) : "";
  return pdf.empty() ? E_FAIL : WriteWholeFile(path, pdf);
}

bool TChromiumCore::PrintDialogRequests(HWND window, std::vector<int32_t>& kinds) const {
  const TState s = ByWindow(window);
  if (!s) return false;
  kinds = s->Page->PrintDialogs;
  return true;
}

}  // namespace chromium
