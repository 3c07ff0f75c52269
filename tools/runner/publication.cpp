/*
 * Turns a publication's text into a TPublication by splitting it into lines, classifying each with
 * ParseLine, and tracking the current label. Before the first label, action lines go to
 * ParseHeader as Window or Rectangle lines; after it, they become steps of that label's script.
 * Labels and Rectangle names are compared in ASCII upper case. The first bad line stops parsing
 * with a message carrying its 1-based number. ParseScriptText reuses the same splitting for script
 * text handed over at run time, where labels are refused.
 */
#include "publication.h"
#include <cerrno>
#include <cstdlib>
#include "script_line.h"

namespace runner {
namespace {
// Splits on CR, LF or a CRLF pair, counting CRLF once so line numbers match an editor's:
// "a\r\nb\n" gives {"a","b"}, while "a\n\nb" keeps the empty middle line; a last line without a
// terminator is kept only if it is not empty.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string current;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(current);
      current.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current += c;
    }
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

std::string At(int line, const std::string& message) { return "line " + std::to_string(line) + ": " + message; }

// Accepts only digits with an optional leading minus, so "+5", " 5" and "5x" fail; the range of
// plus or minus 100000 also keeps the long inside int, so "-250" gives -250 and "100001" fails.
bool ReadInt(const std::string& text, int& value) {
  if (text.empty()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] >= '0' && text[i] <= '9') && !(i == 0 && text[i] == '-')) return false;
  errno = 0;
  const long v = std::strtol(text.c_str(), nullptr, 10);
  if (errno != 0 || v < -100000 || v > 100000) return false;
  value = static_cast<int>(v);
  return true;
}

// Window may appear more than once, and the last one wins. Rectangle names need a non-blank
// character and must be unique ignoring letter case, so "dash" after "Dash" is refused. Left and
// Top may be negative, but Width and Height must be above 0.
bool ParseHeader(const TParsedLine& line, int number, TPublication& pub, std::string& error) {
  const std::string word = UpperAscii(line.Name);
  if (word == "WINDOW") {
    if (line.Params.size() != 3) {
      error = At(number, "Window takes 3 parameters: title, width, height");
      return false;
    }
    int w = 0, h = 0;
    if (!ReadInt(line.Params[1], w) || !ReadInt(line.Params[2], h) || w <= 0 || h <= 0) {
      error = At(number, "Window width and height must be whole numbers above 0");
      return false;
    }
    pub.Title = line.Params[0];
    pub.Width = w;
    pub.Height = h;
    return true;
  }
  if (word == "RECTANGLE") {
    if (line.Params.size() != 5) {
      error = At(number, "Rectangle takes 5 parameters: name, left, top, width, height");
      return false;
    }
    TRectangleSpec r;
    r.Name = line.Params[0];
    if (r.Name.find_first_not_of(" \t") == std::string::npos) {
      error = At(number, "a Rectangle needs a name");
      return false;
    }
    if (!ReadInt(line.Params[1], r.Left) || !ReadInt(line.Params[2], r.Top) || !ReadInt(line.Params[3], r.Width) ||
        !ReadInt(line.Params[4], r.Height) || r.Width <= 0 || r.Height <= 0) {
      error = At(number, "Rectangle position and size must be whole numbers, width and height above 0");
      return false;
    }
    if (FindRectangle(pub, r.Name)) {
      error = At(number, "Rectangle \"" + r.Name + "\" is defined twice");
      return false;
    }
    pub.Rectangles.push_back(r);
    return true;
  }
  error = At(number, "only Window and Rectangle lines may come before the first label (\"" + line.Name +
                         "\" is an action: put it below :Startup)");
  return false;
}
}  // namespace

// Only a-z change; bytes of multi-byte UTF-8 characters stay as they are, so non-ASCII letters
// match only when written the same.
std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Linear search in definition order; the pointer refers into publication.Rectangles and is valid
// only while that vector is not grown.
const TRectangleSpec* FindRectangle(const TPublication& publication, const std::string& name) {
  for (const auto& r : publication.Rectangles)
    if (UpperAscii(r.Name) == UpperAscii(name)) return &r;
  return nullptr;
}

bool ParsePublication(const std::string& input, TPublication& pub, std::string& error) {
  std::string text = input;
  // A leading UTF-8 byte order mark is dropped so the first line parses as written.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  // pub is reset first, so after a failure it holds only what was parsed before the bad line.
  pub = TPublication();
  const auto lines = SplitLines(text);
  std::string label;  // empty while in the header
  for (size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const TParsedLine line = ParseLine(lines[i]);
    switch (line.Kind) {
      case TLineKind::Blank:
      case TLineKind::Comment: break;
      case TLineKind::Error: error = At(number, "syntax error: " + line.Error); return false;
      case TLineKind::Label:
        label = UpperAscii(line.Name);
        if (pub.Scripts.count(label)) {
          error = At(number, "the label :" + line.Name + " is used twice");
          return false;
        }
        // operator[] creates an empty script, so a label with no steps still exists for the
        // STARTUP check and for GoSub.
        pub.Scripts[label];
        break;
      case TLineKind::Action:
        if (label.empty()) {
          if (!ParseHeader(line, number, pub, error)) return false;
        } else {
          pub.Scripts[label].push_back(TScriptStep{number, line.Name, line.Params});
        }
        break;
    }
  }
  // Labels are stored upper case, so :startup or :STARTUP both satisfy this.
  if (!pub.Scripts.count("STARTUP")) {
    error = "the publication has no :Startup label, so there is nothing to run";
    return false;
  }
  return true;
}

// Blank and comment lines are skipped but still counted, so each step's Line points into the
// handed text.
bool ParseScriptText(const std::string& text, std::vector<TScriptStep>& steps, std::string& error) {
  steps.clear();
  const auto lines = SplitLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const TParsedLine line = ParseLine(lines[i]);
    if (line.Kind == TLineKind::Error) {
      error = At(number, "syntax error: " + line.Error);
      return false;
    }
    if (line.Kind == TLineKind::Label) {
      error = At(number, "a label cannot stand in an action script handed over at run time");
      return false;
    }
    if (line.Kind == TLineKind::Action) steps.push_back(TScriptStep{number, line.Name, line.Params});
  }
  return true;
}

}  // namespace runner
