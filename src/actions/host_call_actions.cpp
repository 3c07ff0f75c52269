// Actions 33 to 35: host functions the page calls with window.tamrelDesk.call, their answers,
// and scripts whose Promise result is awaited. The browser host keeps the names and what
// waits (host_call_events.cpp); these handlers check the publication's words.
#include "actions/action_handlers.h"
#include "actions/action_words.h"
#include "actions/browser_lookup.h"
#include "browser/tamrel_edge_browser.h"
#include "support/diagnostic_log.h"
#include "support/text.h"

namespace {
// An empty time-out is the default; otherwise whole milliseconds above 0.
bool ReadTimeout(const std::wstring& text, uint32_t& timeoutMs) {
  const std::wstring trimmed = Trim(text);
  if (trimmed.empty()) {
    timeoutMs = kDefaultHostCallTimeoutMs;
    return true;
  }
  int32_t value = 0;
  // Non-numbers, 0 and negatives are refused, so the cast to uint32_t keeps the value unchanged.
  if (!TryStrToInt(trimmed, value) || value <= 0) return false;
  timeoutMs = static_cast<uint32_t>(value);
  return true;
}

std::wstring TimeoutFailure(const std::wstring& text) {
  // The text is quoted as the author gave it, untrimmed.
  return L"The time-out must be a whole number of milliseconds above 0 (empty: 30000), not \"" + text + L"\".";
}
}  // namespace

TActionResult DeclareHostFunction(const std::wstring& name, const std::wstring& function, const std::wstring& script,
                                  const std::wstring& timeout) {
  // The host is looked up first, so a missing Rectangle is reported before the name or time-out is
  // checked.
  return WithBrowserHost(name, [&](TTamrelEdgeBrowser& host) {
    const std::wstring functionName = Trim(function);
    if (functionName.empty()) return Failed(L"A host function needs a name.");
    // A name holding a line break is refused, while other characters pass as given.
    if (functionName.find(L'\n') != std::wstring::npos)
      return Failed(L"The name of a host function cannot hold a line break.");
    uint32_t timeoutMs = 0;
    if (!ReadTimeout(timeout, timeoutMs)) return Failed(TimeoutFailure(timeout));
    // An empty script is passed on too, and the log reports that case as removing the function.
    host.HostFunctions().Declare(functionName, script, timeoutMs);
    WriteLog(script.empty() ? L"Host function \"" + functionName + L"\" of Rectangle \"" + name + L"\" removed"
                            : L"Host function \"" + functionName + L"\" declared for Rectangle \"" + name +
                                  L"\"; time-out " + UnsignedText(timeoutMs) + L" ms");
    return Done();
  });
}

TActionResult ReturnHostCall(const std::wstring& name, const std::wstring& id, const std::wstring& value,
                             const std::wstring& kind) {
  return WithBrowserHost(name, [&](TTamrelEdgeBrowser& host) {
    const std::wstring word = Trim(kind);
    // Json is the default, so an empty word answers as JSON. The words are matched in any ASCII
    // case.
    TTamrelEdgeBrowser::TAnswerKind answer = TTamrelEdgeBrowser::TAnswerKind::Json;
    if (SameTextAscii(word, kAnswerText)) {
      answer = TTamrelEdgeBrowser::TAnswerKind::Text;
    } else if (SameTextAscii(word, kAnswerError)) {
      answer = TTamrelEdgeBrowser::TAnswerKind::Error;
    } else if (!SameTextAscii(word, kAnswerJson)) {
      return Failed(L"Unknown kind of answer \"" + word + L"\": use json, text or error.");
    }
    // The id is trimmed but the value is passed untouched. A non-empty string back from the host
    // is the failure message.
    std::wstring failure = host.AnswerHostCall(Trim(id), answer, value);
    return failure.empty() ? Done() : Failed(std::move(failure));
  });
}

TActionResult EvaluateScript(const std::wstring& name, const std::wstring& script, const std::wstring& variable,
                             const std::wstring& timeout) {
  return WithBrowserHost(name, [&](TTamrelEdgeBrowser& host) {
    // Readiness is checked before the time-out, so a host that is not ready reports that even when
    // the time-out text is also bad.
    if (!host.IsReady()) return Failed(L"WebView2 is still initializing; retry JavaScript after it is ready.");
    uint32_t timeoutMs = 0;
    if (!ReadTimeout(timeout, timeoutMs)) return Failed(TimeoutFailure(timeout));
    // The evaluation is only started here: Done means the host accepted it, not that the script's
    // result has arrived.
    std::wstring failure = host.StartEvaluation(script, Trim(variable), timeoutMs);
    return failure.empty() ? Done() : Failed(std::move(failure));
  });
}
