#pragma once
// Loads the engine's libraries (WebView2Loader.dll, the runtime's EmbeddedBrowserWebView.dll)
// by their full path, with their own dependencies taken only from the library's folder and
// System32: never from the current directory, where anyone may have left a DLL.
#include <windows.h>
#include <string>

// A drive path ("C:\...") or a network path ("\\server\..."): one that names a file without
// the current directory.
bool IsFullPath(const std::wstring& path);

// The module, or null with the Win32 error of the last attempt in GetLastError. On a system
// whose LoadLibraryExW does not know the restricting flags (ERROR_INVALID_PARAMETER), logs
// that and loads with LOAD_WITH_ALTERED_SEARCH_PATH: still the file at that full path, its
// dependencies from its own folder first. A path that is not full is refused
// (ERROR_BAD_PATHNAME) without a load.
HMODULE LoadLibraryAtFullPath(const std::wstring& fullPath);
