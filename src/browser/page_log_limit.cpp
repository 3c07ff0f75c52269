/*
 * Limits page-driven log lines with a fixed one-second window read from FClock. Admit counts the
 * lines in each window and refuses any beyond kLinesPerSecond, counting the refused ones. The next
 * line it admits, or the destructor, first writes a single summary line through WriteSummary and
 * resets that count.
 */
#include "browser/page_log_limit.h"
#include "support/diagnostic_log.h"
#include "support/text.h"

TPageLogLimit::~TPageLogLimit() {
  try {
    WriteSummary();
  } catch (...) {
  }
}

bool TPageLogLimit::Admit(const std::wstring& rectangleName) {
  const ULONGLONG now = FClock();
  if (!FStarted || now - FWindowStart >= 1000) {
    FStarted = true;
    FWindowStart = now;
    FInWindow = 0;
  }
  if (FInWindow >= kLinesPerSecond) {
    // The name is copied once per run of refused lines, not per line.
    if (FNotLogged++ == 0) FNotLoggedName = rectangleName;
    return false;
  }
  ++FInWindow;
  WriteSummary();
  return true;
}

std::wstring TPageLogLimit::SummaryLine(uint64_t count, const std::wstring& rectangleName) {
  return UnsignedText(count) + L" page-driven log line(s) of Rectangle \"" + rectangleName +
         L"\" were not logged (more than " + UnsignedText(kLinesPerSecond) + L" a second)";
}

void TPageLogLimit::WriteSummary() {
  if (FNotLogged == 0) return;
  WriteLog(SummaryLine(FNotLogged, FNotLoggedName));
  FNotLogged = 0;
  FNotLoggedName.clear();
}
