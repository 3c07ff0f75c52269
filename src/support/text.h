#pragma once
// Text crossing the host boundary is ANSI (CP_ACP) outside and UTF-16 inside.
#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

// All-ASCII text is copied unit by unit; any other goes through the code page.
std::wstring AnsiToWide(const char* text);  // null reads as empty
// AnsiToWide into `out`, whose memory is kept when it is large enough.
void AnsiToWideInto(const char* text, std::wstring& out);
std::string WideToAnsi(const std::wstring& text);  // unmappable -> the code page's default char
// WideToAnsi into `out`, whose memory is kept when it is large enough.
void WideToAnsiInto(std::wstring_view text, std::string& out);
// WideToAnsiInto for a JSON text: a character the code page cannot hold becomes its JSON
// escape \uXXXX (two for one outside the BMP, a lone surrogate its own) instead of the default
// character, so the text still reads as the same value. JSON has characters other than ASCII
// only inside its strings, where such an escape stands for the character itself.
void JsonToAnsiInto(std::wstring_view json, std::string& out);
std::string JsonToAnsi(std::wstring_view json);
// The same for a given code page.
std::string JsonToCodePage(std::wstring_view json, unsigned codePage);
// The same for a given code page (WideToAnsi uses the system's ANSI code page), always
// through the code-page table.
std::string WideToCodePageExact(const std::wstring& text, unsigned codePage);
std::wstring AnsiToWideSlow(const char* text);  // AnsiToWide, always through the code-page table
std::string WideToUtf8(const std::wstring& text);

// Characters with codes 0 to 32 removed at both ends.
std::wstring Trim(const std::wstring& text);
// The entries of a list written with commas, semicolons or blanks between them ("a, b; c d"), the
// empty ones left out: the form of the origin, setting and permission lists authors write.
std::vector<std::wstring> SplitListEntries(const std::wstring& text);
// a-z to A-Z; every other unit as it is.
inline wchar_t UpperAsciiChar(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c; }
std::wstring UpperAscii(const std::wstring& text);
bool SameTextAscii(const std::wstring& a, const std::wstring& b);  // compared in place
bool StartsWith(const std::wstring& text, const wchar_t* prefix);  // exactly, letter case too
// Equal for texts that SameTextAscii finds equal.
size_t FoldedAsciiHash(const std::wstring& text);

// The host platform's string-to-integer rule: leading blanks, a sign, decimal digits or
// hexadecimal digits after "$", "x" or "0x"; nothing else may follow.
bool TryStrToInt(const std::wstring& text, int32_t& value);
int32_t StrToIntDef(const std::wstring& text, int32_t fallback);

std::wstring HexUpper8(uint32_t value);  // "%.8X"
// The value's lowest `digits` hexadecimal digits, leading zeros kept, appended to out.
void AppendHexDigits(std::wstring& out, uint64_t value, int digits, bool upperCase);
std::wstring DecimalText(int64_t value);    // "%lld"
std::wstring UnsignedText(uint64_t value);  // "%llu"
std::wstring ReplaceAll(std::wstring text, const std::wstring& what, const std::wstring& with);
