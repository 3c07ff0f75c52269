#include "process_life.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cwctype>
#include <string>

#include "scoped_handle.h"
#include "text_utf8.h"
#include "unix_paths.h"

namespace chromium {

volatile LONG GEnding = 0;

bool ProcessEnding() { return GEnding != 0; }

namespace {

// This process's arguments in UTF-8, as Wine passes them on to the Unix process.
std::vector<std::string> OwnArguments() {
  std::vector<std::string> out;
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments) return out;
  for (int i = 0; i < count; ++i) out.push_back(ToUtf8(arguments[i]));
  LocalFree(arguments);
  return out;
}

// The arguments of /proc/<pid>/cmdline: NUL-separated; Wine's loader pads those it rewrote
// with NULs.
std::vector<std::string> SplitArguments(std::string cmdline) {
  while (!cmdline.empty() && cmdline.back() == '\0') cmdline.pop_back();
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= cmdline.size() && !cmdline.empty()) {
    const size_t end = std::min(cmdline.find('\0', start), cmdline.size());
    out.push_back(cmdline.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// The file name of a program argument, in lower case: Wine may name the program by its path
// or by its name alone.
std::string ProgramName(const std::string& argument) {
  std::string name = argument.substr(argument.find_last_of("\\/") + 1);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

bool SameProcessArguments(const std::vector<std::string>& own, const std::vector<std::string>& other) {
  if (own.empty() || own.size() != other.size() || ProgramName(own[0]) != ProgramName(other[0])) return false;
  for (size_t i = 1; i < own.size(); ++i)
    if (own[i] != other[i]) return false;
  return true;
}

bool AllDigits(const wchar_t* name) {
  if (!*name) return false;
  for (; *name; ++name)
    if (!iswdigit(*name)) return false;
  return true;
}

}  // namespace

namespace {
std::vector<int> FindUnixProcessIds() {
  std::vector<int> found;
  const std::vector<std::string> own = OwnArguments();
  const std::wstring proc = WindowsPath("/proc");
  if (own.empty() || proc.empty()) return found;
  WIN32_FIND_DATAW entry;
  TScopedFind find(FindFirstFileW((proc + L"\\*").c_str(), &entry));
  if (!find.Valid()) return found;
  do {
    if (!AllDigits(entry.cFileName)) continue;
    if (SameProcessArguments(own, SplitArguments(ReadWholeFile(proc + L"\\" + entry.cFileName + L"\\cmdline"))))
      found.push_back(_wtoi(entry.cFileName));
  } while (FindNextFileW(find.Get(), &entry));
  return found;
}
}  // namespace

std::vector<int> UnixProcessIds() {
  static const std::vector<int> kIds = FindUnixProcessIds();  // a process keeps its id
  return kIds;
}

}  // namespace chromium

// Runs before the DLL's static objects are destroyed (the C runtime calls it first on detach).
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  // A non-null `reserved` on detach: the process is exiting, not unloading the DLL.
  if (reason == DLL_PROCESS_DETACH && reserved) InterlockedExchange(&chromium::GEnding, 1);
  return TRUE;
}
