#include "support/log_write_lock.h"
#include <windows.h>
#include "support/log_state.h"

namespace {
// One word per session, shared by every process that writes the log: the id of the thread
// that holds the lock, or 0. Mapped on first use, unmapped with the log's piece of the process
// state. The lock that keeps two threads from mapping it is static: it must exist before any
// piece does (a constant initialiser, nothing to tear down).
SRWLOCK OpenLock = SRWLOCK_INIT;

volatile LONG* LockWord() {
  TLogState& state = LogState();
  AcquireSRWLockExclusive(&OpenLock);
  if (!state.LockOpened) {
    state.LockOpened = true;  // one attempt per process
    state.LockMapping.Reset(
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 64, L"Local\\tamrelDesk.log.write"));
    if (state.LockMapping) state.LockView.Reset(MapViewOfFile(state.LockMapping.Get(), FILE_MAP_WRITE, 0, 0, 64));
  }
  ReleaseSRWLockExclusive(&OpenLock);
  return static_cast<volatile LONG*>(state.LockView.Get());
}

// A writer holds the lock for one write; one that has held it this long has died holding it.
constexpr DWORD kTakeOverAfterMs = 1000;
}  // namespace

TLogWriteLock::TLogWriteLock() {
  volatile LONG* word = LockWord();
  if (!word) return;
  FWord = word;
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
  if (FHeld) InterlockedCompareExchange(FWord, 0, static_cast<LONG>(GetCurrentThreadId()));
}
