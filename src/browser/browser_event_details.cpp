/*
 * Turns WebView2 event arguments and the WebView's current state into the detail texts of the
 * host's browser events. Every function accepts a null argument. A getter that fails is replaced
 * by FALSE, 0 or the empty text, so a detail text is always built.
 */
#include "browser/browser_event_details.h"
#include <wrl/client.h>
#include "webview2/engine_string.h"
#include "support/text.h"

namespace {
std::wstring FlagText(BOOL flag) { return flag ? L"True" : L"False"; }
}  // namespace

std::wstring CurrentURL(ICoreWebView2* webView) {
  if (!webView) return std::wstring();
  TEngineString source;
  // A failed Source read also gives the empty text, the same as a blank page, so callers cannot
  // tell the two apart.
  if (FAILED(webView->get_Source(source.Receive()))) return std::wstring();
  const std::wstring url = source.Text();
  return SameTextAscii(url, L"about:blank") ? std::wstring() : url;
}

std::wstring NavigationStartingDetails(ICoreWebView2NavigationStartingEventArgs* args) {
  TEngineString uri;
  if (!args || FAILED(args->get_Uri(uri.Receive()))) return std::wstring();
  return uri.Text();
}

std::wstring NavigationCompletedDetails(ICoreWebView2NavigationCompletedEventArgs* args, const std::wstring& url) {
  BOOL success = FALSE;
  COREWEBVIEW2_WEB_ERROR_STATUS status = 0;
  // With args null the getters are skipped and the defaults stay, giving "Success=False;
  // WebErrorStatus=0".
  if (args && FAILED(args->get_IsSuccess(&success))) success = FALSE;
  if (args && FAILED(args->get_WebErrorStatus(&status))) status = 0;
  return L"Success=" + FlagText(success) + L"; WebErrorStatus=" + DecimalText(status) + L"; URL=" + url;
}

std::wstring ContentLoadingDetails(ICoreWebView2ContentLoadingEventArgs* args, const std::wstring& url) {
  BOOL errorPage = FALSE;
  UINT64 navigationId = 0;
  if (args && FAILED(args->get_IsErrorPage(&errorPage))) errorPage = FALSE;
  // NavigationId is an unsigned 64-bit value, so it goes through UnsignedText rather than
  // DecimalText.
  if (args && FAILED(args->get_NavigationId(&navigationId))) navigationId = 0;
  return L"IsErrorPage=" + FlagText(errorPage) + L"; NavigationID=" + UnsignedText(navigationId) + L"; URL=" + url;
}

std::wstring DocumentTitleDetails(ICoreWebView2* webView) {
  TEngineString title;
  if (!webView || FAILED(webView->get_DocumentTitle(title.Receive()))) return std::wstring();
  return title.Text();
}

std::wstring SourceChangedDetails(ICoreWebView2SourceChangedEventArgs* args, const std::wstring& url) {
  BOOL newDocument = FALSE;
  if (args && FAILED(args->get_IsNewDocument(&newDocument))) newDocument = FALSE;
  return L"IsNewDocument=" + FlagText(newDocument) + L"; URL=" + url;
}

std::wstring ProcessFailedDetails(ICoreWebView2ProcessFailedEventArgs* args, const std::wstring& url) {
  COREWEBVIEW2_PROCESS_FAILED_KIND kind = 0;
  if (args && FAILED(args->get_ProcessFailedKind(&kind))) kind = 0;
  std::wstring details = L"ProcessFailedKind=" + DecimalText(kind) + L"; URL=" + url;
  Microsoft::WRL::ComPtr<ICoreWebView2ProcessFailedEventArgs2> args2;
  // Only arguments that answer ICoreWebView2ProcessFailedEventArgs2 add Reason and ExitCode; a
  // null pointer after a successful query is treated as no interface.
  if (!args ||
      FAILED(args->QueryInterface(ICoreWebView2ProcessFailedEventArgs2::Iid(),
                                  reinterpret_cast<void**>(args2.GetAddressOf()))) ||
      !args2)
    return details;
  COREWEBVIEW2_PROCESS_FAILED_REASON reason = 0;
  int exitCode = 0;
  // Either field that fails to read is written as 0, so the suffix always carries both names.
  if (FAILED(args2->get_Reason(&reason))) reason = 0;
  if (FAILED(args2->get_ExitCode(&exitCode))) exitCode = 0;
  return details + L"; Reason=" + DecimalText(reason) + L"; ExitCode=" + DecimalText(exitCode);
}
