/*
 * Parses one script line into a TParsedLine and writes an action back as script text. ParseLine
 * trims blanks at both ends, then picks the kind by the first character: a full stop gives a
 * comment, a colon a label, a letter an action. Anything else, or a malformed name or parameter,
 * gives an Error line with a message, and no partial result is kept. Parameters are split on
 * blanks, and quoted ones turn doubled quotes back into single ones. FormatLine quotes every
 * parameter, so for a valid name its output parses back to the same name and parameters.
 */
#include "script_line.h"

namespace runner {
namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '_'; }

TParsedLine Fail(const std::string& message) {
  TParsedLine line;
  line.Kind = TLineKind::Error;
  line.Error = message;
  return line;
}
}  // namespace

TParsedLine ParseLine(const std::string& text) {
  size_t i = 0, end = text.size();
  while (i < end && IsBlank(text[i])) ++i;
  while (end > i && IsBlank(text[end - 1])) --end;
  TParsedLine line;
  // An empty or all-blank line stays Blank, with no name and no parameters.
  if (i == end) return line;
  if (text[i] == '.') {
    line.Kind = TLineKind::Comment;
    return line;
  }
  if (text[i] == ':') {
    size_t j = i + 1;
    if (j == end || !IsNameStart(text[j])) return Fail("a label needs a name after the colon");
    while (j < end && IsNameChar(text[j])) ++j;
    // The line's end has already been trimmed, so ":Start " is a valid label but ":Start x" fails
    // here.
    if (j != end) return Fail("a label name may hold only letters, digits and underscores");
    line.Kind = TLineKind::Label;
    line.Name = text.substr(i + 1, end - i - 1);
    return line;
  }
  if (!IsNameStart(text[i])) return Fail("an action name must begin with a letter");
  size_t j = i;
  while (j < end && IsNameChar(text[j])) ++j;
  // Only a blank may end the name: "Go x" gives the name Go and one parameter, while "Go,x" is an
  // error.
  if (j < end && !IsBlank(text[j])) return Fail("an action name may hold only letters, digits and underscores");
  line.Kind = TLineKind::Action;
  line.Name = text.substr(i, j - i);
  i = j;
  while (i < end) {
    while (i < end && IsBlank(text[i])) ++i;
    if (i == end) break;
    std::string param;
    if (text[i] == '"') {
      ++i;
      bool closed = false;
      while (i < end) {
        if (text[i] == '"') {
          // Two double quotes in a row stand for one literal quote, so "a""b" gives the parameter
          // a"b.
          if (i + 1 < end && text[i + 1] == '"') {
            param += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        param += text[i++];
      }
      if (!closed) return Fail("parameter " + std::to_string(line.Params.size() + 1) + " has no closing double quote");
      // A closing quote must be followed by a blank or the end of the line, so "a"b is rejected
      // rather than read as two parameters.
      if (i < end && !IsBlank(text[i]))
        return Fail("parameter " + std::to_string(line.Params.size() + 1) +
                    " is followed by text after its closing double quote (a double quote inside a parameter is "
                    "written twice)");
    } else {
      while (i < end && !IsBlank(text[i])) {
        if (text[i] == '"')
          return Fail("parameter " + std::to_string(line.Params.size() + 1) +
                      " has a double quote inside a word; put the whole parameter in double quotes");
        param += text[i++];
      }
    }
    line.Params.push_back(param);
  }
  return line;
}

std::string FormatLine(const std::string& name, const std::vector<std::string>& params) {
  std::string out = name;
  for (const auto& p : params) {
    out += " \"";
    for (char c : p) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

}  // namespace runner
