#include "support/log_write_lock.h"
#include <windows.h>
#include "support/unique_resource.h"

namespace {
// One word per session, shared by every process that writes the log: the id of the thread
// that holds the lock, or 0.
struct TSharedLockMemory {
  TUniqueFile Mapping;
  TUniqueView View;
};

SRWLOCK OpenLock = SRWLOCK_INIT;
TSharedLockMemory Memory;  // mapped on first use, unmapped when the plug-in unloads
bool Opened = false;

volatile LONG* LockWord() {
  AcquireSRWLockExclusive(&OpenLock);
  if (!Opened) {
    Opened = true;  // one attempt per process
    Memory.Mapping.Reset(
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 64, L"Local\\tamrelDesk.log.write"));
    if (Memory.Mapping) Memory.View.Reset(MapViewOfFile(Memory.Mapping.Get(), FILE_MAP_WRITE, 0, 0, 64));
  }
  ReleaseSRWLockExclusive(&OpenLock);
  return static_cast<volatile LONG*>(Memory.View.Get());
}

// A writer holds the lock for one write; one that has held it this long has died holding it.
constexpr DWORD kTakeOverAfterMs = 1000;
}  // namespace

TLogWriteLock::TLogWriteLock() {
  volatile LONG* word = LockWord();
  if (!word) return;
  const LONG me = static_cast<LONG>(GetCurrentThreadId());
  const DWORD start = GetTickCount();
  for (unsigned spins = 0;; ++spins) {
    const LONG holder = InterlockedCompareExchange(word, me, 0);
    if (holder == 0 ||
        (GetTickCount() - start > kTakeOverAfterMs && InterlockedCompareExchange(word, me, holder) == holder)) {
      FHeld = true;
      return;
    }
    if (spins < 64)
      YieldProcessor();
    else
      Sleep(spins < 256 ? 0 : 1);
  }
}

TLogWriteLock::~TLogWriteLock() {
  if (FHeld)
    InterlockedCompareExchange(static_cast<volatile LONG*>(Memory.View.Get()), 0,
                               static_cast<LONG>(GetCurrentThreadId()));
}
