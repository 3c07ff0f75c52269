// The browser host's trust checks: a page message is handed on only when the engine names a
// trusted document as its source, and the publication's data goes only into a document whose
// origin is trusted. The origin is always the engine's (the message's or the WebView's
// Source), never anything the page says about itself.
#include "browser/tamrel_edge_browser.h"
#include "support/diagnostic_log.h"
#include "webview2/engine_string.h"

namespace {
// The origin of the URL an engine getter gives; empty when it gives none.
template <class Getter>
std::wstring OriginFromEngine(Getter&& get) {
  TEngineString source;
  if (FAILED(get(source.Receive())) || source.IsNull()) return std::wstring();
  return OriginOfURL(source.Text());
}

std::wstring TrustAction(const std::wstring& rectangle, const std::wstring& origin) {
  return L"zkTamrelTrust \"" + rectangle + L"\" \"" + TrustEntryFor(origin) + L"\"";
}
}  // namespace

bool TTamrelEdgeBrowser::AdmitsMessageFrom(ICoreWebView2WebMessageReceivedEventArgs* args, const wchar_t* what) {
  const std::wstring origin =
      args ? OriginFromEngine([&](LPWSTR* value) { return args->get_Source(value); }) : std::wstring();
  if (FTrust.Trusts(origin)) return true;
  if (FPageLog.Admit(FRectangleName))
    WriteLog(std::wstring(what) + L" from " + OriginForText(origin) + L" dropped: Rectangle \"" + FRectangleName +
             L"\" does not trust that origin (" + TrustAction(FRectangleName, origin) + L" would trust it).");
  return false;
}

std::wstring TTamrelEdgeBrowser::UntrustedDocumentFailure() const {
  ICoreWebView2* webView = WebView();
  const std::wstring origin =
      webView ? OriginFromEngine([&](LPWSTR* value) { return webView->get_Source(value); }) : std::wstring();
  if (FTrust.Trusts(origin)) return std::wstring();
  return L"The page in Rectangle \"" + FRectangleName + L"\" is from " + OriginForText(origin) +
         L", which it does not trust: nothing was sent. " + TrustAction(FRectangleName, origin) + L" would trust it.";
}
