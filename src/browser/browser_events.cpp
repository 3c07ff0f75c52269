// The browser host's event, page-message and script-result handlers. Each logs what arrived at
// once and queues one delivery for the host: the variable writes of its settings as they are
// now, then the action script. The host performs it later from its own window message, so no
// host script ever runs inside the engine's handler.
#include <windows.h>
#include "browser/browser_event_details.h"
#include "browser/browser_event_names.h"
#include "webview2/engine_string.h"
#include "browser/tamrel_edge_browser.h"
#include "support/diagnostic_log.h"
#include "support/page_text_log.h"
#include "support/text.h"

namespace {
// The message as a string; false when the page posted something else (or nothing came back).
bool TryGetMessageText(ICoreWebView2WebMessageReceivedEventArgs* args, std::wstring& text) {
  if (!args) return false;
  TEngineString message;
  if (FAILED(args->TryGetWebMessageAsString(message.Receive())) || message.IsNull()) return false;
  text = message.Text();
  return true;
}

// The length in UTF-16 code units of the string a JSON string literal encodes; 0 when json is
// no string literal. The string getter ends a message at its first NUL; its JSON tells how long
// the page's text really was.
size_t JsonStringLength(const wchar_t* json) {
  if (!json || *json != L'"') return 0;
  size_t length = 0;
  for (const wchar_t* at = json + 1; *at && *at != L'"'; ++at, ++length) {
    if (*at != L'\\') continue;
    if (!at[1]) break;
    ++at;
    if (*at == L'u')
      for (int digit = 0; digit < 4 && at[1]; ++digit) ++at;
  }
  return length;
}

// The page's text length when it is longer than what the string getter gave (a NUL inside).
size_t WholeMessageLength(ICoreWebView2WebMessageReceivedEventArgs* args, size_t received) {
  TEngineString json;
  if (!args || FAILED(args->get_WebMessageAsJson(json.Receive()))) return received;
  const size_t whole = JsonStringLength(json.Get());
  return whole > received ? whole : received;
}

// What the result variable of a script that failed in the page's engine receives.
std::wstring ScriptErrorJson(HRESULT errorCode) {
  return L"{\"error\":\"JavaScript execution failed\",\"hresult\":\"" + HexUpper8(static_cast<uint32_t>(errorCode)) +
         L"\"}";
}

// The delivery of one output a host setting configures: the variable when it is named, then
// the script when there is one. The settings are copied as they are on arrival.
THostDelivery OutputDelivery(const std::wstring& variable, std::wstring value, const std::wstring& script,
                             THostValueKind kind) {
  THostDelivery delivery;
  if (!variable.empty()) delivery.SetVariable(variable, std::move(value), kind);
  if (!script.empty()) delivery.RunScript(script);
  return delivery;
}
}  // namespace

// ---- browser events ------------------------------------------------------------------------------

void TTamrelEdgeBrowser::ForwardBrowserEvent(const std::wstring& name, const std::wstring& details) {
  if (FPageLog.Admit(FRectangleName)) WriteLog(L"Browser event: " + name + L" | " + PageTextForLog(details));
  const bool configured = !FEventName.empty() && SameTextAscii(FEventName, name);
  // Every event of every host, whichever event the host is configured for.
  THostDelivery delivery;
  delivery.SetVariable(L"[WebEventName]", name);
  delivery.SetVariable(L"[WebEventData]", details);
  if (!FEventVariable.empty()) delivery.SetVariable(FEventVariable, details);
  if (configured && !FEventActionScript.empty()) delivery.RunScript(FEventActionScript);
  QueueDelivery(std::move(delivery));
}

void TTamrelEdgeBrowser::HandleNavigationStarting(ICoreWebView2NavigationStartingEventArgs* args) {
  // Checked first: the host hears of the navigation with the page still where it was.
  CheckNavigation(args);
  ForwardBrowserEvent(kNavigationStartingEvent, NavigationStartingDetails(args));
}

void TTamrelEdgeBrowser::HandleNavigationCompleted(ICoreWebView2NavigationCompletedEventArgs* args) {
  RememberPage();
  ForwardBrowserEvent(kNavigationCompletedEvent, NavigationCompletedDetails(args, CurrentURL(WebView())));
}

void TTamrelEdgeBrowser::HandleContentLoading(ICoreWebView2ContentLoadingEventArgs* args) {
  FContentLoading = true;
  // A new document: the calls of the one before can no longer be answered.
  RejectWaiting(L"its page was left", false);
  ForwardBrowserEvent(kContentLoadingEvent, ContentLoadingDetails(args, CurrentURL(WebView())));
}

