/*
 * Checks script steps against the runner's built-ins and the actions the plug-in registered.
 * TCatalogue is filled through Add during registration, keeping actions in order and only counting
 * group headings, and FindBuiltin and TCatalogue::Find both match names with letter case ignored
 * by comparing UpperAscii forms. CheckStep looks a name up among the built-ins first, so a
 * built-in shadows a plug-in action of the same name. It then checks the parameter count and any
 * Rectangle or label written literally against the publication, returning an empty string when the
 * step may run.
 */
#include "catalogue.h"

namespace runner {
namespace {
// Count is the exact number of parameters each built-in takes; Usage is appended to the message
// when a step gives another number.
const TBuiltinInfo kBuiltins[] = {
    {TBuiltin::SetVar, "SetVar", 2, "SetVar \"[variable]\" \"text\"", false},
    {TBuiltin::Delay, "Delay", 1, "Delay \"milliseconds\"", true},
    {TBuiltin::WaitFor, "WaitFor", 2, "WaitFor \"[variable]\" \"milliseconds\"", false},
    {TBuiltin::Screenshot, "Screenshot", 2, "Screenshot \"Rectangle\" \"file.png\"", true},
    {TBuiltin::Expect, "Expect", 2, "Expect \"[variable]\" \"expected text\"", true},
    {TBuiltin::GoSub, "GoSub", 1, "GoSub \"Label\"", true},
};

// For example, Plural(1, "parameter") gives "1 parameter" and Plural(2, "parameter") gives "2
// parameters".
std::string Plural(int n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

// A Rectangle parameter whose text holds a variable can only be checked when it runs.
bool IsLiteral(const std::string& text) { return text.find('[') == std::string::npos; }

// Empty when the name holds a variable or the publication has the Rectangle; otherwise the message
// lists every defined name, e.g. Rectangles A and B give: the publication defines only "A", "B".
std::string CheckRectangle(const std::string& name, const TPublication& publication) {
  if (!IsLiteral(name) || FindRectangle(publication, name)) return std::string();
  return "unknown Rectangle \"" + name + "\": the publication defines " +
         (publication.Rectangles.empty() ? std::string("no Rectangle") : "only " + [&] {
           std::string names;
           for (const auto& r : publication.Rectangles) names += (names.empty() ? "\"" : ", \"") + r.Name + "\"";
           return names;
         }());
}
}  // namespace

// Linear search over the six built-ins; returns a pointer into the static table, valid for the
// whole run.
const TBuiltinInfo* FindBuiltin(const std::string& name) {
  for (const auto& b : kBuiltins)
    if (UpperAscii(b.Name) == UpperAscii(name)) return &b;
  return nullptr;
}

// A group heading adds nothing to FActions, so ActionCount and At see actions only.
void TCatalogue::Add(int32_t id, const std::string& name, int32_t count, const std::vector<uint8_t>& types) {
  if (id == 0) {
    ++FGroups;
    return;
  }
  FActions.push_back(TActionInfo{id, name, count, types});
}

const TActionInfo* TCatalogue::Find(const std::string& name) const {
  for (const auto& a : FActions)
    if (UpperAscii(a.Name) == UpperAscii(name)) return &a;
  return nullptr;
}

std::string CheckStep(const TScriptStep& step, const TCatalogue& catalogue, const TPublication& publication) {
  const int given = static_cast<int>(step.Params.size());
  // Built-ins are tried before the catalogue, so their names can never reach a plug-in action.
  if (const TBuiltinInfo* b = FindBuiltin(step.Name)) {
    if (given != b->Count)
      return std::string(b->Name) + " takes " + Plural(b->Count, "parameter") + ", not " + std::to_string(given) +
             ": " + b->Usage;
    // The count check above guarantees Params[0] exists here, since Screenshot takes 2 parameters.
    if (b->Kind == TBuiltin::Screenshot) return CheckRectangle(step.Params[0], publication);
    // The label is looked up by its upper-case form, so a GoSub's letter case does not matter.
    if (b->Kind == TBuiltin::GoSub && IsLiteral(step.Params[0]) &&
        !publication.Scripts.count(UpperAscii(step.Params[0])))
      return "GoSub to a label the publication does not have: :" + step.Params[0];
    return std::string();
  }
  const TActionInfo* a = catalogue.Find(step.Name);
  if (!a) return "unknown action \"" + step.Name + "\" (neither a plug-in action nor a built-in)";
  if (given != a->Count) return a->Name + " takes " + Plural(a->Count, "parameter") + ", not " + std::to_string(given);
  // Only parameters covered by both the given count and the registered type codes are checked; the
  // first bad Rectangle ends the check.
  for (int i = 0; i < given && i < static_cast<int>(a->Types.size()); ++i)
    if (a->Types[i] == kRectangleParameter) {
      const std::string problem = CheckRectangle(step.Params[i], publication);
      if (!problem.empty()) return problem;
    }
  return std::string();
}

}  // namespace runner
