/*
 * Keeps the process's one TEngineState in a TProcessPiece, started and ended by these functions.
 */
#include "webview2/engine_state.h"
#include "support/process_piece.h"

namespace {
TProcessPiece<TEngineState> EnginePiece;
}  // namespace

TEngineState& EngineState() { return EnginePiece.Get(); }
void StartEngineState() { EnginePiece.Start(); }
void EndEngineState() { EnginePiece.End(); }