void TTamrelEdgeBrowser::HandleDocumentTitleChanged(IUnknown*) {
  ForwardBrowserEvent(kTitleChangedEvent, DocumentTitleDetails(WebView()));
}

void TTamrelEdgeBrowser::HandleSourceChanged(ICoreWebView2SourceChangedEventArgs* args) {
  RememberPage();
  ForwardBrowserEvent(kSourceChangedEvent, SourceChangedDetails(args, CurrentURL(WebView())));
}

void TTamrelEdgeBrowser::HandleProcessFailed(ICoreWebView2ProcessFailedEventArgs* args) {
  COREWEBVIEW2_PROCESS_FAILED_KIND kind = -1;
  if (!args || FAILED(args->get_ProcessFailedKind(&kind))) kind = -1;
  // The host hears of the failure first; the recovery is queued behind it.
  ForwardBrowserEvent(kProcessFailedEvent, ProcessFailedDetails(args, CurrentURL(WebView())));
  PlanRecovery(kind);
}

// ---- web messages ----------------------------------------------------------------------------------

void TTamrelEdgeBrowser::HandleWebMessageReceived(ICoreWebView2WebMessageReceivedEventArgs* args) {
  std::wstring message;
  const bool isText = TryGetMessageText(args, message);
  // The result of an awaited script: its key was made for that one script (host_call_events.cpp).
  if (isText && FinishEvaluation(message)) return;
  // The plug-in's own messages begin with this host's token, which no page can know or send
  // (bridge.js); every other text is the page's and reaches the bridge as it is.
  const bool own = isText && StartsWith(message, FPageToken.c_str());
  const bool call = own && message.compare(FPageToken.size(), 5, L"call\n") == 0;
  const bool console = own && !call;
  // A document of an origin this host does not trust reaches neither the bridge nor the console,
  // and its host calls are refused.
  if (args && !AdmitsMessageFrom(args, call ? L"Host call" : console ? L"Console line" : L"Web message")) {
    if (call)
      RefuseHostCall(message.substr(FPageToken.size() + 5), L"this page's origin is not trusted by the publication");
    return;
  }
  if (!isText) {
    if (args && FPageLog.Admit(FRectangleName))
      WriteLog(L"Web message from Rectangle \"" + FRectangleName +
               L"\" ignored: it is not a string (post JSON.stringify(value) to send other values).");
    return;
  }
  if (call) {
    HandleHostCall(message.substr(FPageToken.size() + 5));
    return;
  }

  if (console) {
    // The rest is the JSON text of one console call of the page.
    message.erase(0, FPageToken.size());
    if (FPageLog.Admit(FRectangleName))
      WriteLog(L"JavaScript console [" + FRectangleName + L"]: " + PageTextForLog(message));
    QueueDelivery(OutputDelivery(FDebugVariable, std::move(message), FDebugActionScript, THostValueKind::JsonText));
    return;
  }
  // The page's own text never goes to the log, only its length in UTF-16 code units.
  if (FPageLog.Admit(FRectangleName)) {
    const size_t whole = WholeMessageLength(args, message.size());
    std::wstring line =
        L"Web message received from Rectangle \"" + FRectangleName + L"\"; length=" + UnsignedText(whole);
    if (whole > message.size())
      line += L"; the host receives only the " + UnsignedText(message.size()) + L" characters before a NUL";
    WriteLog(line);
  }
  QueueDelivery(OutputDelivery(FBridgeVariable, std::move(message), FBridgeActionScript, THostValueKind::PlainText));
}

// ---- script results ----------------------------------------------------------------------------------

void TTamrelEdgeBrowser::HandleExecuteScriptCompleted(HRESULT errorCode, LPCWSTR resultObjectAsJson,
                                                      const std::wstring& resultVariable) {
  // The variable belongs to the call this completion answers, so overlapping scripts never
  // trade results. Nothing is logged.
  if (resultVariable.empty()) return;
  if (IsEvaluationContext(resultVariable)) {
    EvaluationStarted(errorCode, resultObjectAsJson, resultVariable);
    return;
  }
  THostDelivery delivery;
  delivery.SetVariable(
      resultVariable,
      FAILED(errorCode) ? ScriptErrorJson(errorCode) : std::wstring(resultObjectAsJson ? resultObjectAsJson : L""),
      THostValueKind::JsonText);
  delivery.SetScriptResultVariable(resultVariable);
  QueueDelivery(std::move(delivery));
}
