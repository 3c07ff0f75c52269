#include "process_life.h"

#include <windows.h>
#include <shellapi.h>

#include <cwctype>
#include <string>

#include "scoped_handle.h"
#include "text_utf8.h"
#include "unix_paths.h"

namespace chromium {

volatile LONG g_ending = 0;

bool ProcessEnding() { return g_ending != 0; }

namespace {

// This process's arguments in UTF-8, each ended by a NUL, as /proc/<pid>/cmdline holds them.
std::string OwnArguments() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments) return std::string();
  std::string joined;
  for (int i = 0; i < count; ++i) joined += ToUtf8(arguments[i]) + '\0';
  LocalFree(arguments);
  return joined;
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
  const std::string own = OwnArguments();
  const std::wstring proc = WindowsPath("/proc");
  if (own.empty() || proc.empty()) return found;
  WIN32_FIND_DATAW entry;
  ScopedFind find(FindFirstFileW((proc + L"\\*").c_str(), &entry));
  if (!find.valid()) return found;
  do {
    if (!AllDigits(entry.cFileName)) continue;
    std::string cmdline = ReadWholeFile(proc + L"\\" + entry.cFileName + L"\\cmdline");
    // Wine's loader pads the arguments it rewrote with NULs.
    while (cmdline.size() >= 2 && cmdline[cmdline.size() - 1] == '\0' && cmdline[cmdline.size() - 2] == '\0')
      cmdline.pop_back();
    if (cmdline == own) found.push_back(_wtoi(entry.cFileName));
  } while (FindNextFileW(find.get(), &entry));
  return found;
}
}  // namespace

std::vector<int> UnixProcessIds() {
  static const std::vector<int> ids = FindUnixProcessIds();  // a process keeps its id
  return ids;
}

}  // namespace chromium

// Runs before the DLL's static objects are destroyed (the C runtime calls it first on detach).
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  // A non-null `reserved` on detach: the process is exiting, not unloading the DLL.
  if (reason == DLL_PROCESS_DETACH && reserved) InterlockedExchange(&chromium::g_ending, 1);
  return TRUE;
}
