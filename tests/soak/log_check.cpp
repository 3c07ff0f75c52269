/*
 * Checks the bytes of the diagnostic log one line at a time. FirstLogFault splits the bytes at CR
 * LF, checks each line's UTF-8, then its header fields, then looks for a second header inside the
 * line. A header is a time stamp read by TimestampAt, followed by either the id-free WebAssets
 * field or PID and TID fields read by IdAt and compared with a TLogForm. CurrentLogForm takes the
 * ids of the calling process and thread, so it must be built on the thread whose lines are being
 * checked. The scan stops at the first fault and returns it as text; an empty string means every
 * line passed.
 */
#include "log_check.h"
#include "test_env.h"
#include <cstddef>
#include <vector>

namespace soak {
namespace {
// Index just past the first invalid sequence's start, or npos when all is valid UTF-8 (no
// overlong forms, no surrogates, nothing above U+10FFFF).
size_t InvalidUtf8At(const std::string& s) {
  // Moves one lead byte at a time: ASCII advances by one, and C2..F4 leads set how many
  // continuation bytes follow. Bytes 80..C1 and F5..FF fail at once when they come as a lead, so
  // two-byte overlong forms never reach the range check below.
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    size_t extra;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1, cp = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2, cp = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3, cp = c & 0x07u;
    } else {
      return i;
    }
    for (size_t k = 1; k <= extra; ++k) {
      // A sequence cut off by the end of the line, or broken by a byte that is not a continuation
      // byte, fails at its lead's index.
      if (i + k >= n || (p[i + k] & 0xC0u) != 0x80u) return i;
      cp = (cp << 6) | (p[i + k] & 0x3Fu);
    }
    // Example: ED A0 80 builds 0x0D, then 0x360, then 0xD800, which is a surrogate, so it fails.
    // E0 80 80 builds 0, an overlong three-byte form, which also fails.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
      return i;
    i += extra + 1;
  }
  return std::string::npos;
}

bool Digits(const std::string& s, size_t at, size_t count) {
  // The bounds check comes first, so a compare that starts right after the digits never starts
  // past the end of the string, where std::string::compare would throw.
  if (at + count > s.size()) return false;
  for (size_t i = at; i < at + count; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

int Number(const std::string& s, size_t at, size_t count) {
  int v = 0;
  for (size_t i = at; i < at + count; ++i) v = v * 10 + (s[i] - '0');
  return v;
}

// Length of a time stamp "yyyy-mm-dd hh:nn:ss.zzz" at `at`, 0 when there is none.
size_t TimestampAt(const std::string& s, size_t at, const std::string& sep) {
  // Example with separator ":": "2026-12-10 14:05:09.007" passes every step and returns 23, which
  // is 21 plus two separators. Leaving out ".zzz" or giving month 13 returns 0. The day is checked
  // only against 1..31.
  size_t i = at;
  if (!Digits(s, i, 4) || s.compare(i + 4, 1, "-") != 0) return 0;
  i += 5;
  if (!Digits(s, i, 2) || s.compare(i + 2, 1, "-") != 0) return 0;
  const int month = Number(s, i, 2);
  i += 3;
  if (!Digits(s, i, 2) || s.compare(i + 2, 1, " ") != 0) return 0;
  const int day = Number(s, i, 2);
  i += 3;
  if (!Digits(s, i, 2) || s.compare(i + 2, sep.size(), sep) != 0) return 0;
  const int hour = Number(s, i, 2);
  i += 2 + sep.size();
  if (!Digits(s, i, 2) || s.compare(i + 2, sep.size(), sep) != 0) return 0;
  const int minute = Number(s, i, 2);
  i += 2 + sep.size();
  if (!Digits(s, i, 2) || s.compare(i + 2, 1, ".") != 0) return 0;
  const int second = Number(s, i, 2);
  i += 3;
  if (!Digits(s, i, 3)) return 0;
  i += 3;
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) return 0;
  return i - at;
}

// Reads "<prefix><decimal>" at `at` into `value`; the number has no leading zero.
bool IdAt(const std::string& s, size_t& at, const char* prefix, unsigned long& value) {
  const std::string p(prefix);
  if (s.compare(at, p.size(), p) != 0) return false;
  size_t i = at + p.size(), start = i;
  value = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 10) value = value * 10 + (s[i++] - '0');
  // No digits, or a zero followed by more digits, fails and leaves `at` unmoved, so "PID=042" is
  // rejected here.
  if (i == start || (s[start] == '0' && i - start > 1)) return false;
  at = i;
  return true;
}

