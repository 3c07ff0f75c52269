// Host functions and awaited scripts in the browser host. A page's call arrives as a web
// message that begins with this host's token: it is checked (trusted origin, declared name,
// bounds) and either refused at once in the page or written into "[HostCallName]",
// "[HostCallArgs]" and "[HostCallId]" with the name's script queued behind them, so that the
// script runs from the delivery queue, never inside the engine's handler. Answers go to the
// page as JSON objects (PostWebMessageAsJson); the publication's own messages are always
// text, so the page never takes one for the other.
#include <utility>
#include "browser/evaluation_script.h"
#include "browser/page_token.h"
#include "browser/tamrel_edge_browser.h"
#include "support/diagnostic_log.h"
#include "support/json_text.h"
#include "support/text.h"
#include "webview2/engine_call.h"

namespace {
// Marks an ExecuteScript context as an awaited script's: no trimmed variable name begins so.
constexpr wchar_t kEvaluationMark = L'\x1F';

std::wstring ErrorJson(const std::wstring& message) { return L"{\"error\":" + JsonQuote(message) + L"}"; }

}  // namespace

void TTamrelEdgeBrowser::PostHostCallAnswer(const std::wstring& pageId, const wchar_t* kind,
                                            const std::wstring& valueJson) {
  ICoreWebView2* webView = WebView();
  if (!webView) return;
  const std::wstring answer =
      L"{\"tamrelDeskCall\":" + JsonQuote(pageId) + L",\"kind\":\"" + kind + L"\",\"value\":" + valueJson + L"}";
  const HRESULT hr = webView->PostWebMessageAsJson(answer.c_str());
  if (FAILED(hr)) WriteLog(L"Answer to a host call not delivered: " + EngineCallFailure(L"PostWebMessageAsJson", hr));
}

void TTamrelEdgeBrowser::RefuseHostCall(const std::wstring& body, const std::wstring& why) {
  std::wstring pageId, name, args;
  if (!ReadHostCall(body, pageId, name, args)) return;
  if (FPageLog.Admit(FRectangleName))
    WriteLog(L"Host call to \"" + name + L"\" from Rectangle \"" + FRectangleName + L"\" refused: " + why + L".");
  PostHostCallAnswer(pageId, L"error", JsonQuote(L"Host call to \"" + name + L"\" refused: " + why + L"."));
}

void TTamrelEdgeBrowser::HandleHostCall(const std::wstring& body) {
  std::wstring pageId, name, args;
  if (!ReadHostCall(body, pageId, name, args)) {
    if (FPageLog.Admit(FRectangleName))
      WriteLog(L"Host call from Rectangle \"" + FRectangleName + L"\" ignored: it is not well formed.");
    return;
  }
  const THostFunction* function = FHostFunctions.Find(name);
  if (!function) return RefuseHostCall(body, L"no host function of that name is declared for this page");
  if (args.size() > kMostHostCallArgUnits)
    return RefuseHostCall(body,
                          L"its arguments are longer than " + UnsignedText(kMostHostCallArgUnits) + L" characters");
  if (!IsJsonText(args)) return RefuseHostCall(body, L"its arguments are not JSON");
  if (FWaiting.CallCount() >= kMostPendingHostCalls)
    return RefuseHostCall(body,
                          UnsignedText(kMostPendingHostCalls) + L" calls of this page wait for an answer already");
  const TWaiting& call = FWaiting.AddCall(pageId, name, function->TimeoutMs, GetTickCount64());
  if (FPageLog.Admit(FRectangleName))
    WriteLog(L"Host call " + call.Id + L" to \"" + name + L"\" from Rectangle \"" + FRectangleName +
             L"\"; arguments length=" + UnsignedText(args.size()));
  THostDelivery delivery;
  delivery.SetVariable(L"[HostCallName]", name);
  delivery.SetVariable(L"[HostCallArgs]", std::move(args), THostValueKind::JsonText);
  delivery.SetVariable(L"[HostCallId]", call.Id);
  delivery.RunScript(function->Script);
  ScheduleTimeouts();
  QueueDelivery(std::move(delivery));  // last: nothing of this host is touched after it
}

std::wstring TTamrelEdgeBrowser::AnswerHostCall(const std::wstring& id, TAnswerKind kind, const std::wstring& value) {
  if (!FWaiting.WaitsCall(id))
    return L"No host call with id \"" + id + L"\" waits in Rectangle \"" + FRectangleName +
           L"\": it was answered already, timed out, its page was left, or the id is wrong.";
  if (kind == TAnswerKind::Json && !IsJsonText(value))
    return L"The answer to host call " + id + L" is not JSON; give kind text for a plain text.";
  TWaiting call;
  FWaiting.TakeCall(id, call);
  ScheduleTimeouts();
  switch (kind) {
    case TAnswerKind::Json: PostHostCallAnswer(call.PageId, L"json", value); break;
    case TAnswerKind::Text: PostHostCallAnswer(call.PageId, L"text", JsonQuote(value)); break;
    case TAnswerKind::Error: PostHostCallAnswer(call.PageId, L"error", JsonQuote(value)); break;
  }
  return std::wstring();
}

// ---- awaited scripts --------------------------------------------------------------------------------

bool TTamrelEdgeBrowser::IsEvaluationContext(const std::wstring& context) {
  return !context.empty() && context[0] == kEvaluationMark;
}

