#include "protocol_json.h"

#include <cstdint>

namespace chromium {
namespace {

// ReadValue gets depth 0 for the top value and one more for each enclosing object or array. A
// value inside more than 512 containers fails the whole document instead of recursing further.
constexpr int kMostDepth = 512;  // deeper than any protocol message; bounds the recursion

// Picks 1 to 4 bytes by the size of the value. For example, 0x1F600 gives F0 9F 98 80 and the lone
// unit D800 gives ED A0 80.
void AppendUtf8(std::string& out, uint32_t code) {
  // Surrogates (D800-DFFF) come out as their three WTF-8 bytes, like any other BMP unit.
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The code point (or lone surrogate) of the UTF-8 / WTF-8 sequence at `at`, and its length;
// length 0 for a byte that begins no sequence.
uint32_t DecodeSequence(const std::string& text, size_t at, size_t* length) {
  // Reads past the end give 0, which no continuation test accepts. A sequence cut off by the end
  // of the text therefore gets length 0 instead of reading out of bounds.
  const auto byte = [&](size_t i) -> uint32_t {
    return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0;
  };
  const auto follows = [&](size_t i) { return (byte(i) & 0xC0) == 0x80; };
  const uint32_t lead = byte(0);
  *length = 0;
  // Leads C0 and C1 are excluded because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF && follows(1)) {
    *length = 2;
    return ((lead & 0x1F) << 6) | (byte(1) & 0x3F);
  }
  if (lead >= 0xE0 && lead <= 0xEF && follows(1) && follows(2)) {
    const uint32_t code = ((lead & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    // An overlong three-byte form (below 0x800) is refused. ED A0..BF leads are accepted, so WTF-8
    // surrogates decode to D800..DFFF.
    if (code < 0x800) return 0;
    *length = 3;
    return code;
  }
  if (lead >= 0xF0 && lead <= 0xF4 && follows(1) && follows(2) && follows(3)) {
    const uint32_t code = ((lead & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
    // Four-byte values must lie in 0x10000..0x10FFFF. F4 90 and above pass the lead test but are
    // refused here.
    if (code < 0x10000 || code > 0x10FFFF) return 0;
    *length = 4;
    return code;
  }
  return 0;
}

bool IsHigh(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A reader that takes what JSON.parse takes: strings are sequences of UTF-16 units.
class TLenientReader {
 public:
  // Holds a reference, so the text must outlive the reader. FAt is the cursor that every method
  // advances.
  explicit TLenientReader(const std::string& text) : FText(text) {}

  // Succeeds only when one value is read and nothing but blanks follows it, so "1 2" fails.
  bool ReadDocument(TJson& out) {
    if (!ReadValue(out, 0)) return false;
    SkipBlanks();
    return FAt == FText.size();
  }

 private:
  void SkipBlanks() {
    while (FAt < FText.size() && (FText[FAt] == ' ' || FText[FAt] == '\t' || FText[FAt] == '\n' || FText[FAt] == '\r'))
      ++FAt;
  }
  // Needs the whole word at the cursor but does not look at the next character. In "truex", the
  // caller fails on the "x" where a comma, a closer or the end should be.
  bool Literal(const char* word, TJson value, TJson& out) {
    const std::string expected(word);
    if (FText.compare(FAt, expected.size(), expected) != 0) return false;
    FAt += expected.size();
    out = std::move(value);
    return true;
  }

  // Dispatches on the first non-blank character. Anything unrecognised is tried as a number, which
  // fails unless it begins with a number character.
  bool ReadValue(TJson& out, int depth) {
    if (depth > kMostDepth) return false;
    SkipBlanks();
    if (FAt >= FText.size()) return false;
    switch (FText[FAt]) {
      case '{': return ReadObject(out, depth);
      case '[': return ReadArray(out, depth);
      case '"': {
        std::string text;
        if (!ReadString(text)) return false;
        out = std::move(text);
        return true;
      }
      case 't': return Literal("true", true, out);
      case 'f': return Literal("false", false, out);
      case 'n': return Literal("null", nullptr, out);
      default: return ReadNumber(out);
    }
  }

  // A repeated key overwrites the earlier value, so the last one wins. After a comma the loop
  // demands a quoted key, so a trailing comma before '}' fails.
  bool ReadObject(TJson& out, int depth) {
    ++FAt;
    out = TJson::object();
    SkipBlanks();
    if (FAt < FText.size() && FText[FAt] == '}') return ++FAt, true;
    for (;;) {
      SkipBlanks();
      std::string key;
      if (FAt >= FText.size() || FText[FAt] != '"' || !ReadString(key)) return false;
      SkipBlanks();
      if (FAt >= FText.size() || FText[FAt++] != ':') return false;
      TJson value;
      if (!ReadValue(value, depth + 1)) return false;
      out[key] = std::move(value);
      SkipBlanks();
      if (FAt >= FText.size()) return false;
      const char next = FText[FAt++];
      if (next == '}') return true;
      if (next != ',') return false;
    }
  }

  // A trailing comma fails here too, because the next ReadValue meets the closing bracket and
  // treats it as a number.
  bool ReadArray(TJson& out, int depth) {
    ++FAt;
    out = TJson::array();
    SkipBlanks();
    if (FAt < FText.size() && FText[FAt] == ']') return ++FAt, true;
    for (;;) {
      TJson value;
      if (!ReadValue(value, depth + 1)) return false;
      out.push_back(std::move(value));
      SkipBlanks();
      if (FAt >= FText.size()) return false;
      const char next = FText[FAt++];
      if (next == ']') return true;
      if (next != ',') return false;
    }
  }

  // Takes the longest run of characters that can occur in a number and lets the library parse just
  // that run. A run such as "1-2" comes back discarded, so the read fails.
  bool ReadNumber(TJson& out) {
    const size_t start = FAt;
    while (FAt < FText.size() && (std::string("+-.eE0123456789").find(FText[FAt]) != std::string::npos)) ++FAt;
    if (FAt == start) return false;
    out = TJson::parse(FText.substr(start, FAt - start), nullptr, false);
    return !out.is_discarded() && out.is_number();
  }

  bool ReadHexUnit(uint32_t& unit) {
    if (FAt + 4 > FText.size()) return false;
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = FText[FAt++];
      unit <<= 4;
      if (c >= '0' && c <= '9') {
        unit |= static_cast<uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        unit |= static_cast<uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        unit |= static_cast<uint32_t>(c - 'A' + 10);
      } else {
        return false;
      }
    }
    return true;
  }

  // One UTF-16 unit of the string (an escape or a raw sequence); a code point for a raw
  // four-byte sequence. False at the closing quote or on an error (FBroken).
  bool NextUnit(uint32_t& unit) {
    if (FAt >= FText.size()) return FBroken = true, false;
    const unsigned char c = static_cast<unsigned char>(FText[FAt]);
    if (c == '"') return false;
    // JSON strings may not hold raw control characters, so one here breaks the string.
    if (c < 0x20) return FBroken = true, false;
    if (c == '\\') {
      if (++FAt >= FText.size()) return FBroken = true, false;
      const char e = FText[FAt++];
      static const std::string kSimple = "\"\\/bfnrt", kMeans = "\"\\/\b\f\n\r\t";
      const size_t simple = kSimple.find(e);
      // kMeans holds, at the same index as kSimple, the character each short escape stands for.
      // For example, 'n' at index 5 maps to '\n'.
      if (simple != std::string::npos) return unit = static_cast<unsigned char>(kMeans[simple]), true;
      if (e == 'u' && ReadHexUnit(unit)) return true;
      return FBroken = true, false;
    }
    if (c < 0x80) return ++FAt, unit = c, true;
    size_t length = 0;
    // Bytes from 0x80 up go through DecodeSequence. A WTF-8 surrogate comes back as its bare unit,
    // so ReadString can pair it like an escaped one.
    unit = DecodeSequence(FText, FAt, &length);
    if (length == 0) {
      unit = 0xFFFD;  // a byte that is no UTF-8 at all
      length = 1;
    }
    FAt += length;
    return true;
  }

  bool ReadString(std::string& out) {
    // The caller leaves the cursor on the opening quote.
    ++FAt;  // the opening quote
    // Reset for each string, because NextUnit only ever sets it.
    FBroken = false;
    uint32_t unit = 0;
    bool pending = false;  // `unit` was read ahead
    for (;;) {
      if (!pending && !NextUnit(unit)) break;
      pending = false;
      if (IsHigh(unit)) {
        uint32_t next = 0;
        if (NextUnit(next)) {
          if (IsLow(next)) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
            continue;
          }
          AppendUtf8(out, unit);  // lone: kept as its WTF-8 bytes
          unit = next;
          pending = true;
          continue;
        }
        // The string ended, or broke, right after a high unit, which is kept alone.
        AppendUtf8(out, unit);
        break;
      }
      AppendUtf8(out, unit);
    }
    // NextUnit returns false both at the closing quote and on an error. FBroken tells the two
    // cases apart.
    if (FBroken) return false;
    ++FAt;  // the closing quote
    return true;
  }

  const std::string& FText;
  size_t FAt = 0;
  bool FBroken = false;
};

void WriteString(std::string& out, const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  const auto escapeUnit = [&](uint32_t unit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
  };
  out += '"';
  size_t plain = 0;  // start of the bytes copied as they are
  // plain marks where the run not yet copied begins.
  const auto flush = [&](size_t upTo) { out.append(text, plain, upTo - plain); };
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
      ++i;
      continue;
    }
    if (c >= 0x80) {
      size_t length = 0;
      const uint32_t code = DecodeSequence(text, i, &length);
      if (length != 0 && !(code >= 0xD800 && code <= 0xDFFF)) {
        i += length;
        continue;
      }
      flush(i);
      escapeUnit(length != 0 ? code : 0xFFFD);
      i += length != 0 ? length : 1;
      plain = i;
      continue;
    }
    flush(i);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default: escapeUnit(c);
    }
    plain = ++i;
  }
  flush(text.size());
  out += '"';
}

// Strings and object keys go through WriteString. Every other value uses the library's compact
// dump.
void WriteValue(std::string& out, const TJson& value) {
  if (value.is_string()) {
    WriteString(out, value.get_ref<const std::string&>());
  } else if (value.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!first) out += ',';
      first = false;
      WriteString(out, it.key());
      out += ':';
      WriteValue(out, it.value());
    }
    out += '}';
  } else if (value.is_array()) {
    out += '[';
    bool first = true;
    for (const TJson& item : value) {
      if (!first) out += ',';
      first = false;
      WriteValue(out, item);
    }
    out += ']';
  } else {
    out += value.dump();  // numbers, booleans, null
  }
}

}  // namespace

// Ordinary messages take the strict library path. The lenient reader runs only when that fails,
// and its failure also yields a discarded value.
TJson ParseProtocolJson(const std::string& text) {
  TJson strict = TJson::parse(text, nullptr, false);
  if (!strict.is_discarded()) return strict;
  TJson lenient;
  if (TLenientReader(text).ReadDocument(lenient)) return lenient;
  return TJson(TJson::value_t::discarded);
}

std::string ProtocolJsonText(const TJson& value) {
  std::string out;
  WriteValue(out, value);
  return out;
}

}  // namespace chromium
