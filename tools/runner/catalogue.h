#pragma once
// What the plug-in registered: its actions (learnt from the add-action calls) and the
// runner's own built-in actions, and the checks a script line must pass before it runs.
#include <cstdint>
#include <string>
#include <vector>
#include "publication.h"

namespace runner {

// Parameter-type code of a parameter that names a host variable the plug-in writes: the host
// passes such a parameter as written, without replacing variables in it.
constexpr uint8_t kVariableParameter = 6;
// Parameter-type code of a parameter that names a Rectangle.
constexpr uint8_t kRectangleParameter = 8;

struct TActionInfo {
  int32_t Id = 0;
  std::string Name;
  int32_t Count = 0;
  std::vector<uint8_t> Types;
};

enum class TBuiltin { None, SetVar, Delay, WaitFor, Screenshot, Expect, GoSub };

struct TBuiltinInfo {
  TBuiltin Kind;
  const char* Name;
  int Count;
  const char* Usage;
  bool SubstituteFirst;  // SetVar and WaitFor name a variable in their first parameter
};

const TBuiltinInfo* FindBuiltin(const std::string& name);

class TCatalogue {
 public:
  // One add-action call; id 0 is a group header.
  void Add(int32_t id, const std::string& name, int32_t count, const std::vector<uint8_t>& types);
  const TActionInfo* Find(const std::string& name) const;  // letter case ignored
  int ActionCount() const { return static_cast<int>(FActions.size()); }
  const TActionInfo& At(int index) const { return FActions[static_cast<size_t>(index)]; }  // registration order
  int GroupCount() const { return FGroups; }

 private:
  std::vector<TActionInfo> FActions;
  int FGroups = 0;
};

// Empty when the step may run; otherwise what is wrong with it (without the line number).
std::string CheckStep(const TScriptStep& step, const TCatalogue& catalogue, const TPublication& publication);

}  // namespace runner
