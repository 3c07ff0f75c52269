/*
 * Gives tests a private Windows environment: paths beside the running executable, fresh temporary
 * folders that RemoveTree deletes depth-first, whole-file byte reads and writes, and UTF-8, wide
 * and ANSI conversions. Scoped holders change LOCALAPPDATA, another environment variable or the
 * current directory, and their destructors put back the earlier state. TScopedLocalAppData builds
 * on MakeTempDir and RemoveTree, and reads its log through ReadFileBytes before splitting it into
 * lines and message texts.
 */
#include "test_env.h"
#include <atomic>
#include <cstdio>

namespace testhost {

std::wstring ExeDirectory() {
  wchar_t buf[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
  std::wstring p(buf, n);
  // Keeps everything up to and including the last slash or backslash, so the result ends in a
  // separator; with no separator, npos + 1 wraps to 0 and the result is empty.
  return p.substr(0, p.find_last_of(L"\\/") + 1);
}

std::wstring DefaultPluginPath() { return ExeDirectory() + L"zkTamrelDesk.nbp"; }
std::wstring EngineDirectory() { return ExeDirectory() + L"engine\\"; }
std::wstring EnginePluginPath() { return EngineDirectory() + L"zkTamrelDesk.nbp"; }

std::wstring MakeTempDir(const std::wstring& hint) {
  // Shared by all calls, so retries and later calls in one process try new names, e.g. hint "lad",
  // pid 1234, counter 0 gives "<temp>tamrel-lad-1234-0".
  static std::atomic<int> counter{0};
  wchar_t tmp[MAX_PATH];
  GetTempPathW(MAX_PATH, tmp);
  for (;;) {
    wchar_t name[MAX_PATH + 64];
    swprintf(name, MAX_PATH + 64, L"%lstamrel-%ls-%lu-%d", tmp, hint.c_str(),
             static_cast<unsigned long>(GetCurrentProcessId()), counter++);
    if (CreateDirectoryW(name, nullptr)) return std::wstring(name) + L"\\";
    // An existing name moves on to the next counter value; any other failure returns an empty
    // path.
    if (GetLastError() != ERROR_ALREADY_EXISTS) return std::wstring();
  }
}

bool RemoveTree(const std::wstring& input) {
  std::wstring path = input;
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  const DWORD attrs = GetFileAttributesW(path.c_str());
  // A path that does not exist counts as already removed.
  if (attrs == INVALID_FILE_ATTRIBUTES) return true;
  // Reparse points are removed as links, without recursing into their targets.
  if ((attrs & FILE_ATTRIBUTE_DIRECTORY) && !(attrs & FILE_ATTRIBUTE_REPARSE_POINT)) {
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((path + L"\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring n = fd.cFileName;
        // Child results are ignored; the final RemoveDirectoryW fails if anything is left, so the
        // return value still reports it.
        if (n != L"." && n != L"..") RemoveTree(path + L"\\" + n);
      } while (FindNextFileW(h, &fd));
      FindClose(h);
    }
    return RemoveDirectoryW(path.c_str()) != 0;
  }
  if (attrs & FILE_ATTRIBUTE_DIRECTORY) return RemoveDirectoryW(path.c_str()) != 0;
  // Clears attributes such as read-only first so that DeleteFileW can remove the file.
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  return DeleteFileW(path.c_str()) != 0;
}

std::wstring MakeDeepFolder(const std::wstring& base, size_t minLength) {
  std::wstring path = base;
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  // Stops as soon as the length is reached, so a base that is already long enough comes back
  // stripped with nothing created; an existing folder at a step is reused.
  for (int step = 0; path.size() < minLength; ++step) {
    path += L"\\a-folder-name-of-some-length-" + std::to_wstring(step);
    if (!CreateDirectoryW(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return std::wstring();
  }
  return path;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD w = 0;
  // CREATE_ALWAYS has already truncated the file, so empty input yields an empty file without
  // calling WriteFile.
  const BOOL ok = bytes.empty() || WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &w, nullptr);
  CloseHandle(h);
  return ok != 0;
}

std::string ReadFileBytes(const std::wstring& path) {
  // The wide share flags let this read a file that another handle still holds open for writing,
  // such as the plug-in's log.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::string();
  std::string out;
  char buf[65536];
  DWORD got = 0;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got) out.append(buf, got);
  CloseHandle(h);
  return out;
}

std::wstring Widen(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  // The first call only measures; passing the length explicitly means no terminator is counted and
  // embedded NULs survive.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &out[0], n);
  return out;
}

static std::string Narrow(const std::wstring& text, UINT cp) {
  if (text.empty()) return std::string();
  const int n = WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
  return out;
}

std::string Utf8(const std::wstring& text) { return Narrow(text, CP_UTF8); }
std::string Ansi(const std::wstring& text) { return Narrow(text, CP_ACP); }

TScopedLocalAppData::TScopedLocalAppData() {
  wchar_t buf[32768];
  const DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", buf, 32768);
  // Zero means unset, and a return of 32768 or more is the size that would be needed; only a value
  // that fit is saved.
  FHad = n > 0 && n < 32768;
  if (FHad) FSaved.assign(buf, n);
  FDir = MakeTempDir(L"lad");
  SetEnvironmentVariableW(L"LOCALAPPDATA", FDir.c_str());
}

TScopedLocalAppData::~TScopedLocalAppData() {
  // A null value deletes the variable when none was saved.
  SetEnvironmentVariableW(L"LOCALAPPDATA", FHad ? FSaved.c_str() : nullptr);
  RemoveTree(FDir);
}

std::vector<std::string> TScopedLocalAppData::LogLines() const {
  std::vector<std::string> lines;
  const std::string all = Log();
  size_t start = 0;
  // For "a\r\nb" this gives {"a", "b"}; "a\r\n" gives just {"a"}, with no empty final line.
  for (size_t pos; (pos = all.find("\r\n", start)) != std::string::npos; start = pos + 2)
    lines.push_back(all.substr(start, pos - start));
  if (start < all.size()) lines.push_back(all.substr(start));
  return lines;
}

std::vector<std::string> TScopedLocalAppData::LogTexts() const {
  std::vector<std::string> texts;
  for (const auto& line : LogLines()) {
    const size_t tid = line.find(" | TID=");
    if (tid == std::string::npos) {
      const size_t bar = line.find(" | ");
      texts.push_back(bar == std::string::npos ? line : line.substr(bar + 3));
      continue;
    }
    // For "x | PID=1 | TID=2 | hi" the search starts past " | TID=" and yields "hi"; with no bar
    // after TID the text is empty.
    const size_t bar = line.find(" | ", tid + 7);
    texts.push_back(bar == std::string::npos ? std::string() : line.substr(bar + 3));
  }
  return texts;
}

static LRESULT CALLBACK RectangleProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

TRectangleWindow::TRectangleWindow(int width, int height) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = RectangleProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TamrelTestRectangle";
    RegisterClassW(&wc);
    registered = true;
  }
  // A top-level window whose client area is exactly width x height.
  RECT r = {0, 0, width, height};
  // The frame and caption make left and top negative, so the window size is right - left by bottom
  // - top.
  AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
  FHwnd = CreateWindowExW(0, L"TamrelTestRectangle", L"Rectangle", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                          r.right - r.left, r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

TRectangleWindow::~TRectangleWindow() {
  // IsWindow skips windows that were already destroyed elsewhere.
  if (FHwnd && IsWindow(FHwnd)) DestroyWindow(FHwnd);
}

std::string TRectangleWindow::HandleText() const {
  return std::to_string(static_cast<long long>(reinterpret_cast<intptr_t>(FHwnd)));
}

TScopedEnvironmentVariable::TScopedEnvironmentVariable(const wchar_t* name, const wchar_t* value) : FName(name) {
  const DWORD need = GetEnvironmentVariableW(name, nullptr, 0);
  if (need > 0) {
    std::wstring buffer(need, L'\0');
    const DWORD got = GetEnvironmentVariableW(name, &buffer[0], need);
    // need counts the terminator and got does not, e.g. "abc" gives 4 and 3; a value that grew
    // between the calls makes got >= need and is saved as empty.
    buffer.resize(got < need ? got : 0);
    FSaved = buffer;
    FHad = true;
  }
  SetEnvironmentVariableW(name, value);
}

TScopedEnvironmentVariable::~TScopedEnvironmentVariable() {
  SetEnvironmentVariableW(FName.c_str(), FHad ? FSaved.c_str() : nullptr);
}

TScopedCurrentDirectory::TScopedCurrentDirectory(const std::wstring& folder) {
  wchar_t buffer[32768];
  const DWORD length = GetCurrentDirectoryW(32768, buffer);
  // Only a directory that fit is saved, and the destructor restores only when something was saved.
  if (length > 0 && length < 32768) FSaved.assign(buffer, length);
  FOk = SetCurrentDirectoryW(folder.c_str()) != FALSE;
}

TScopedCurrentDirectory::~TScopedCurrentDirectory() {
  if (!FSaved.empty()) SetCurrentDirectoryW(FSaved.c_str());
}

}  // namespace testhost
