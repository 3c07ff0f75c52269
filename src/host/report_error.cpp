/*
 * Logs a failure and stores it in "[LastError]", with nothing raised escaping.
 */
#include "host/report_error.h"
#include "support/diagnostic_log.h"
#include "support/guard.h"
#include "host/host_callbacks.h"

void ReportError(const std::wstring& message) {
  GuardedCall([&] {
    WriteLog(L"ERROR: " + message);
    SetHostVariable(L"[LastError]", message);
  });
}
