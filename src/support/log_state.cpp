#include "support/log_state.h"
#include <windows.h>
#include <atomic>

namespace {
// Static on purpose: a constant-initialised lock exists before and after every piece, so a line
// written on another thread while the piece is made (or after it is gone) finds it.
SRWLOCK g_pieceLock = SRWLOCK_INIT;
std::atomic<TLogState*> g_piece{nullptr};
}  // namespace

TLogState& LogState() {
  if (TLogState* piece = g_piece.load(std::memory_order_acquire)) return *piece;
  AcquireSRWLockExclusive(&g_pieceLock);
  TLogState* piece = g_piece.load(std::memory_order_relaxed);
  if (!piece) {
    try {
      piece = new TLogState();
    } catch (...) {
      ReleaseSRWLockExclusive(&g_pieceLock);
      throw;  // the writers drop the line
    }
    g_piece.store(piece, std::memory_order_release);
  }
  ReleaseSRWLockExclusive(&g_pieceLock);
  return *piece;
}

void StartLogState() { LogState(); }

void EndLogState() {
  AcquireSRWLockExclusive(&g_pieceLock);
  delete g_piece.exchange(nullptr);
  ReleaseSRWLockExclusive(&g_pieceLock);
}