// Empty when the line starts with the fields of one of the writers.
std::string HeaderFault(const std::string& line, const TLogForm& form) {
  const size_t stamp = TimestampAt(line, 0, form.TimeSeparator);
  if (stamp == 0) return "no time stamp";
  size_t at = stamp;
  // The WebAssets writer's lines carry no ids, so they pass right after the stamp.
  if (line.compare(at, 15, " | WebAssets | ") == 0) return std::string();
  unsigned long pid = 0, tid = 0;
  if (!IdAt(line, at, " | PID=", pid)) return "no process id";
  if (!IdAt(line, at, " | TID=", tid)) return "no thread id";
  if (pid != form.ProcessId) return "process id " + std::to_string(pid) + " is not this process";
  if (tid != form.ThreadId) return "thread id " + std::to_string(tid) + " is not the host's thread";
  // The text may be empty, but the separator before it must be there.
  if (line.compare(at, 3, " | ") != 0) return "no separator before the text";
  return std::string();
}

// True when a second line's fields start inside this one (two lines run together).
bool HoldsAnotherHeader(const std::string& line, const TLogForm& form) {
  // The stamp's fixed length, 23 with ":". A later " | " with a full stamp right before it marks a
  // merged line. `at` must be greater than this length, so the line's own stamp, whose separator
  // sits at exactly 23, is skipped.
  const size_t stamp = 21 + 2 * form.TimeSeparator.size();
  for (size_t at = line.find(" | ", 1); at != std::string::npos; at = line.find(" | ", at + 1))
    if (at > stamp && TimestampAt(line, at - stamp, form.TimeSeparator) == stamp) return true;
  return false;
}
}  // namespace

TLogForm CurrentLogForm(char ansiContinuationMark) {
  TLogForm form;
  form.ProcessId = GetCurrentProcessId();
  form.ThreadId = GetCurrentThreadId();
  wchar_t sep[8] = {};
  // GetLocaleInfoW counts the terminating null, so a result above 1 means a non-empty separator;
  // otherwise ":" stays.
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIME, sep, 8) > 1) form.TimeSeparator = testhost::Utf8(sep);
  wchar_t mark = 0;
  // If the mark does not convert from the ANSI code page, ContinuationMark stays empty and no
  // continuation line is accepted.
  if (MultiByteToWideChar(CP_ACP, 0, &ansiContinuationMark, 1, &mark, 1) == 1)
    form.ContinuationMark = testhost::Utf8(std::wstring(1, mark));
  return form;
}

std::string FirstLogFault(const std::string& bytes, const TLogForm& form) {
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return "line 1: starts with a byte-order mark";
  size_t start = 0, number = 0;
  while (start < bytes.size()) {
    ++number;
    const std::string where = "line " + std::to_string(number) + ": ";
    // Only CR LF ends a line. A bare LF stays inside the line, and a last line without CR LF is
    // reported as partial.
    const size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) return where + "partial line at the end (no CR LF)";
    const std::string line = bytes.substr(start, end - start);
    const size_t bad = InvalidUtf8At(line);
    if (bad != std::string::npos) return where + "invalid UTF-8 at byte " + std::to_string(bad);
    const bool continuation = !form.ContinuationMark.empty() && number > 1 &&
                              line.compare(0, form.ContinuationMark.size(), form.ContinuationMark) == 0;
    if (!continuation) {
      const std::string fault = HeaderFault(line, form);
      // Only the first 120 bytes of the line go into the message.
      if (!fault.empty()) return where + fault + ": " + line.substr(0, 120);
    }
    if (HoldsAnotherHeader(line, form)) return where + "two lines run together: " + line.substr(0, 200);
    start = end + 2;
  }
  return std::string();
}
}  // namespace soak
