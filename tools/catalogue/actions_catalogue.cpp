/*
 * Writes, reads and compares a line-based catalogue of actions. Format turns a list of TEntry into
 * text, with groups and actions in order and each action's hint, editor, parameters, fields and
 * choices beneath it. Parse reads that text back into entries and rejects malformed or
 * out-of-order lines with a line-numbered error. RegistrationLines keeps only the group, action,
 * hint and parameter lines, and LineDiff shows where two such line lists differ. ReadCheckedIn
 * loads the file named by TAMREL_ACTIONS_CATALOGUE and parses it.
 */
#include "actions_catalogue.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

namespace catalogue {
namespace {
// Format writes this first. Parse skips all of it because every line starts with '#'.
const char* const kHeading =
    "# The actions of zkTamrelDesk.nbp, in the order the plug-in registers them.\n"
    "# Written from the action table (src/actions/action_table.cpp) by `bash scripts/catalogue.sh`: do\n"
    "# not edit it by hand. The tests compare the plug-in with it: what nbRegisterPlugIn hands the\n"
    "# host, the dialogs of the design-time editor, and the publication runner's list of actions.\n"
    "#\n"
    "#   group <caption>                      a heading of the host's list of actions\n"
    "#   action <id> <name> <parameters>      an action: its id, name and number of parameters\n"
    "#     hint <text>                        the text the host shows for it\n"
    "#     editor <title>                     its editor dialog's title (no line: it has no editor)\n"
    "#     parameter <n> <code> <type>        as registered: 1 text, 3 number, 5 path, 6 variable, 8 object\n"
    "#       field <kind> <height> <caption>  its editor field: object, text, memo or combo, height in pixels\n"
    "#       choices <word> ...               the words a combo lists, in its order\n";

// The only kinds Parse accepts for a field line.
const char* const kFieldKinds[] = {"object", "text", "memo", "combo"};

// The first word of `text` and what follows the space after it.
std::string Split(const std::string& text, std::string& rest) {
  // With no space, substr(0, npos) returns the whole text and rest is empty. For "field text 20
  // Full name" this gives "field", with rest "text 20 Full name", so a caption keeps its inner
  // spaces.
  const size_t space = text.find(' ');
  rest = space == std::string::npos ? std::string() : text.substr(space + 1);
  return text.substr(0, space);
}

bool Number(const std::string& text, int32_t& value) {
  // At most nine digits, so 999999999 fits in int32_t without overflow. There is no sign, and
  // leading zeros pass ("007" gives 7).
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

std::vector<std::string> Words(const std::string& text) {
  // Runs of whitespace collapse, so action names and combo choices cannot contain spaces.
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

void ParameterLine(std::string& out, size_t index, const TParameter& p) {
  // The zero-based index is written one-based, followed by the code and its word: type 5 at index
  // 0 becomes "  parameter 1 5 path".
  out += "  parameter " + std::to_string(index + 1) + " " + std::to_string(p.Type) + " " + TypeWord(p.Type) + "\n";
}

void KeywordLine(std::string& out, const char* indent, const char* keyword, const std::string& text) {
  // Empty text writes the bare keyword with no trailing space. Split then yields an empty rest, so
  // an empty hint or editor title reads back empty.
  out += std::string(indent) + keyword + (text.empty() ? "" : " " + text) + "\n";
}
}  // namespace

std::string TypeWord(int32_t type) {
  switch (type) {
    case 1: return "text";
    case 3: return "number";
    case 5: return "path";
    case 6: return "variable";
    case 8: return "object";
    // An unknown code such as 7 becomes "type7". Parse accepts it as long as the word matches.
    default: return "type" + std::to_string(type);
  }
}

// Each entry is preceded by a blank line. The hint line is always written, the editor line only
// when HasEditor is set, and choices only for a field that has some. Count is written as stored,
// and Parse checks it against the parameter lines.
std::string Format(const std::vector<TEntry>& entries) {
  std::string out = kHeading;
  for (const TEntry& e : entries) {
    out += "\n";
    // An Id of 0 marks a group heading rather than an action.
    if (e.Id == 0) {
      KeywordLine(out, "", "group", e.Name);
      continue;
    }
    out += "action " + std::to_string(e.Id) + " " + e.Name + " " + std::to_string(e.Count) + "\n";
    KeywordLine(out, "  ", "hint", e.Hint);
    if (e.HasEditor) KeywordLine(out, "  ", "editor", e.EditorTitle);
    for (size_t i = 0; i < e.Parameters.size(); ++i) {
      const TParameter& p = e.Parameters[i];
      ParameterLine(out, i, p);
      if (!p.HasField) continue;
      out += "    field " + p.Field.Kind + " " + std::to_string(p.Field.Height) + " " + p.Field.Caption + "\n";
      if (p.Field.Choices.empty()) continue;
      out += "      choices";
      for (const std::string& word : p.Field.Choices) out += " " + word;
      out += "\n";
    }
  }
  return out;
}

bool Parse(const std::string& text, std::vector<TEntry>& entries, std::string& error) {
  entries.clear();
  std::istringstream in(text);
  int lineNumber = 0;
  const auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  // Holds when there are no entries or the last one is a group; otherwise the last action's
  // declared Count must equal the parameter lines read. It is checked before each new group or
  // action and at the end.
  const auto finished = [&]() {
    if (entries.empty() || entries.back().Id == 0) return true;
    const TEntry& e = entries.back();
    return static_cast<size_t>(e.Count) == e.Parameters.size();
  };
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    // Drops the CR of CRLF line endings.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Indentation is not checked. An all-space line becomes empty, because find_first_not_of
    // returns npos and erase(0, npos) clears it.
    line.erase(0, line.find_first_not_of(' '));
    if (line.empty() || line[0] == '#') continue;
    std::string rest;
    const std::string keyword = Split(line, rest);
    // After a group this is null, so a hint, editor or parameter line there fails.
    TEntry* action = entries.empty() || entries.back().Id == 0 ? nullptr : &entries.back();
    // Field and choices lines attach to the most recent parameter of the current action.
    TParameter* parameter = action && !action->Parameters.empty() ? &action->Parameters.back() : nullptr;
    if (keyword == "group" || keyword == "action") {
      if (!finished()) return fail("the action before has fewer parameters than it says");
      TEntry e;
      if (keyword == "group") {
        e.Name = rest;
      } else {
        const std::vector<std::string> words = Words(rest);
        // Id 0 is refused because Format and Parse reserve it for groups.
        if (words.size() != 3 || !Number(words[0], e.Id) || e.Id == 0 || !Number(words[2], e.Count))
          return fail("an action line is \"action <id> <name> <parameters>\"");
        e.Name = words[1];
      }
      entries.push_back(e);
    } else if (!action) {
      return fail("\"" + keyword + "\" outside an action");
    } else if (keyword == "hint") {
      action->Hint = rest;
    } else if (keyword == "editor") {
      action->HasEditor = true;
      action->EditorTitle = rest;
    } else if (keyword == "parameter") {
      const std::vector<std::string> words = Words(rest);
      TParameter p;
      int32_t index = 0;
      if (words.size() != 3 || !Number(words[0], index) || !Number(words[1], p.Type))
        return fail("a parameter line is \"parameter <n> <code> <type>\"");
      // Parameters must come in order, 1, 2, 3 and so on, with no gaps or repeats.
      if (static_cast<size_t>(index) != action->Parameters.size() + 1) return fail("parameters are numbered from 1");
      // The word must be TypeWord of the code, so "parameter 1 5 text" fails.
      if (words[2] != TypeWord(p.Type)) return fail("type " + words[1] + " is \"" + TypeWord(p.Type) + "\"");
      action->Parameters.push_back(p);
    } else if (keyword == "field") {
      if (!parameter) return fail("a field belongs to a parameter");
      std::string afterKind, caption;
      const std::string kind = Split(rest, afterKind);
      const std::string height = Split(afterKind, caption);
      TField& f = parameter->Field;
      if (std::find(std::begin(kFieldKinds), std::end(kFieldKinds), kind) == std::end(kFieldKinds) ||
          !Number(height, f.Height))
        return fail("a field line is \"field <object|text|memo|combo> <height> <caption>\"");
      parameter->HasField = true;
      f.Kind = kind;
      f.Caption = caption;
    } else if (keyword == "choices") {
      if (!parameter || parameter->Field.Kind != "combo") return fail("choices belong to a combo field");
      // A combo field line must come first, because Field.Kind stays empty until a field line sets
      // it. A later choices line replaces the earlier one.
      parameter->Field.Choices = Words(rest);
    } else {
      return fail("unknown line \"" + keyword + "\"");
    }
  }
  if (!finished()) return fail("the last action has fewer parameters than it says");
  // A text holding only comments and blank lines is refused.
  if (entries.empty()) return fail("no actions");
  return true;
}

// Produces the same lines Format would write for groups, actions, hints and parameters, but
// without the heading, blank lines, editor, field or choices lines. It is then split into separate
// lines for LineDiff.
std::vector<std::string> RegistrationLines(const std::vector<TEntry>& entries) {
  std::string text;
  for (const TEntry& e : entries) {
    if (e.Id == 0) {
      KeywordLine(text, "", "group", e.Name);
      continue;
    }
    text += "action " + std::to_string(e.Id) + " " + e.Name + " " + std::to_string(e.Count) + "\n";
    KeywordLine(text, "  ", "hint", e.Hint);
    for (size_t i = 0; i < e.Parameters.size(); ++i) ParameterLine(text, i, e.Parameters[i]);
  }
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string LineDiff(const std::vector<std::string>& was, const std::vector<std::string>& now) {
  // Longest common subsequence, then each line marked kept, left out or added.
  const size_t n = was.size(), m = now.size();
  // common[i][j] is the length of the longest common subsequence of was[i..] and now[j..], filled
  // from the ends backwards.
  std::vector<std::vector<uint16_t>> common(n + 1, std::vector<uint16_t>(m + 1, 0));
  for (size_t i = n; i-- > 0;)
    for (size_t j = m; j-- > 0;)
      common[i][j] = was[i] == now[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
  std::vector<std::pair<char, const std::string*>> marked;
  size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && was[i] == now[j]) {
      marked.push_back({' ', &was[i++]});
      ++j;
    } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
      marked.push_back({'-', &was[i++]});
    } else {
      marked.push_back({'+', &now[j++]});
    }
  }
  std::string out;
  size_t shownUpTo = 0;  // marked lines before this index are already shown
  // Shows each changed line with one unchanged line on each side. A skipped stretch becomes "...".
  for (size_t k = 0; k < marked.size(); ++k) {
    const bool changedNearby = (marked[k].first != ' ') || (k > 0 && marked[k - 1].first != ' ') ||
                               (k + 1 < marked.size() && marked[k + 1].first != ' ');
    if (!changedNearby) continue;
    if (k > shownUpTo) out += "...\n";
    out += std::string(1, marked[k].first) + " " + *marked[k].second + "\n";
    shownUpTo = k + 1;
  }
  // An empty result means the two lists are equal.
  if (out.empty()) return out;
  if (shownUpTo < marked.size()) out += "...\n";
  return out;
}

std::string CheckedInPath() { return TAMREL_ACTIONS_CATALOGUE; }

bool ReadCheckedInText(std::string& text, std::string& error) {
  // The tests run under Wine: the source tree's Unix path is turned into a Windows one.
  using TDosName = wchar_t*(CDECL*)(const char*);
  // wine_get_dos_file_name is looked up in Wine's kernel32. When the lookup fails the pointer is
  // null and the path is widened byte by byte, which suits only ASCII paths.
  const auto dosName = reinterpret_cast<TDosName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
  std::wstring path;
  if (wchar_t* name = dosName ? dosName(TAMREL_ACTIONS_CATALOGUE) : nullptr) {
    path = name;
    // The name Wine returns is released on the process heap.
    HeapFree(GetProcessHeap(), 0, name);
  } else {
    const std::string unixPath = TAMREL_ACTIONS_CATALOGUE;
    path.assign(unixPath.begin(), unixPath.end());
  }
  // The unique_ptr closes the file on every return path.
  const std::unique_ptr<FILE, int (*)(FILE*)> file(_wfopen(path.c_str(), L"rb"), &std::fclose);
  if (!file) {
    error = CheckedInPath() + " cannot be opened; write it with " + kRegenerate;
    return false;
  }
  text.clear();
  char buffer[4096];
  // The file is read in binary mode, and Parse removes any CR at line ends.
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) text.append(buffer, got);
  return true;
}

bool ReadCheckedIn(std::vector<TEntry>& entries, std::string& error) {
  std::string text;
  if (!ReadCheckedInText(text, error)) return false;
  if (Parse(text, entries, error)) return true;
  // Adds the file's path and the regeneration command to the line-numbered parse error.
  error = CheckedInPath() + ", " + error + "; write it again with " + kRegenerate;
  return false;
}

}  // namespace catalogue
