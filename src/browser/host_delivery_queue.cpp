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

bool THostDeliveryQueue::Push(THostDelivery delivery) {
  const bool wasEmpty = FDeliveries.empty();
  FDeliveries.push_back(std::move(delivery));
  return wasEmpty;
}

THostDelivery THostDeliveryQueue::Take() {
  THostDelivery delivery = std::move(FDeliveries.front());
  FDeliveries.pop_front();
  return delivery;
}

void THostDeliveryQueue::Drop(const std::wstring& rectangleName, const wchar_t* reason) noexcept {
  if (FDeliveries.empty()) return;
  std::deque<THostDelivery> dropped;
  dropped.swap(FDeliveries);  // empty first, whatever the log lines do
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
}
