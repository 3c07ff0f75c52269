/*
 * Loads a library by full path while narrowing its dependency search to its own folder and
 * System32. Where LoadLibraryExW refuses those flags, it loads again with
 * LOAD_WITH_ALTERED_SEARCH_PATH.
 */
#include "webview2/library_load.h"
#include "support/diagnostic_log.h"
#include "support/text.h"

#ifndef LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR
#define LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR 0x00000100
#endif
#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

bool IsFullPath(const std::wstring& path) {
  const auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  // "C:\x" and "\\server\share" pass; "C:x" (drive-relative) and "\x" (root of the current drive)
  // fail.
  if (path.size() >= 3 && path[1] == L':' && separator(path[2])) return true;
  return path.size() >= 3 && separator(path[0]) && separator(path[1]);
}

HMODULE LoadLibraryAtFullPath(const std::wstring& fullPath) {
  if (!IsFullPath(fullPath)) {
    SetLastError(ERROR_BAD_PATHNAME);
    return nullptr;
  }
  HMODULE module =
      LoadLibraryExW(fullPath.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  // Only ERROR_INVALID_PARAMETER leads to the retry; any other failure returns null with its error
  // left in place.
  if (module || GetLastError() != ERROR_INVALID_PARAMETER) return module;
  // Windows 7 without its 2011 loader update knows neither flag.
  WriteDependencyLog(
      L"LoadLibraryEx does not accept LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32 here (Win32 "
      L"error=87); loading with LOAD_WITH_ALTERED_SEARCH_PATH: " +
      fullPath);
  return LoadLibraryExW(fullPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
