#pragma once
// TPageLogLimit: the log lines a page makes the plug-in write (page messages, console lines,
// browser events such as title changes) are limited per browser to kLinesPerSecond, so that a
// page cannot fill the disk or keep the host busy with log writes. The lines that were not
// written are counted and named in one line when logging resumes (or when the browser goes).
#include <windows.h>
#include <cstdint>
#include <string>

class TPageLogLimit {
 public:
  static constexpr unsigned kLinesPerSecond = 50;
  using TClock = ULONGLONG(WINAPI*)();  // milliseconds, as GetTickCount64

  explicit TPageLogLimit(TClock clock = &GetTickCount64) : FClock(clock) {}
  ~TPageLogLimit();  // writes the summary of lines still not logged
  TPageLogLimit(const TPageLogLimit&) = delete;
  TPageLogLimit& operator=(const TPageLogLimit&) = delete;

  // Whether one more page-driven line of the browser in that Rectangle may be written now.
  // When lines were refused since the last one written, their summary is written first.
  bool Admit(const std::wstring& rectangleName);

  // "1234 page-driven log line(s) of Rectangle "X" were not logged (more than 50 a second)"
  static std::wstring SummaryLine(uint64_t count, const std::wstring& rectangleName);

 private:
  void WriteSummary();

  TClock FClock;
  bool FStarted = false;
  ULONGLONG FWindowStart = 0;  // the one-second window the count belongs to
  unsigned FInWindow = 0;
  uint64_t FNotLogged = 0;
  std::wstring FNotLoggedName;  // the Rectangle named by the summary
};
