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

Json PrintParameters(const engine::PrintSettingsData& settings) {
  Json params{{"landscape", settings.orientation == 1},
              {"printBackground", settings.backgrounds != FALSE},
              {"scale", settings.scale},
              {"paperWidth", settings.pageWidth},
              {"paperHeight", settings.pageHeight},
              {"marginTop", settings.marginTop},
              {"marginBottom", settings.marginBottom},
              {"marginLeft", settings.marginLeft},
              {"marginRight", settings.marginRight},
              {"displayHeaderFooter", settings.headerAndFooter != FALSE},
              {"transferMode", "ReturnAsBase64"}};
  // WebView2 prints the title in the header and the URI in the footer; the protocol's own
  // lines stand for them unless the settings name other texts.
  if (settings.headerAndFooter && !settings.headerTitle.empty())
    params["headerTemplate"] = PrintLine(settings.headerTitle);
  if (settings.headerAndFooter && !settings.footerUri.empty()) params["footerTemplate"] = PrintLine(settings.footerUri);
  return params;
}

HRESULT WriteWholeFile(const std::wstring& path, const std::string& bytes) {
  const ScopedHandle file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return HRESULT_FROM_WIN32(GetLastError());
  DWORD written = 0;
  const BOOL ok = WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  if (!ok) return HRESULT_FROM_WIN32(GetLastError());
  return written == bytes.size() ? S_OK : E_FAIL;
}

// The page is gone (closed, or its browser ended) before the protocol answered.
constexpr HRESULT kPageGone = HRESULT_FROM_WIN32(ERROR_INVALID_STATE);

}  // namespace

HRESULT ChromiumCore::PrintToPdf(engine::Page& page, const std::wstring& path,
                                 const engine::PrintSettingsData& settings, engine::PdfCompletion done) {
  const State s = StateOf(page);
  if (!s) return kPageGone;
  std::weak_ptr<PageState> weak = s;
  s->Send("Page.printToPDF", PrintParameters(settings), [weak, path, done](const Json& answer) {
    const State state = weak.lock();
    if (!state || state->page->closed) {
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

HRESULT ChromiumCore::CapturePicture(engine::Page& page, int32_t format, engine::PictureCompletion done) {
  const State s = StateOf(page);
  if (!s) return kPageGone;
  std::weak_ptr<PageState> weak = s;
  const Json params = format == 1 ? Json{{"format", "jpeg"}, {"quality", 90}} : Json{{"format", "png"}};
  s->Send("Page.captureScreenshot", params, [weak, done](const Json& answer) {
    const State state = weak.lock();
    if (!state || state->page->closed) {
      done(kPageGone, std::string());
      return;
    }
    const std::string picture = Has(answer, "result") ? Base64Decode(Text(Member(answer, "result"), "data")) : "";
    done(picture.empty() ? E_FAIL : S_OK, picture);
  });
  return S_OK;
}

HRESULT ChromiumCore::ShowPrintUI(engine::Page& page, int32_t kind) {
  // Headless: no dialog can open. The request is kept so that a test sees it was made.
  page.printDialogs.push_back(kind);
  return S_OK;
}

HRESULT ChromiumCore::PrintPdfNow(HWND window, const std::wstring& path) {
  const State s = ByWindow(window);
  if (!s) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  const Json answer =
      s->browser->Cdp().Call("Page.printToPDF", PrintParameters(engine::PrintSettingsData()), s->sessionId);
  const std::string pdf = Has(answer, "result") ? Base64Decode(Text(Member(answer, "result"), "data")) : "";
  return pdf.empty() ? E_FAIL : WriteWholeFile(path, pdf);
}

bool ChromiumCore::PrintDialogRequests(HWND window, std::vector<int32_t>& kinds) const {
  const State s = ByWindow(window);
  if (!s) return false;
  kinds = s->page->printDialogs;
  return true;
}

}  // namespace chromium
