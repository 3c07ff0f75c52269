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

struct Field {
  std::string kind;  // object, text, memo or combo
  int32_t height = 0;
  std::string caption;
  std::vector<std::string> choices;  // a combo's words, in its order
};

struct Parameter {
  int32_t type = 0;  // the type code handed to the host
  bool hasField = false;
  Field field;
};

// One registered entry: an action, or a group heading (id 0, name is its caption).
struct Entry {
  int32_t id = 0;
  std::string name;
  std::string hint;
  int32_t count = 0;  // the parameter count registered
  std::vector<Parameter> parameters;
  bool hasEditor = false;
  std::string editorTitle;
};

// The word for a registered parameter type code ("text", "number", "path", "variable", "object").
std::string TypeWord(int32_t type);

// The file's text (UTF-8, lines ending in a line feed).
std::string Format(const std::vector<Entry>& entries);
// Reads the file's text; false with the line and what is wrong when it does not parse.
bool Parse(const std::string& text, std::vector<Entry>& entries, std::string& error);

// Only what nbRegisterPlugIn hands the host, one line per fact, as the file writes it.
std::vector<std::string> RegistrationLines(const std::vector<Entry>& entries);
// The lines that differ, "- " for `was` and "+ " for `now`, with a line of context; empty when equal.
std::string LineDiff(const std::vector<std::string>& was, const std::vector<std::string>& now);

// The checked-in file's path, its text and its entries; false (with the reason) when it cannot be
// read or parsed.
std::string CheckedInPath();
bool ReadCheckedInText(std::string& text, std::string& error);
bool ReadCheckedIn(std::vector<Entry>& entries, std::string& error);

}  // namespace catalogue
