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
  const ULONGLONG now = clock_();
  if (!started_ || now - windowStart_ >= 1000) {
    started_ = true;
    windowStart_ = now;
    inWindow_ = 0;
  }
  if (inWindow_ >= kLinesPerSecond) {
    // The name is copied once per run of refused lines, not per line.
    if (notLogged_++ == 0) notLoggedName_ = rectangleName;
    return false;
  }
  ++inWindow_;
  WriteSummary();
  return true;
}

std::wstring TPageLogLimit::SummaryLine(uint64_t count, const std::wstring& rectangleName) {
  return UnsignedText(count) + L" page-driven log line(s) of Rectangle \"" + rectangleName +
         L"\" were not logged (more than " + UnsignedText(kLinesPerSecond) + L" a second)";
}

void TPageLogLimit::WriteSummary() {
  if (notLogged_ == 0) return;
  WriteLog(SummaryLine(notLogged_, notLoggedName_));
  notLogged_ = 0;
  notLoggedName_.clear();
}
