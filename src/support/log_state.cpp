#include "support/log_state.h"
#include <windows.h>
#include <atomic>

namespace {
// Static on purpose: a constant-initialised lock exists before and after every piece, so a line
// written on another thread while the piece is made (or after it is gone) finds it.
SRWLOCK LogPieceLock = SRWLOCK_INIT;
std::atomic<TLogState*> LogPiece{nullptr};
}  // namespace

TLogState& LogState() {
  if (TLogState* piece = LogPiece.load(std::memory_order_acquire)) return *piece;
  AcquireSRWLockExclusive(&LogPieceLock);
  TLogState* piece = LogPiece.load(std::memory_order_relaxed);
  if (!piece) {
    try {
      piece = new TLogState();
    } catch (...) {
      ReleaseSRWLockExclusive(&LogPieceLock);
      throw;  // the writers drop the line
    }
    LogPiece.store(piece, std::memory_order_release);
  }
  ReleaseSRWLockExclusive(&LogPieceLock);
  return *piece;
}

void StartLogState() { LogState(); }

void EndLogState() {
  AcquireSRWLockExclusive(&LogPieceLock);
  delete LogPiece.exchange(nullptr);
  ReleaseSRWLockExclusive(&LogPieceLock);
}
