// A layer's piece of the process state: made once at its first use (or when started), the same
// object until it is ended, destroyed exactly once then, and made afresh by a later use.
#include "support/process_piece.h"
#include <gtest/gtest.h>

namespace {
int g_made = 0, g_destroyed = 0;
struct TCounted {
  TCounted() { ++g_made; }
  ~TCounted() { ++g_destroyed; }
  int value = 0;
};
}  // namespace

TEST(ProcessPiece, MadeOnceKeptUntilEndedAndMadeAfreshAfterwards) {
  g_made = g_destroyed = 0;
  TProcessPiece<TCounted> piece;
  EXPECT_FALSE(piece.Exists());
  piece.End();  // nothing made: nothing destroyed
  EXPECT_EQ(g_destroyed, 0);

  piece.Start();
  TCounted* first = &piece.Get();
  first->value = 7;
  piece.Start();  // a second start keeps the piece
  EXPECT_EQ(&piece.Get(), first);
  EXPECT_EQ(piece.Get().value, 7);
  EXPECT_EQ(g_made, 1);

  piece.End();
  EXPECT_FALSE(piece.Exists());
  EXPECT_EQ(g_destroyed, 1);
  piece.End();
  EXPECT_EQ(g_destroyed, 1);

  EXPECT_EQ(piece.Get().value, 0);  // a fresh one
  EXPECT_EQ(g_made, 2);
  piece.End();
  EXPECT_EQ(g_destroyed, 2);
}
