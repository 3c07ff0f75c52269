#include "support/file_system.h"
#include "support/buffer_text.h"
#include "support/file_system_path.h"

namespace {
enum class TKind { None, File, Directory };

// Opens what a path leads to (links resolved) for reading its attributes.
bool ReadTargetInformation(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
  TUniqueFile h(CreateFileW(FileSystemPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return h && GetFileInformationByHandle(h.Get(), &info);
}

// What the path names; a link is judged by what it points to (a dangling link names nothing).
TKind KindAt(const std::wstring& path) {
  if (path.empty()) return TKind::None;
  const DWORD attributes = GetFileAttributesW(FileSystemPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return TKind::None;
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? TKind::Directory : TKind::File;
  BY_HANDLE_FILE_INFORMATION info = {};
  if (!ReadTargetInformation(path, info)) return TKind::None;
  return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? TKind::Directory : TKind::File;
}
}  // namespace

bool FileExistsAt(const std::wstring& path) { return KindAt(path) == TKind::File; }
bool DirectoryExistsAt(const std::wstring& path) { return KindAt(path) == TKind::Directory; }

std::wstring FullPath(const std::wstring& path) {
  if (path.empty()) return std::wstring();
  // The current directory may change between two calls: BufferText asks again while the buffer is short.
  const std::wstring full = BufferText(
      [&path](wchar_t* buffer, DWORD size) { return GetFullPathNameW(path.c_str(), size, buffer, nullptr); });
  // Windows gives a "\\?\" path back as it came; its steps are resolved here instead.
  return full.compare(0, 4, L"\\\\?\\") == 0 ? FileSystemPath(full) : full;
}

bool ReadDirectoryId(const std::wstring& path, TDirectoryId& id) {
  BY_HANDLE_FILE_INFORMATION info = {};
  if (!ReadTargetInformation(path, info)) return false;
  id = TDirectoryId(info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
  return true;
}

HANDLE FindFirst(const std::wstring& pattern, WIN32_FIND_DATAW& data) {
  return FindFirstFileW(FileSystemPath(pattern).c_str(), &data);
}

DWORD AttributesAt(const std::wstring& path) { return GetFileAttributesW(FileSystemPath(path).c_str()); }
