#pragma once
#include <string>

// The one report of a failure: "ERROR: " + message to the log, message to "[LastError]". The
// dispatcher calls it for every failed action; the browser host for a creation that fails later.
// Never raises.
void ReportError(const std::wstring& message);
