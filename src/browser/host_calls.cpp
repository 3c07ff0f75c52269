/*
 * Keeps, for one browser, the declared host functions and everything that waits for an answer,
 * each in a plain vector searched from the front. Page calls and awaited scripts share one waiting
 * list and are told apart by the Evaluation flag. A call gets its id from a counter that only
 * grows; a script is stored under the key its caller gives. Each entry carries its absolute
 * deadline, so the owner can arm one timer at NextDeadline and later remove everything due with
 * TakeExpired. ReadHostCall splits a page's message body into id, name and arguments.
 */
#include "browser/host_calls.h"
#include <utility>
#include "support/text.h"

// Each name has at most one entry, because a new entry is added only when no entry matched. An
// empty script for a name that was never declared does nothing.
void THostFunctions::Declare(const std::wstring& name, const std::wstring& script, uint32_t timeoutMs) {
  for (size_t i = 0; i < FFunctions.size(); ++i) {
    if (FFunctions[i].Name != name) continue;
    if (script.empty()) {
      // Erasing keeps the other entries in their order.
      FFunctions.erase(FFunctions.begin() + static_cast<ptrdiff_t>(i));
    } else {
      FFunctions[i].Script = script;
      FFunctions[i].TimeoutMs = timeoutMs;
    }
    return;
  }
  if (!script.empty()) FFunctions.push_back(THostFunction{name, script, timeoutMs});
}

// The pointer points into the vector, so a later Declare that adds or erases an entry may move the
// entry it points to.
const THostFunction* THostFunctions::Find(const std::wstring& name) const {
  for (const THostFunction& function : FFunctions)
    if (function.Name == name) return &function;
  return nullptr;
}

size_t TWaitingList::CallCount() const {
  size_t count = 0;
  // Only page calls count: awaited scripts do not use up the kMostPendingHostCalls limit.
  for (const TWaiting& waiting : FList) count += waiting.Evaluation ? 0 : 1;
  return count;
}

const TWaiting& TWaitingList::AddCall(const std::wstring& pageId, const std::wstring& name, uint32_t timeoutMs,
                                      uint64_t now) {
  // The counter is raised first, so the first id is "1". The deadline is absolute: now 5000 with a
  // 30000 ms time-out gives 35000. The returned reference holds only until the list next changes.
  FList.push_back(TWaiting{false, UnsignedText(++FLastId), pageId, name, timeoutMs, now + timeoutMs});
  return FList.back();
}

void TWaitingList::AddEvaluation(const std::wstring& key, const std::wstring& variable, uint32_t timeoutMs,
                                 uint64_t now) {
  // A script has no page id. Its Name field holds the variable that is to receive its outcome.
  FList.push_back(TWaiting{true, key, std::wstring(), variable, timeoutMs, now + timeoutMs});
}

bool TWaitingList::WaitsCall(const std::wstring& id) const {
  for (const TWaiting& waiting : FList)
    if (!waiting.Evaluation && waiting.Id == id) return true;
  return false;
}

bool TWaitingList::TakeCall(const std::wstring& id, TWaiting& call) {
  for (auto at = FList.begin(); at != FList.end(); ++at) {
    // Entries for awaited scripts are skipped, so a call id can never take out a script that
    // happens to have the same text as its key.
    if (at->Evaluation || at->Id != id) continue;
    call = std::move(*at);
    FList.erase(at);
    return true;
  }
  return false;
}

bool TWaitingList::TakeEvaluation(const std::wstring& key, bool prefix, TWaiting& evaluation) {
  for (auto at = FList.begin(); at != FList.end(); ++at) {
    if (!at->Evaluation) continue;
    // With prefix set, the key is the page's whole message, and the match needs only its start.
    // For example, Id "abc" matches the message "abc\nok\n42". A message shorter than the Id
    // compares unequal and is skipped.
    if (prefix ? key.compare(0, at->Id.size(), at->Id) != 0 : key != at->Id) continue;
    evaluation = std::move(*at);
    FList.erase(at);
    return true;
  }
  return false;
}

std::vector<TWaiting> TWaitingList::TakeExpired(uint64_t now) {
  std::vector<TWaiting> expired;
  for (auto at = FList.begin(); at != FList.end();) {
    // An entry whose deadline equals now counts as expired. erase returns the next position, so no
    // entry is skipped and the remaining ones keep their order.
    if (at->Deadline > now) {
      ++at;
      continue;
    }
    expired.push_back(std::move(*at));
    at = FList.erase(at);
  }
  return expired;
}

uint64_t TWaitingList::NextDeadline() const {
  uint64_t next = 0;
  for (const TWaiting& waiting : FList)
    if (next == 0 || waiting.Deadline < next) next = waiting.Deadline;
  return next;
}

// For example, "7\nsum\n[1,2]" gives pageId "7", name "sum" and args "[1,2]". An empty id or an
// empty name is refused. The arguments are everything after the second line feed, so they may be
// empty or contain further line feeds.
bool ReadHostCall(const std::wstring& body, std::wstring& pageId, std::wstring& name, std::wstring& args) {
  const size_t first = body.find(L'\n');
  if (first == std::wstring::npos || first == 0) return false;
  const size_t second = body.find(L'\n', first + 1);
  if (second == std::wstring::npos || second == first + 1) return false;
  pageId = body.substr(0, first);
  name = body.substr(first + 1, second - first - 1);
  args = body.substr(second + 1);
  return true;
}
