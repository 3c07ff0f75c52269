#pragma once
// The catalogue file docs/actions.txt: every action as the plug-in registers it (group headings,
// id, name, hint, parameter types) and as its design-time editor shows it (title, fields, a
// combo's words), in registration order. The catalogue tool writes it from the action table;
// the tests read it and compare the plug-in with it, so that no test restates the table.
#include <cstdint>
#include <string>
#include <vector>

namespace catalogue {

// How to bring the file up to date after a deliberate change of the action table.
constexpr const char* kRegenerate = "bash scripts/catalogue.sh";

struct TField {
  std::string Kind;  // object, text, memo or combo
  int32_t Height = 0;
  std::string Caption;
  std::vector<std::string> Choices;  // a combo's words, in its order
};

struct TParameter {
  int32_t Type = 0;  // the type code handed to the host
  bool HasField = false;
  TField Field;
};

// One registered entry: an action, or a group heading (id 0, name is its caption).
struct TEntry {
  int32_t Id = 0;
  std::string Name;
  std::string Hint;
  int32_t Count = 0;  // the parameter count registered
  std::vector<TParameter> Parameters;
  bool HasEditor = false;
  std::string EditorTitle;
};

// The word for a registered parameter type code ("text", "number", "path", "variable", "object").
std::string TypeWord(int32_t type);

// The file's text (UTF-8, lines ending in a line feed).
std::string Format(const std::vector<TEntry>& entries);
// Reads the file's text; false with the line and what is wrong when it does not parse.
bool Parse(const std::string& text, std::vector<TEntry>& entries, std::string& error);

// Only what nbRegisterPlugIn hands the host, one line per fact, as the file writes it.
std::vector<std::string> RegistrationLines(const std::vector<TEntry>& entries);
// The lines that differ, "- " for `was` and "+ " for `now`, with a line of context; empty when equal.
std::string LineDiff(const std::vector<std::string>& was, const std::vector<std::string>& now);

// The checked-in file's path, its text and its entries; false (with the reason) when it cannot be
// read or parsed.
std::string CheckedInPath();
bool ReadCheckedInText(std::string& text, std::string& error);
bool ReadCheckedIn(std::vector<TEntry>& entries, std::string& error);

}  // namespace catalogue
