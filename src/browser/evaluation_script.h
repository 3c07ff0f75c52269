#pragma once
// The script that zkTamrelEvaluate hands to ExecuteScript around the publication's own.
#include <string>

// Runs script as ExecuteScript would (indirect eval: the global scope, its last value) and
// returns that value; a script that throws gives {"error": message}. When the value is a
// Promise (anything with a then method) it returns key instead, and once the promise settles
// the page posts key "\nok\n" and the value's JSON, or key "\nerror\n" and the message of the
// rejection. The page's eval must be allowed (a Content-Security-Policy without 'unsafe-eval'
// makes every script throw an EvalError).
std::wstring EvaluationScript(const std::wstring& script, const std::wstring& key);