std::wstring TTamrelEdgeBrowser::StartEvaluation(const std::wstring& script, const std::wstring& variable,
                                                 uint32_t timeoutMs) {
  // A key of its own: the page learns it only with this script, and it is spent with its answer.
  const std::wstring key = NewPageToken();
  const HRESULT hr = ExecuteScript(EvaluationScript(script, key), kEvaluationMark + key);
  if (FAILED(hr)) return EngineCallFailure(L"ExecuteScript", hr);
  FWaiting.AddEvaluation(key, variable, timeoutMs, GetTickCount64());
  ScheduleTimeouts();
  return std::wstring();
}

void TTamrelEdgeBrowser::DeliverEvaluation(const TWaiting& evaluation, std::wstring json) {
  if (evaluation.Name.empty()) return;
  THostDelivery delivery;
  delivery.SetVariable(evaluation.Name, std::move(json), THostValueKind::JsonText);
  delivery.SetScriptResultVariable(evaluation.Name);
  QueueDelivery(std::move(delivery));
}

void TTamrelEdgeBrowser::EvaluationStarted(HRESULT errorCode, LPCWSTR resultJson, const std::wstring& context) {
  const std::wstring key = context.substr(1);
  // A promise: the page sends its outcome later, under the key (FinishEvaluation).
  if (SUCCEEDED(errorCode) && resultJson && JsonQuote(key) == resultJson) return;
  TWaiting evaluation;
  if (!FWaiting.TakeEvaluation(key, false, evaluation)) return;  // timed out or left already
  ScheduleTimeouts();
  DeliverEvaluation(evaluation, FAILED(errorCode) ? ErrorJson(L"JavaScript execution failed (HRESULT 0x" +
                                                              HexUpper8(static_cast<uint32_t>(errorCode)) + L")")
                                                  : std::wstring(resultJson ? resultJson : L"null"));
}

bool TTamrelEdgeBrowser::FinishEvaluation(const std::wstring& message) {
  TWaiting evaluation;
  if (!FWaiting.TakeEvaluation(message, true, evaluation)) return false;
  ScheduleTimeouts();
  // key "\n" ("ok" | "error") "\n" the value's JSON or the error's message
  const size_t at = evaluation.Id.size();
  if (message.compare(at, 4, L"\nok\n") == 0 && IsJsonText(std::wstring_view(message).substr(at + 4)))
    DeliverEvaluation(evaluation, message.substr(at + 4));
  else if (message.compare(at, 7, L"\nerror\n") == 0)
    DeliverEvaluation(evaluation, ErrorJson(message.substr(at + 7)));
  else
    DeliverEvaluation(evaluation, ErrorJson(L"The page answered the script in a form the plug-in does not know."));
  return true;
}

// ---- time-outs and leaving ------------------------------------------------------------------------------

// The timer is set only when a deadline comes before the one it is set for, and is left running
// when what it was set for was answered (it then finds nothing and stops): a call answered at
// once costs no timer call of the system.
void TTamrelEdgeBrowser::ScheduleTimeouts() {
  const uint64_t next = FWaiting.NextDeadline();
  if (next == 0 || !Handle() || (FTimerDue != 0 && FTimerDue <= next)) return;
  const uint64_t now = GetTickCount64();
  const uint64_t delay = next > now ? next - now : 0;
  if (SetTimer(Handle(), kHostCallTimer, static_cast<UINT>(delay < 0x7FFFFFFF ? delay : 0x7FFFFFFF), nullptr))
    FTimerDue = next;
}

void TTamrelEdgeBrowser::ExpireWaiting() {
  if (Handle()) KillTimer(Handle(), kHostCallTimer);
  FTimerDue = 0;
  for (const TWaiting& waiting : FWaiting.TakeExpired(GetTickCount64())) {
    const std::wstring after = L" within " + UnsignedText(waiting.TimeoutMs) + L" ms.";
    if (waiting.Evaluation) {
      const std::wstring message = L"The script's promise did not settle" + after;
      WriteLog(L"Awaited script of Rectangle \"" + FRectangleName + L"\" timed out: " + message);
      DeliverEvaluation(waiting, ErrorJson(message));
      continue;
    }
    const std::wstring message = L"Host function \"" + waiting.Name + L"\" did not answer" + after;
    WriteLog(L"Host call " + waiting.Id + L" of Rectangle \"" + FRectangleName + L"\" timed out: " + message);
    PostHostCallAnswer(waiting.PageId, L"error", JsonQuote(message));
  }
  ScheduleTimeouts();
}

void TTamrelEdgeBrowser::RejectWaiting(const wchar_t* reason, bool browserGoes) noexcept {
  try {
    const std::vector<TWaiting> all = FWaiting.TakeExpired(UINT64_MAX);
    if (FTimerDue != 0 && Handle()) KillTimer(Handle(), kHostCallTimer);  // none set: no system call
    FTimerDue = 0;
    // The page that waited is gone: nothing is told to it.
    size_t calls = 0;
    for (const TWaiting& waiting : all) {
      if (!waiting.Evaluation) {
        ++calls;
      } else if (browserGoes) {
        if (!waiting.Name.empty()) WriteLog(L"Script result for " + waiting.Name + L" dropped: " + reason + L".");
      } else {
        DeliverEvaluation(waiting, ErrorJson(L"The page was left before the script's promise settled."));
      }
    }
    if (calls > 0)
      WriteLog(UnsignedText(calls) + (calls == 1 ? L" host call" : L" host calls") + L" of Rectangle \"" +
               FRectangleName + L"\" rejected: " + reason + L".");
  } catch (...) {
    // Out of memory for a log line: what waited is dropped all the same.
  }
}
