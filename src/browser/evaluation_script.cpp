/*
 * Wraps a page script so the caller gets either its value, an error object, or, for a promise, a
 * key followed later by a message carrying the outcome.
 */
#include "browser/evaluation_script.h"
#include "support/json_text.h"

// The indirect (0, eval) runs the script in global scope, so it cannot see key or send. A
// then-able result returns key at once and later posts "key\nok\njson" or "key\nerror\ntext"; an
// undefined resolution is sent as "null".
std::wstring EvaluationScript(const std::wstring& script, const std::wstring& key) {
  // The key goes out only with the outcome: a page that watched postMessage learns a key that
  // is spent.
  return L"(function () {\n"
         L"  var key = " +
         JsonQuote(key) +
         L";\n"
         L"  var describe = function (e) {\n"
         L"    try { if (e && typeof e.message === \"string\") return e.message; return String(e); }\n"
         L"    catch (x) { return \"the error could not be described\"; }\n"
         L"  };\n"
         L"  var send = function (state, text) { window.chrome.webview.postMessage(key + \"\\n\" + state + \"\\n\" + "
         L"text); };\n"
         L"  var value;\n"
         L"  try { value = (0, eval)(" +
         JsonQuote(script) +
         L"); } catch (e) { return { error: describe(e) }; }\n"
         L"  if (value === null || (typeof value !== \"object\" && typeof value !== \"function\") ||\n"
         L"      typeof value.then !== \"function\") return value;\n"
         L"  value.then(function (v) {\n"
         L"    var json;\n"
         L"    try { json = JSON.stringify(v); } catch (e) { send(\"error\", describe(e)); return; }\n"
         L"    send(\"ok\", json === undefined ? \"null\" : json);\n"
         L"  }, function (e) { send(\"error\", describe(e)); });\n"
         L"  return key;\n"
         L"})()";
}
