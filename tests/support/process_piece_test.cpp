// A layer's piece of the process state: made once at its first use (or when started), the same
// object until it is ended, destroyed exactly once then, and made afresh by a later use.
#include "support/process_piece.h"
#include <gtest/gtest.h>

namespace {
int GMade = 0, GDestroyed = 0;
struct TCounted {
  TCounted() { ++GMade; }
  ~TCounted() { ++GDestroyed; }
  int Value = 0;
};
}  // namespace

TEST(ProcessPiece, MadeOnceKeptUntilEndedAndMadeAfreshAfterwards) {
  GMade = GDestroyed = 0;
  TProcessPiece<TCounted> piece;
  EXPECT_FALSE(piece.Exists());
  piece.End();  // nothing made: nothing destroyed
  EXPECT_EQ(GDestroyed, 0);

  piece.Start();
  TCounted* first = &piece.Get();
  first->Value = 7;
  piece.Start();  // a second start keeps the piece
  EXPECT_EQ(&piece.Get(), first);
  EXPECT_EQ(piece.Get().Value, 7);
  EXPECT_EQ(GMade, 1);

  piece.End();
  EXPECT_FALSE(piece.Exists());
  EXPECT_EQ(GDestroyed, 1);
  piece.End();
  EXPECT_EQ(GDestroyed, 1);

  EXPECT_EQ(piece.Get().Value, 0);  // a fresh one
  EXPECT_EQ(GMade, 2);
  piece.End();
  EXPECT_EQ(GDestroyed, 2);
}
