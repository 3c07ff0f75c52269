#pragma once
// What a handler gives back: done, or failed with the message that the dispatcher reports once,
// as the "ERROR: " log line and "[LastError]". A failure is returned rather than raised: the
// common ones (no browser host, not ready yet, a refused argument) come often in scripts, and
// raising costs far more than the line they log. A failure raised deeper down (a helper's
// TTamrelError, a memory failure) is caught by the dispatcher and becomes the same failed result.
#include <string>
#include <utility>

class TActionResult {
 public:
  static TActionResult Done() { return TActionResult(kDone, std::wstring()); }
  static TActionResult Failed(std::wstring message) { return TActionResult(kFailed, std::move(message)); }
  // A failure the dispatcher leaves unreported: the action has no message for it (action 5
  // without a browser host), or reported it in its own way (action 24).
  static TActionResult FailedUnreported() { return TActionResult(kFailedUnreported, std::wstring()); }

  bool Succeeded() const { return FState == kDone; }
  // True for a failure with a message to report.
  bool Reports() const { return FState == kFailed; }
  const std::wstring& Message() const { return FMessage; }

 private:
  enum TState { kDone, kFailed, kFailedUnreported };
  TActionResult(TState state, std::wstring message) : FState(state), FMessage(std::move(message)) {}

  TState FState;
  std::wstring FMessage;
};

inline TActionResult Done() { return TActionResult::Done(); }
inline TActionResult Failed(std::wstring message) { return TActionResult::Failed(std::move(message)); }
