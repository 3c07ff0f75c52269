/*
 * Hands queued work on to the host. A delivery collects variable writes and at most one script;
 * Perform writes the variables in order, each as its kind asks, and then runs the script. The
 * queue keeps a running total of the UTF-16 units that wait, and Push refuses a page's delivery
 * when that total would exceed the limit. Refusals are counted over a spell, and Take logs the
 * count once the queue runs empty. Drop empties the queue at once and logs what was lost.
 */
#include "browser/host_delivery_queue.h"
#include <utility>
#include "host/host_callbacks.h"
#include "support/diagnostic_log.h"
#include "support/text.h"

void WriteHostValue(const std::wstring& name, const std::wstring& value, THostValueKind kind) {
  switch (kind) {
    case THostValueKind::JsonText: SetHostJsonVariable(name, value); break;
    case THostValueKind::PlainText: SetHostVariable(name, value); break;
  }
}

void THostDelivery::SetVariable(std::wstring name, std::wstring value, THostValueKind kind) {
  FWrites.push_back(TWrite{std::move(name), std::move(value), kind});
}

void THostDelivery::Perform() const {
  for (const TWrite& write : FWrites) WriteHostValue(write.Name, write.Value, write.Kind);
  if (!FScript.empty()) RunHostScript(FScript);  // last: it may destroy the browser host
}

// This is the cost counted against the limit. For example, a 10-unit name, a 20-unit value and a
// 30-unit script give 60.
size_t THostDelivery::Units() const {
  size_t units = FScript.size() + FScriptResultVariable.size();
  for (const TWrite& write : FWrites) units += write.Name.size() + write.Value.size();
  return units;
}

// The test checks units against the limit first, so that FLimitUnits - units cannot wrap around.
// With limit 100, 70 units waiting and a 40-unit delivery: 70 > 60, so the delivery is dropped.
bool THostDeliveryQueue::Push(THostDelivery delivery, const std::wstring& rectangleName) {
  const size_t units = delivery.Units();
  const bool isResult = !delivery.ScriptResultVariable().empty();
  // One delivery, however long, always fits into an empty queue: the limit is on what piles up.
  if (!isResult && !FDeliveries.empty() && (units > FLimitUnits || FWaitingUnits > FLimitUnits - units)) {
    // Only the first drop of a spell writes a line and records the Rectangle's name. Later drops
    // just raise the count.
    if (FDropped++ == 0) {
      FDroppedFor = rectangleName;
      WriteLog(L"Deliveries to Rectangle \"" + rectangleName + L"\" are dropped: more than " +
               UnsignedText(FLimitUnits) +
               L" characters wait for the host already (its page sends faster than its scripts end).");
    }
    return false;
  }
  // True only when the queue goes from empty to holding one delivery, so the owner asks for
  // delivery once per run of deliveries instead of once per push.
  const bool wasEmpty = FDeliveries.empty();
  FDeliveries.push_back(std::move(delivery));
  FWaitingUnits += units;
  return wasEmpty;
}

THostDelivery THostDeliveryQueue::Take() {
  // Calling front on an empty deque is undefined, hence the caller's duty to call only when the
  // queue is not empty.
  THostDelivery delivery = std::move(FDeliveries.front());
  FDeliveries.pop_front();
  const size_t units = delivery.Units();
  // Clamped at zero so the total cannot wrap below zero.
  FWaitingUnits = units < FWaitingUnits ? FWaitingUnits - units : 0;
  if (FDeliveries.empty()) LogDropCount();
  return delivery;
}

void THostDeliveryQueue::LogDropCount() noexcept {
  if (FDropped == 0) return;
  const size_t count = FDropped;
  // The count is reset before the log line is built, so a throw loses only the count.
  FDropped = 0;
  try {
    WriteLog(UnsignedText(count) + (count == 1 ? L" delivery" : L" deliveries") + L" to Rectangle \"" + FDroppedFor +
             (count == 1 ? L"\" was" : L"\" were") + L" dropped while the host was busy.");
  } catch (...) {
    // Out of memory for a log line: the count is lost, nothing else.
  }
}

void THostDeliveryQueue::Drop(const std::wstring& rectangleName, const wchar_t* reason) noexcept {
  if (FDeliveries.empty()) return;
  std::deque<THostDelivery> dropped;
  // The queue is left empty even if building a log line throws.
  dropped.swap(FDeliveries);  // empty first, whatever the log lines do
  FWaitingUnits = 0;
  try {
    const size_t count = dropped.size();
    WriteLog(UnsignedText(count) + (count == 1 ? L" delivery" : L" deliveries") + L" to Rectangle \"" + rectangleName +
             L"\" dropped: " + reason + L".");
    for (const THostDelivery& delivery : dropped)
      if (!delivery.ScriptResultVariable().empty())
        WriteLog(L"Script result for " + delivery.ScriptResultVariable() + L" dropped: " + reason + L".");
  } catch (...) {
    // Out of memory for a log line: the deliveries are dropped all the same.
  }
  // Reports the page drops counted before this batch. It comes last, after the batch's own lines.
  LogDropCount();
}
