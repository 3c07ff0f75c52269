#include "plugin/dispatcher.h"
#include <windows.h>
#include <string>
#include <vector>
#include "actions/action_table.h"
#include "host/report_error.h"
#include "support/guard.h"
#include "support/process_piece.h"
#include "support/text.h"

namespace {
// The arguments of a call keep their strings' memory for the next call at the same depth, so
// an action's texts cost no heap block once texts of their length have been seen. A call
// made while another runs (an action script that the host runs from within a callback) takes
// the next depth; a call from another thread than the first caller's, or nested deeper, gets
// arguments of its own.
constexpr int kPooledDepths = 4;
// Memory beyond this is not kept (a page's HTML may be megabytes).
constexpr size_t kKeptArgument = 64 * 1024;
struct TArgumentPool {
  TActionArgs Args[kPooledDepths];
  int Depth = 0;     // calls running on the pool's thread
  DWORD Thread = 0;  // the first caller's
};
TProcessPiece<TArgumentPool> ArgumentPiece;

class TCallArgs {
 public:
  TCallArgs() : FPool(ArgumentPiece.Get()) {
    if (!FPool.Thread) FPool.Thread = GetCurrentThreadId();
    FPooled = FPool.Thread == GetCurrentThreadId() && FPool.Depth < kPooledDepths;
    FArgs = FPooled ? &FPool.Args[FPool.Depth++] : &FOwn;
  }
  ~TCallArgs() {
    if (!FPooled) return;
    for (std::wstring& arg : *FArgs)
      if (arg.capacity() > kKeptArgument) std::wstring().swap(arg);
    --FPool.Depth;
  }
  TCallArgs(const TCallArgs&) = delete;
  TCallArgs& operator=(const TCallArgs&) = delete;

  TActionArgs& Args() { return *FArgs; }

 private:
  TArgumentPool& FPool;
  bool FPooled = false;
  TActionArgs FOwn;
  TActionArgs* FArgs = nullptr;
};

// The message of a failure raised below the handlers: a TTamrelError's own, "Out of memory.", a
// standard exception's text; a fixed one for anything else.
std::wstring RaisedMessage(const TFailure& failure) {
  if (failure.Kind == TFailureKind::Unknown) return L"Unexpected error in the tamrelDesk plug-in.";
  return failure.Message;
}

// Converts the parameters and runs the handler. A failure raised anywhere below (a conversion,
// a helper, a memory failure) is caught here once and becomes the failed result a handler
// returns; only building that result can raise.
TActionResult RunAction(const TActionRow& action, const char* const* params) {
  try {
    // Exactly as many entries are read as the action has parameters (actions 10 to 13 have one).
    TCallArgs call;
    TActionArgs& args = call.Args();
    for (int32_t k = 0; k < action.Count; ++k)
      AnsiToWideInto(params ? params[k] : nullptr, args[static_cast<size_t>(k)]);
    return action.Invoke(args);
  } catch (...) {
    return Failed(RaisedMessage(CurrentFailure()));
  }
}
}  // namespace

void StartArgumentPool() { ArgumentPiece.Start(); }
void EndArgumentPool() { ArgumentPiece.End(); }

void ReleaseKeptArguments() {
  // A call may still be running (run mode can end from within an action's script): its depth
  // and those below it stay.
  TArgumentPool& pool = ArgumentPiece.Get();
  for (int depth = pool.Depth; depth < kPooledDepths; ++depth)
    for (std::wstring& arg : pool.Args[depth]) std::wstring().swap(arg);
}

int32_t ExecuteAction(int32_t id, const char* const* params) {
  return Guarded(int32_t{0}, [&]() -> int32_t {
    const TActionRow* action = FindAction(id);
    if (!action) return 0;
    const TActionResult result = RunAction(*action, params);
    if (result.Succeeded()) return 1;
    // The one place where a failure becomes the "ERROR: " log line and "[LastError]".
    if (result.Reports()) ReportError(result.Message());
    return 0;
  });
}
