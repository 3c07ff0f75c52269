#include "webview2/engine_state.h"
#include "support/process_piece.h"

namespace {
TProcessPiece<TEngineState> engineState;
}  // namespace

TEngineState& EngineState() { return engineState.Get(); }
void StartEngineState() { engineState.Start(); }
void EndEngineState() { engineState.End(); }
