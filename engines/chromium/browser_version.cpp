/*
 * Finds and checks four-part version numbers. ParseVersion requires exactly four dot-separated
 * digit groups before any blank. VersionIn scans text for the first run of digits and dots that
 * ParseVersion accepts. InstalledBrowserVersion runs the browser binary with --version through
 * /bin/sh once per process and caches the version found in its output.
 */
#include "browser_version.h"

#include <windows.h>

#include <cwctype>

#include "browser_process.h"
#include "scoped_handle.h"
#include "text_utf8.h"
#include "unix_paths.h"

namespace chromium {
namespace {

constexpr DWORD kAskTimeoutMs = 15000;

bool IsVersionChar(wchar_t c) { return (c >= L'0' && c <= L'9') || c == L'.'; }

}  // namespace

bool ParseVersion(const std::wstring& text, std::vector<unsigned long>& parts) {
  parts.clear();
  // Only the text before the first blank counts, so "120.0.6099.224 beta" is checked as
  // "120.0.6099.224".
  const std::wstring number = text.substr(0, text.find(L' '));
  size_t start = 0;
  for (;;) {
    const size_t dot = number.find(L'.', start);
    const std::wstring part = number.substr(start, dot == std::wstring::npos ? std::wstring::npos : dot - start);
    // An empty group rejects "1..2.3"; at most nine digits keeps each value within a 32-bit
    // unsigned long.
    if (part.empty() || part.size() > 9 || part.find_first_not_of(L"0123456789") != std::wstring::npos) return false;
    parts.push_back(std::wcstoul(part.c_str(), nullptr, 10));
    if (dot == std::wstring::npos) break;
    start = dot + 1;
  }
  // "1.2.3" parses cleanly but gives three parts, so it is rejected.
  return parts.size() == 4;
}

std::wstring VersionIn(const std::string& text) {
  const std::wstring wide = FromUtf8(text);
  std::vector<unsigned long> parts;
  for (size_t i = 0; i < wide.size(); ++i) {
    // A candidate starts only at a digit not preceded by a digit or dot, so
    // "HeadlessChrome/120.0.6099.224" yields "120.0.6099.224", and positions inside a rejected run
    // are not retried.
    if (!iswdigit(wide[i]) || (i > 0 && IsVersionChar(wide[i - 1]))) continue;
    size_t end = i;
    while (end < wide.size() && IsVersionChar(wide[end])) ++end;
    const std::wstring candidate = wide.substr(i, end - i);
    if (ParseVersion(candidate, parts)) return candidate;
  }
  return std::wstring();
}

std::wstring InstalledBrowserVersion() {
  // The lambda runs once; its result, empty included, is kept for every later call.
  static const std::wstring kVersion = [] {
    // Wine gives no handle to wait for a Unix program: the shell renames its answer into place.
    wchar_t temp[MAX_PATH] = {};
    if (!GetTempPathW(MAX_PATH, temp)) return std::wstring();
    const std::wstring answer =
        std::wstring(temp) + L"tamrel-browser-version-" + std::to_wstring(GetCurrentProcessId());
    const std::string unixAnswer = UnixPath(answer);
    const std::wstring shell = WindowsPath("/bin/sh");
    if (unixAnswer.empty() || shell.empty()) return std::wstring();
    // An old file of the same name would end the wait below before the shell has answered.
    DeleteFileW(answer.c_str());
    std::wstring commandLine =
        L"\"" + shell +
        L"\" -c \"\\\"$1\\\" --version >\\\"$2.part\\\" 2>/dev/null; mv \\\"$2.part\\\" \\\"$2\\\"\" sh \"" +
        FromUtf8(TBrowserProcess::BinaryPath()) + L"\" \"" + FromUtf8(unixAnswer) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
      return std::wstring();
    const TScopedHandle thread(info.hThread), process(info.hProcess);
    const DWORD start = GetTickCount();
    // Polls every 10 ms for at most 15 seconds.
    while (GetFileAttributesW(answer.c_str()) == INVALID_FILE_ATTRIBUTES && GetTickCount() - start < kAskTimeoutMs)
      Sleep(10);
    const std::wstring found = VersionIn(ReadWholeFile(answer));
    DeleteFileW(answer.c_str());
    return found;
  }();
  return kVersion;
}

}  // namespace chromium
