#pragma once
// What a browser host hands on to the host for one event, page message, console line or script
// result: its variable writes in order, then at most one action script. The browser host queues
// deliveries as they arrive and performs them one at a time from a message to its own window,
// never inside the engine's handler and never inside a running host script of that browser.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

// How a value is meant to reach the host: as plain text, or as JSON text (a script's result, a
// console line) that a host may read as JSON.
enum class THostValueKind { PlainText, JsonText };

class THostDelivery {
 public:
  void SetVariable(std::wstring name, std::wstring value, THostValueKind kind = THostValueKind::PlainText);
  // The script runs after every write of the delivery; at most one per delivery.
  void RunScript(std::wstring script) { FScript = std::move(script); }
  // Marks the delivery as the result of a script meant for this variable (its drop is logged).
  void SetScriptResultVariable(std::wstring variable) { FScriptResultVariable = std::move(variable); }

  bool Empty() const { return FWrites.empty() && FScript.empty(); }
  // The text it holds, in UTF-16 units (names, values, script): what it costs while it waits.
  size_t Units() const;
  bool HasScript() const { return !FScript.empty(); }
  const std::wstring& ScriptResultVariable() const { return FScriptResultVariable; }

  // Writes the variables, then runs the script. The script may destroy the browser host that
  // queued this delivery: nothing is touched after it returns.
  void Perform() const;

 private:
  struct TWrite {
    std::wstring Name;
    std::wstring Value;
    THostValueKind Kind;
  };
  std::vector<TWrite> FWrites;
  std::wstring FScript;
  std::wstring FScriptResultVariable;
};

// First in, first out, and bounded: what waits holds at most limitUnits of text, so a page that
// sends faster than the publication's scripts end (a bridge script with a Delay) cannot make
// the plug-in hold more. Beyond the limit a page's deliveries are dropped and counted; a script's
// result, the answer to a call of the publication's own, always has room.
class THostDeliveryQueue {
 public:
  static constexpr size_t kDefaultLimitUnits = 16 * 1024 * 1024;  // 32 MB of UTF-16
  explicit THostDeliveryQueue(size_t limitUnits = kDefaultLimitUnits) : FLimitUnits(limitUnits) {}

  // Queues the delivery of Rectangle rectangleName, or drops it when there is no room (the
  // first drop of a spell is logged at once). True when the queue was empty before and now
  // holds it: the one moment its owner has to ask for delivery.
  bool Push(THostDelivery delivery, const std::wstring& rectangleName);
  bool Empty() const { return FDeliveries.empty(); }
  size_t Size() const { return FDeliveries.size(); }
  // The oldest delivery, taken out of the queue (call only when not empty). When that empties
  // the queue after drops, one line says how many were dropped.
  THostDelivery Take();
  // Empties the queue and logs what was dropped: one line for the batch naming rectangleName and
  // reason, and one line for each script result among it (the variable it was meant for), then
  // the count of earlier drops. Never raises: it runs in destructors.
  void Drop(const std::wstring& rectangleName, const wchar_t* reason) noexcept;

 private:
  void LogDropCount() noexcept;

  std::deque<THostDelivery> FDeliveries;
  size_t FLimitUnits;
  size_t FWaitingUnits = 0;
  size_t FDropped = 0;       // since the queue was last empty
  std::wstring FDroppedFor;  // the Rectangle of those drops
};

// Writes one value of a delivery to the host, as its kind asks.
void WriteHostValue(const std::wstring& name, const std::wstring& value, THostValueKind kind);
