/*
 * Maps paths between Windows and Unix form through Wine's kernel32 exports, and counts Unix
 * processes by scanning /proc through the Windows path Wine gives for it. Each export is looked up
 * once and cached. Outside Wine the lookup yields null, so both path functions return empty
 * strings and the count is zero.
 */
#include "unix_paths.h"

#include <windows.h>

#include <cwctype>

#include "scoped_handle.h"

namespace chromium {
namespace {

using TUnixNameProc = char*(__cdecl*)(const wchar_t*);
using TDosNameProc = wchar_t*(__cdecl*)(const char*);

// Resolves an export of the already loaded kernel32 by name; the result is null when no such
// export exists.
template <typename Proc>
Proc Kernel32Export(const char* name) {
  return reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

// Wine's functions return HeapAlloc'ed strings of the process heap.
struct THeapText {
  void* P;
  ~THeapText() {
    if (P) HeapFree(GetProcessHeap(), 0, P);
  }
};

// Only /proc entries named wholly in digits are processes, and an empty name is rejected.
bool AllDigits(const wchar_t* name) {
  if (!*name) return false;
  for (; *name; ++name)
    if (!iswdigit(*name)) return false;
  return true;
}

}  // namespace

std::string UnixPath(const std::wstring& windowsPath) {
  static const auto kProc = Kernel32Export<TUnixNameProc>("wine_get_unix_file_name");
  if (!kProc) return std::string();
  THeapText text{kProc(windowsPath.c_str())};
  return text.P ? std::string(static_cast<const char*>(text.P)) : std::string();
}

std::wstring WindowsPath(const std::string& unixPath) {
  static const auto kProc = Kernel32Export<TDosNameProc>("wine_get_dos_file_name");
  if (!kProc) return std::wstring();
  THeapText text{kProc(unixPath.c_str())};
  return text.P ? std::wstring(static_cast<const wchar_t*>(text.P)) : std::wstring();
}

int CountProcessesWithArgument(const std::string& argument) {
  const std::wstring proc = WindowsPath("/proc");
  if (proc.empty()) return 0;
  int count = 0;
  WIN32_FIND_DATAW entry;
  TScopedFind find(FindFirstFileW((proc + L"\\*").c_str(), &entry));
  if (!find.Valid()) return 0;
  do {
    if (!AllDigits(entry.cFileName)) continue;
    const std::string cmdline = ReadWholeFile(proc + L"\\" + entry.cFileName + L"\\cmdline");
    // Arguments are separated by NUL characters.
    size_t start = 0;
    while (start < cmdline.size()) {
      size_t end = cmdline.find('\0', start);
      if (end == std::string::npos) end = cmdline.size();
      // Only a whole argument matches. For a cmdline "app\0--x\0" and the argument "--x", the
      // segment [0,3) fails, the next starts at 4, and [4,7) matches.
      if (cmdline.compare(start, end - start, argument) == 0) {
        ++count;
        // Each process counts once, however often the argument repeats.
        break;
      }
      start = end + 1;
    }
  } while (FindNextFileW(find.Get(), &entry));
  return count;
}

}  // namespace chromium
