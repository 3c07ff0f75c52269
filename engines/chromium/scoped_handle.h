#pragma once
// Owners of Win32 handles: a kernel handle (CloseHandle) and a find handle (FindClose).
#include <windows.h>

#include <string>

namespace chromium {

template <BOOL(WINAPI* Close)(HANDLE)>
class TScoped {
 public:
  explicit TScoped(HANDLE handle = INVALID_HANDLE_VALUE) : FHandle(handle) {}
  ~TScoped() {
    if (Valid()) Close(FHandle);
  }
  TScoped(const TScoped&) = delete;
  TScoped& operator=(const TScoped&) = delete;
  HANDLE Get() const { return FHandle; }
  bool Valid() const { return FHandle != INVALID_HANDLE_VALUE && FHandle != nullptr; }

 private:
  HANDLE FHandle;
};

using TScopedHandle = TScoped<CloseHandle>;
using TScopedFind = TScoped<FindClose>;

// Reads a whole file (a /proc entry, a small state file); empty when it cannot be read.
inline std::string ReadWholeFile(const std::wstring& path) {
  TScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, 0, nullptr));
  std::string out;
  if (!file.Valid()) return out;
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(file.Get(), buf, sizeof buf, &got, nullptr) && got) out.append(buf, got);
  return out;
}

}  // namespace chromium
