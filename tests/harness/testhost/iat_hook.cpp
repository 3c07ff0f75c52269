/*
 * Patches a module's import table so its GlobalAlloc/GlobalFree and C run-time heap calls pass
 * through counters, its file-system calls can refuse paths as Windows does, and its requests to
 * pin a module get an answer the test chooses. Each Hook function installs its group of
 * replacements through PatchImport. The replacements keep their state in file-level globals, which
 * the accessors read and the Reset and Hook functions clear. Failure injection is a countdown that
 * fires once.
 */
#include "iat_hook.h"
#include <cstdlib>
#include <cwchar>
#include <iterator>
#include <set>
#include <string>
#include "import_patch.h"

namespace testhost {
namespace {
std::set<void*> GLive;
std::set<void*> GFreed;
int GFreeCalls = 0;
int GAllocsBeforeFailure = 0;  // counts down to the failing call; 0: none fails

HGLOBAL WINAPI CountingGlobalAlloc(UINT flags, SIZE_T bytes) {
  // Countdown example: FailNthGlobalAlloc(3) sets 3, the first two calls take it to 2 and 1 and go
  // through, and the third takes it to 0 and fails; at 0 no later call fails.
  if (GAllocsBeforeFailure > 0 && --GAllocsBeforeFailure == 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  HGLOBAL h = GlobalAlloc(flags, bytes);
  if (h) {
    GLive.insert(h);
  }
  return h;
}

HGLOBAL WINAPI CountingGlobalFree(HGLOBAL h) {
  // Every call counts in GFreeCalls, a null handle included, but a null handle never enters
  // GFreed.
  GLive.erase(h);
  if (h) GFreed.insert(h);
  ++GFreeCalls;
  return GlobalFree(h);
}

// Windows path rules, which Wine does not keep: without the "\\?\" prefix a path of MAX_PATH
// characters or more is refused (the host executable does not opt into long paths); after
// the prefix the text is taken literally, so "/", "." and ".." steps and empty steps name
// nothing, and GetFullPathNameW gives such a path back unchanged.
bool GWindowsPathRules = false;

bool IsExtended(const wchar_t* path) { return path && std::wcsncmp(path, L"\\\\?\\", 4) == 0; }

bool WindowsRefuses(const wchar_t* path) {
  if (!GWindowsPathRules || !path) return false;
  if (!IsExtended(path)) return std::wcslen(path) >= MAX_PATH;
  const std::wstring rest = path + 4;
  if (rest.find(L'/') != std::wstring::npos || rest.find(L"\\\\") != std::wstring::npos) return true;
  // Wrapping the rest in backslashes lets one search find a "." or ".." step at the start, middle
  // or end: "C:\a\.." becomes "\C:\a\..\", which holds "\..\".
  const std::wstring steps = L"\\" + rest + L"\\";
  return steps.find(L"\\.\\") != std::wstring::npos || steps.find(L"\\..\\") != std::wstring::npos;
}

DWORD WINAPI RuledGetFileAttributesW(LPCWSTR path) {
  if (WindowsRefuses(path)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  return GetFileAttributesW(path);
}

HANDLE WINAPI RuledCreateFileW(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD disposition, DWORD flags, HANDLE templateFile) {
  if (WindowsRefuses(path)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return CreateFileW(path, access, share, security, disposition, flags, templateFile);
}

HANDLE WINAPI RuledFindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
  if (WindowsRefuses(pattern)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return FindFirstFileW(pattern, data);
}

DWORD WINAPI RuledGetFullPathNameW(LPCWSTR path, DWORD size, LPWSTR buffer, LPWSTR* filePart) {
  if (!GWindowsPathRules || !IsExtended(path)) return GetFullPathNameW(path, size, buffer, filePart);
  const DWORD length = static_cast<DWORD>(std::wcslen(path));
  if (filePart) *filePart = nullptr;
  // Same size contract as the real call: too small a buffer gets the size needed with the
  // terminator, else the copy and the length without it; for "\\?\C:\a" (7 characters) a size of 7
  // returns 8, and a size of 8 copies and returns 7.
  if (size <= length) return length + 1;
  std::wmemcpy(buffer, path, length + 1);
  return length;
}

// The C run-time heap blocks the module holds (operator new ends in malloc).
std::set<void*> GHeapLive;
int GMallocsBeforeFailure = 0;  // counts down to the failing call; 0: none fails

void* __cdecl CountingMalloc(size_t bytes) {
  if (GMallocsBeforeFailure > 0 && --GMallocsBeforeFailure == 0) return nullptr;
  void* p = std::malloc(bytes);
  if (p) GHeapLive.insert(p);
  return p;
}
void* __cdecl CountingCalloc(size_t count, size_t bytes) {
  void* p = std::calloc(count, bytes);
  if (p) GHeapLive.insert(p);
  return p;
}
void* __cdecl CountingRealloc(void* old, size_t bytes) {
  void* p = std::realloc(old, bytes);
  // A failed realloc keeps the old block, so it stays counted; a size of 0 may free it without
  // giving a new block, so it leaves the set then.
  if (p || bytes == 0) GHeapLive.erase(old);
  if (p) GHeapLive.insert(p);
  return p;
}
void __cdecl CountingFree(void* p) {
  GHeapLive.erase(p);
  std::free(p);
}
char* __cdecl CountingStrdup(const char* text) {
  char* p = _strdup(text);
  if (p) GHeapLive.insert(p);
  return p;
}

struct TReplacement {
  const char* Name;
  void* Function;
};

// Points every import of `module` named in `replacements` at its replacement.
template <size_t N>
void PatchImports(HMODULE module, const TReplacement (&replacements)[N]) {
  for (const TReplacement& r : replacements) PatchImport(module, r.Name, r.Function);
}
TPinAnswer GPinAnswer = TPinAnswer::Simulate;
DWORD GPinError = 0;
int GPinRequests = 0;
HMODULE GPinTarget = nullptr;

BOOL WINAPI AnsweringGetModuleHandleExW(DWORD flags, LPCWSTR name, HMODULE* module) {
  // Requests without the pin flag go straight through and are not counted.
  if (!(flags & GET_MODULE_HANDLE_EX_FLAG_PIN)) return GetModuleHandleExW(flags, name, module);
  ++GPinRequests;
  GPinTarget = nullptr;
  // Looks up the named module without pinning and without adding a reference, only to record which
  // module the request names; the pin and unchanged-refcount flags cannot be combined, so the pin
  // flag is cleared.
  GetModuleHandleExW((flags & ~GET_MODULE_HANDLE_EX_FLAG_PIN) | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, name,
                     &GPinTarget);
  switch (GPinAnswer) {
    case TPinAnswer::Pin: return GetModuleHandleExW(flags, name, module);
    case TPinAnswer::Fail:
      if (module) *module = nullptr;
      SetLastError(GPinError);
      return FALSE;
    case TPinAnswer::Simulate:
    default:
      // Answers with the module's handle as a granted request would, but nothing is pinned and no
      // reference is added.
      return GetModuleHandleExW((flags & ~GET_MODULE_HANDLE_EX_FLAG_PIN) | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                name, module);
  }
}
}  // namespace

void HookModulePinning(HMODULE module) {
  GPinAnswer = TPinAnswer::Simulate;
  GPinError = 0;
  GPinRequests = 0;
  GPinTarget = nullptr;
  const TReplacement replacements[] = {{"GetModuleHandleExW", reinterpret_cast<void*>(&AnsweringGetModuleHandleExW)}};
  PatchImports(module, replacements);
}

void SetPinAnswer(TPinAnswer answer, DWORD error) {
  GPinAnswer = answer;
  GPinError = error;
}
int PinRequests() { return GPinRequests; }
HMODULE PinRequestModule() { return GPinTarget; }

namespace {
const TReplacement kCountingHeap[] = {{"malloc", reinterpret_cast<void*>(&CountingMalloc)},
                                      {"calloc", reinterpret_cast<void*>(&CountingCalloc)},
                                      {"realloc", reinterpret_cast<void*>(&CountingRealloc)},
                                      {"free", reinterpret_cast<void*>(&CountingFree)},
                                      {"_strdup", reinterpret_cast<void*>(&CountingStrdup)}};
// At each index, the function that slot of kCountingHeap held before the first hook.
void* GRealHeap[std::size(kCountingHeap)] = {};
}  // namespace

void HookCrtHeap(HMODULE module) {
  GHeapLive.clear();
  GMallocsBeforeFailure = 0;
  for (size_t i = 0; i < std::size(kCountingHeap); ++i) {
    void* before = PatchImport(module, kCountingHeap[i].Name, kCountingHeap[i].Function);
    // Keeping the old value only when it is not the counter itself means hooking twice does not
    // lose the real run-time function that UnhookCrtHeap puts back.
    if (before && before != kCountingHeap[i].Function) GRealHeap[i] = before;
  }
}

void UnhookCrtHeap(HMODULE module) {
  for (size_t i = 0; i < std::size(kCountingHeap); ++i)
    if (GRealHeap[i]) PatchImport(module, kCountingHeap[i].Name, GRealHeap[i]);
}

int LiveHeapBlocks() { return static_cast<int>(GHeapLive.size()); }
void FailNthMalloc(int n) { GMallocsBeforeFailure = n > 0 ? n : 0; }

// Does not reset the counters; the caller runs ResetGlobalBlocks first for a clean count.
void HookGlobalMemory(HMODULE module) {
  const TReplacement replacements[] = {{"GlobalAlloc", reinterpret_cast<void*>(&CountingGlobalAlloc)},
                                       {"GlobalFree", reinterpret_cast<void*>(&CountingGlobalFree)},
                                       {"GetFileAttributesW", reinterpret_cast<void*>(&RuledGetFileAttributesW)},
                                       {"CreateFileW", reinterpret_cast<void*>(&RuledCreateFileW)},
                                       {"FindFirstFileW", reinterpret_cast<void*>(&RuledFindFirstFileW)},
                                       {"GetFullPathNameW", reinterpret_cast<void*>(&RuledGetFullPathNameW)}};
  PatchImports(module, replacements);
}

int LiveGlobalBlocks() { return static_cast<int>(GLive.size()); }
// The host's own GlobalFree does not pass through the module's import slot, so the block has to be
// dropped from the live set here.
void ForgetGlobalBlock(void* block) { GLive.erase(block); }
void ResetGlobalBlocks() {
  GLive.clear();
  GFreed.clear();
  GFreeCalls = 0;
  GAllocsBeforeFailure = 0;
  GWindowsPathRules = false;
}
int GlobalFreeCalls() { return GFreeCalls; }
bool FreedByModule(void* block) { return GFreed.count(block) != 0; }
// GlobalAlloc can give the host an address the module freed earlier; dropping it from GFreed keeps
// FreedByModule from reporting that older free for the new block.
void NoteHostAllocation(void* block) { GFreed.erase(block); }
void FailNthGlobalAlloc(int n) { GAllocsBeforeFailure = n > 0 ? n : 0; }
void KeepWindowsPathRules(bool on) { GWindowsPathRules = on; }

}  // namespace testhost
