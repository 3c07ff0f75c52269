/*
 * Writes transcript lines to stdout and formats values for them. Each line is written and flushed
 * at once. Lengths are counted in characters, not bytes, by skipping UTF-8 continuation bytes.
 * Both Show and ShowAround cut only in front of a lead byte, so a multibyte character is never
 * split.
 */
#include "transcript.h"
#include <cstdio>

namespace runner {
namespace {
constexpr size_t kShownCharacters = 240;
constexpr size_t kContextCharacters = 40;

bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }  // a UTF-8 continuation byte

size_t Characters(const std::string& value) {
  size_t n = 0;
  for (char c : value)
    if (!Continues(c)) ++n;
  return n;
}

void Write(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
}  // namespace

// Adds two spaces for each depth level that Enter and Leave keep: depth 3 gives six spaces.
void TTranscript::Line(const std::string& text) { Write(std::string(static_cast<size_t>(FDepth) * 2, ' ') + text); }

void TTranscript::Error(const std::string& text) { Write("error: " + text); }

std::string TTranscript::Show(const std::string& value) {
  std::string out = "\"";
  size_t shown = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(value[i]);
    // The check runs only on a lead byte, after 240 characters are out. A 241-character value
    // therefore shows 240 characters and then its total size in bytes.
    if (shown >= kShownCharacters && (c & 0xC0) != 0x80) {
      out += "\"... (" + std::to_string(value.size()) + " bytes)";
      return out;
    }
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += static_cast<char>(c);
    }
    // An escaped line break counts as one shown character, even though it writes two bytes.
    if ((c & 0xC0) != 0x80) ++shown;
  }
  return out + "\"";
}

}  // namespace runner

namespace runner {

// This matches Show's cut, which happens only when a 241st character begins.
bool TTranscript::ShownWhole(const std::string& value) { return Characters(value) <= kShownCharacters; }

std::string TTranscript::ShowAround(const std::string& value, size_t offset) {
  if (offset > value.size()) offset = value.size();
  size_t start = offset, end = offset;
  // Each turn steps back over one whole character, up to 40 of them, so start always lands on a
  // lead byte.
  for (size_t n = 0; start > 0 && n < kContextCharacters; ++n) {
    --start;
    while (start > 0 && Continues(value[start])) --start;
  }
  for (size_t n = 0; end < value.size() && n < kContextCharacters; ++n) {
    ++end;
    while (end < value.size() && Continues(value[end])) ++end;
  }
  // At most 80 characters around the offset, well below Show's limit of 240, so Show never
  // shortens this part. The "..." marks go outside the quotes only on the sides where text was
  // left out.
  return (start > 0 ? "..." : "") + Show(value.substr(start, end - start)) + (end < value.size() ? "..." : "");
}

}  // namespace runner
