#pragma once
// The diagnostic log's piece of the process state (process_piece.h): the shared memory of the
// write lock, what the writers remember of a log folder that cannot be made, and the locale's
// time separator read for the time stamps. Log lines are
// written from any thread, so the piece is made under a lock at its first use when the plug-in
// has not made it at load.
#include <string>
#include "support/unique_resource.h"

struct TLogState {
  // The write lock's word (log_write_lock.cpp): mapped at the first line, one attempt per piece.
  TUniqueFile LockMapping;
  TUniqueView LockView;
  bool LockOpened = false;
  // The LOCALAPPDATA value whose log folder could not be made (diagnostic_log.cpp).
  bool UnmakeableKnown = false;
  std::wstring UnmakeableFor;
  // The time separator as UTF-8 and the second it was read in (log_line.cpp).
  char TimeSeparator[16] = ":";
  unsigned long TimeSeparatorSecond = 0xFFFFFFFFul;
};

TLogState& LogState();
void StartLogState();
void EndLogState();
