#pragma once
// Host functions: the names a publication lets its page call (zkTamrelHostFunction), the calls
// that wait for the publication's answer (zkTamrelHostReturn) and the scripts whose promise is
// awaited (zkTamrelEvaluate). What a page can make wait is bounded: a browser holds at most
// kMostPendingHostCalls calls, each with at most kMostHostCallArgUnits of arguments.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kDefaultHostCallTimeoutMs = 30000;
constexpr size_t kMostPendingHostCalls = 64;
constexpr size_t kMostHostCallArgUnits = 1024 * 1024;

struct THostFunction {
  std::wstring Name;
  std::wstring Script;
  uint32_t TimeoutMs = kDefaultHostCallTimeoutMs;
};

// The declared names of one browser, compared exactly (as the page's JavaScript does).
class THostFunctions {
 public:
  // The same name again replaces its script and time-out; an empty script removes the name.
  void Declare(const std::wstring& name, const std::wstring& script, uint32_t timeoutMs);
  const THostFunction* Find(const std::wstring& name) const;

 private:
  std::vector<THostFunction> FFunctions;
};

// A call the page made and the publication has not answered yet, or an awaited script whose
// outcome has not arrived.
struct TWaiting {
  bool Evaluation = false;
  std::wstring Id;      // a call: the host's id, "[HostCallId]"; a script: its unguessable key
  std::wstring PageId;  // a call: the page's id, which its answer carries back
  std::wstring Name;    // a call: the function's name; a script: the variable for its outcome
  uint32_t TimeoutMs = 0;
  uint64_t Deadline = 0;  // GetTickCount64 when it times out
};

// What waits in one browser. Each call id is new for the life of its browser: an answer to a
// finished call never meets a later one.
class TWaitingList {
 public:
  size_t CallCount() const;
  // Adds the call and returns it, its id given.
  const TWaiting& AddCall(const std::wstring& pageId, const std::wstring& name, uint32_t timeoutMs, uint64_t now);
  void AddEvaluation(const std::wstring& key, const std::wstring& variable, uint32_t timeoutMs, uint64_t now);
  bool WaitsCall(const std::wstring& id) const;
  // The call with that id, taken out; false when none waits under it.
  bool TakeCall(const std::wstring& id, TWaiting& call);
  // The awaited script whose key is key, or with prefix whose key begins key, taken out.
  bool TakeEvaluation(const std::wstring& key, bool prefix, TWaiting& evaluation);
  // Everything whose deadline is at or before now, taken out (all of it: UINT64_MAX).
  std::vector<TWaiting> TakeExpired(uint64_t now);
  // The earliest deadline; 0 when nothing waits.
  uint64_t NextDeadline() const;

 private:
  std::vector<TWaiting> FList;
  uint64_t FLastId = 0;
};

// A host call as the page's script sends it after the token and "call\n": its id, the name and
// the arguments' JSON array, each ended by a line feed but the last. False when it is not so.
bool ReadHostCall(const std::wstring& body, std::wstring& pageId, std::wstring& name, std::wstring& args);
