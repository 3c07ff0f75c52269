#include "support/diagnostic_log.h"
#include <windows.h>
#include <string_view>
#include "support/buffer_text.h"
#include "support/log_line.h"
#include "support/log_state.h"
#include "support/log_write_lock.h"
#include "support/text.h"
#include "support/unique_resource.h"

namespace {
// A stack buffer for the usual value, the growing buffer only for a longer one.
std::wstring LocalAppData() {
  wchar_t small[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", small, MAX_PATH);
  if (length < MAX_PATH) return std::wstring(small, length);
  return EnvironmentText(L"LOCALAPPDATA");
}

std::wstring WithSlash(std::wstring value) {
  if (value.empty() || value.back() != L'\\') value += L'\\';
  return value;
}

const wchar_t kFolderName[] = L"tamrelDesk";
const wchar_t kFileName[] = L"\\tamrelDesk.log";

// LOCALAPPDATA and the log's paths below it, from that one lookup; on the stack for the usual
// value.
class TLogPath {
 public:
  TLogPath() {
    wchar_t* at = FStack;
    DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", FStack, MAX_PATH);
    if (length >= MAX_PATH) {
      FHeap = EnvironmentText(L"LOCALAPPDATA");
      length = static_cast<DWORD>(FHeap.size());
      FHeap.resize(FHeap.size() + kTail);
      at = &FHeap[0];
    }
    FPath = at;
    FAppDataLength = length;
    at += length;
    if (length == 0 || at[-1] != L'\\') *at++ = L'\\';
    at = Put(at, kFolderName);
    FFolderLength = static_cast<size_t>(at - FPath);
    Put(at, kFileName);
  }
  TLogPath(const TLogPath&) = delete;
  TLogPath& operator=(const TLogPath&) = delete;

  std::wstring_view AppData() const { return {FPath, FAppDataLength}; }
  std::wstring Folder() const { return std::wstring(FPath, FFolderLength); }
  const wchar_t* File() const { return FPath; }

 private:
  // A backslash, the folder's and the file's names and the terminating NUL.
  static constexpr size_t kTail = 1 + (sizeof kFolderName + sizeof kFileName) / sizeof(wchar_t);

  static wchar_t* Put(wchar_t* at, const wchar_t* text) {
    while ((*at = *text++) != L'\0') ++at;
    return at;
  }

  wchar_t FStack[MAX_PATH + kTail];
  std::wstring FHeap;
  const wchar_t* FPath = nullptr;
  size_t FAppDataLength = 0, FFolderLength = 0;
};

// What the log writers remember for the process, shared by every thread that writes (the
// log's piece of the process state): the LOCALAPPDATA value whose log folder could not be made.
// Every later line for the very same value is dropped at once instead of walking a hopeless
// path again. The lock is static: it must exist before and after the piece.
SRWLOCK MemoryLock = SRWLOCK_INIT;

bool KnownUnmakeable(std::wstring_view appData) {
  const TLogState& state = LogState();
  AcquireSRWLockShared(&MemoryLock);
  const bool known = state.UnmakeableKnown && std::wstring_view(state.UnmakeableFor) == appData;
  ReleaseSRWLockShared(&MemoryLock);
  return known;
}

void RememberUnmakeable(std::wstring_view appData) {
  TLogState& state = LogState();
  AcquireSRWLockExclusive(&MemoryLock);
  try {
    state.UnmakeableFor.assign(appData.data(), appData.size());
    state.UnmakeableKnown = true;
  } catch (...) {
  }
  ReleaseSRWLockExclusive(&MemoryLock);
}

// Opens the log for appending only, with full sharing: delete sharing lets another process
// roll the file over while this handle is open. Write-data access would write at the
// handle's own offset instead of the end.
HANDLE OpenForAppending(const wchar_t* path) {
  return CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

constexpr LONGLONG kRollOverBytes = 10LL * 1024 * 1024;

// Whether both handles are open on the same file.
bool SameFile(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION x, y;
  return GetFileInformationByHandle(a, &x) && GetFileInformationByHandle(b, &y) &&
         x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh &&
         x.nFileIndexLow == y.nFileIndexLow;
}

// The log, of which `written` is a handle, becomes tamrelDesk.1.log (replacing the one before)
// once it has reached the size; called under the write lock, so one writer at a time decides.
// A writer that opened the file before another rolled it over has appended its line to what
// is now the previous file: that file is not rolled again.
void RollOverWhenFull(const wchar_t* path, HANDLE written) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(written, &size) || size.QuadPart < kRollOverBytes) return;
  const TUniqueFile named(CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!named || !SameFile(named.Get(), written)) return;
  std::wstring previous = path;
  previous.replace(previous.size() - 4, 4, L".1.log");  // "...\tamrelDesk.log"
  MoveFileExW(path, previous.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// Every writer appends the whole line with one WriteFile and closes, so the lines of several
// threads and processes interleave whole. The open itself is the folder test: only when it
// fails are the folders made (or found unmakeable, and remembered) and the open tried again.
// The size is read from the handle already open: a further file-system call only to roll over.
void AppendLine(TLogLineForm form, const std::wstring& text) {
  try {
    const TLogPath path;
    if (KnownUnmakeable(path.AppData())) return;
    const TLogLine line(form, text);
    TUniqueFile file(OpenForAppending(path.File()));
    if (!file) {
      if (!ForceDirectories(path.Folder())) {
        RememberUnmakeable(path.AppData());
        return;
      }
      file.Reset(OpenForAppending(path.File()));
      if (!file) return;
    }
    DWORD written = 0;
    const TLogWriteLock lock;
    // Only the lock's holder may roll over: two writers deciding at once could each rename.
    if (WriteFile(file.Get(), line.Data(), static_cast<DWORD>(line.Size()), &written, nullptr) && lock.Held())
      RollOverWhenFull(path.File(), file.Get());
  } catch (...) {
  }
}

bool IsDirectory(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}
}  // namespace

std::wstring LocalAppDataWithSlash() { return WithSlash(LocalAppData()); }
std::wstring LogFilePath() { return TLogPath().File(); }

bool ForceDirectories(const std::wstring& input) {
  std::wstring path = input;
  while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  if (path.empty()) return false;
  if (IsDirectory(path)) return true;
  const size_t cut = path.find_last_of(L"\\/");
  if (cut != std::wstring::npos && cut > 0) {
    const std::wstring parent = path.substr(0, cut);
    // Stop at a drive ("C:") or a share root; they cannot be created.
    if (!(parent.size() == 2 && parent[1] == L':') && !ForceDirectories(parent)) return false;
  }
  return CreateDirectoryW(path.c_str(), nullptr) || IsDirectory(path);
}

void WriteLog(const std::wstring& text) { AppendLine(TLogLineForm::Ids, text); }
void WriteDependencyLog(const std::wstring& text) { AppendLine(TLogLineForm::DependencyTag, text); }
void WriteAssetLog(const std::wstring& text) { AppendLine(TLogLineForm::AssetTag, text); }

void LogComApartment() {
  HMODULE ole = GetModuleHandleW(L"ole32.dll");
  if (!ole) ole = LoadLibraryW(L"ole32.dll");  // stays loaded on purpose
  if (!ole) {
    WriteLog(L"COM apartment check: unable to load ole32.dll");
    return;
  }
  typedef HRESULT(WINAPI * TGetApartmentTypeFn)(int*, int*);
  auto fn = reinterpret_cast<TGetApartmentTypeFn>(reinterpret_cast<void*>(GetProcAddress(ole, "CoGetApartmentType")));
  if (!fn) {
    WriteLog(L"COM apartment check: CoGetApartmentType is unavailable");
    return;
  }
  int type = -1, qualifier = -1;
  const HRESULT hr = fn(&type, &qualifier);
  WriteLog(ComApartmentLine(hr, type, qualifier));
}

std::wstring ComApartmentLine(long hr, int type, int qualifier) {
  // The name follows from the type alone (the values of APTTYPE), whatever the HRESULT.
  const wchar_t* name = L"Unknown/Not initialized";
  switch (type) {
    case 0: name = L"STA"; break;
    case 1: name = L"MTA"; break;
    case 2: name = L"NA"; break;
    case 3: name = L"MAINSTA"; break;
    default: break;
  }
  return L"COM apartment: HRESULT=0x" + HexUpper8(static_cast<uint32_t>(hr)) + L", Type=" + name + L" (" +
         DecimalText(type) + L"), Qualifier=" + DecimalText(qualifier);
}
