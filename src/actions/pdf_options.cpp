/*
 * Turns the "name=value, name=value" text into TPdfSettings. ParsePdfOptions splits the text at
 * commas and separates each name from its value at the first "=". It then sends the value to the
 * reader for that name. ReadSwitch, ReadNumber, ReadPaper and ReadMargins write straight into
 * settings, so options before a failing one stay applied and a repeated name ends with its last
 * value. Paper and margin sizes are read in millimetres and stored divided by 25.4, that is in
 * inches. The first failure stops the parse with its message in error.
 */
#include "actions/pdf_options.h"
#include <vector>
#include "support/text.h"

// Lists the six names ParsePdfOptions tests; only the unknown-name message shows this text.
const wchar_t kPdfOptionNames[] = L"landscape, background, scale, paper, margins, headers";

namespace {
constexpr double kMillimetresPerInch = 25.4;

struct TPaper {
  const wchar_t* Name;
  double Width, Height;  // millimetres, portrait
};
// Names are compared without regard to ASCII letter case, so "a4" picks A4 at 210 x 297 mm, which
// ReadPaper stores as about 8.27 x 11.69 inches.
constexpr TPaper kPapers[] = {
    {L"A3", 297, 420}, {L"A4", 210, 297}, {L"A5", 148, 210}, {L"Letter", 215.9, 279.4}, {L"Legal", 215.9, 355.6},
};

// The pieces of text between separators, trimmed; empty pieces dropped.
std::vector<std::wstring> Split(const std::wstring& text, const wchar_t* separators) {
  std::vector<std::wstring> pieces;
  size_t start = 0;
  // The bound is <= so a text ending in a separator still reads its empty last piece, which is
  // then dropped; "a, ,b" gives "a" and "b", and an empty text gives no pieces.
  while (start <= text.size()) {
    const size_t end = text.find_first_of(separators, start);
    const std::wstring piece = Trim(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
    if (!piece.empty()) pieces.push_back(piece);
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  return pieces;
}

// A decimal number of digits with at most one point ("12", "12.5", ".5"); false for anything
// else. Read here: the run-time's general reader would add 40 KB to the plug-in.
bool ReadNumber(const std::wstring& text, double& value) {
  // Digits accumulate into whole, and scale gains a factor of ten for each digit after the point:
  // "12.5" gives 125 / 10 = 12.5. A second point, a sign or a blank fails, so no size, margin or
  // scale can be negative.
  double whole = 0, scale = 1;
  bool point = false, digits = false;
  for (wchar_t c : text) {
    if (c == L'.' && !point) {
      point = true;
    } else if (c >= L'0' && c <= L'9') {
      digits = true;
      whole = whole * 10 + (c - L'0');
      if (point) scale *= 10;
    } else {
      return false;
    }
  }
  if (!digits || text.size() > 12) return false;  // longer texts are no sizes of a page
  value = whole / scale;
  return true;
}

bool ReadSwitch(const std::wstring& name, const std::wstring& value, bool& on, std::wstring& error) {
  // The empty word is a yes, so a bare name such as "landscape" turns the switch on.
  static const wchar_t* const kYes[] = {L"", L"yes", L"true", L"on", L"1"};
  static const wchar_t* const kNo[] = {L"no", L"false", L"off", L"0"};
  for (const wchar_t* word : kYes)
    if (SameTextAscii(value, word)) return on = true;
  for (const wchar_t* word : kNo)
    if (SameTextAscii(value, word)) return !(on = false);
  error = L"PDF option " + name + L" takes yes or no, not \"" + value + L"\".";
  return false;
}

bool ReadPaper(const std::wstring& value, TPdfSettings& settings, std::wstring& error) {
  double width = 0, height = 0;
  bool found = false;
  for (const TPaper& paper : kPapers) {
    if (SameTextAscii(value, paper.Name)) {
      width = paper.Width;
      height = paper.Height;
      found = true;
    }
  }
  if (!found) {
    const std::vector<std::wstring> sides = Split(value, L"xX");
    // Otherwise a custom size such as "210 x 297": Split trims the blanks around the x, and both
    // sides must be numbers above zero.
    found = sides.size() == 2 && ReadNumber(sides[0], width) && ReadNumber(sides[1], height) && width > 0 && height > 0;
  }
  if (!found) {
    error = L"Unknown paper \"" + value + L"\": use A3, A4, A5, Letter, Legal or width x height in millimetres.";
    return false;
  }
  settings.HasPaper = true;
  settings.PageWidth = width / kMillimetresPerInch;
  settings.PageHeight = height / kMillimetresPerInch;
  return true;
}

bool ReadMargins(const std::wstring& value, TPdfSettings& settings, std::wstring& error) {
  const std::vector<std::wstring> parts = Split(value, L" \t");
  double sides[4] = {};
  bool valid = parts.size() == 1 || parts.size() == 4;
  for (size_t i = 0; valid && i < parts.size(); ++i) valid = ReadNumber(parts[i], sides[i]);
  if (!valid) {
    error =
        L"PDF option margins takes one number or four (top right bottom left) in millimetres, not \"" + value + L"\".";
    return false;
  }
  // One value, say "10", sets all four sides to 10 / 25.4, about 0.394 inch; two or three values
  // were refused above.
  if (parts.size() == 1) sides[1] = sides[2] = sides[3] = sides[0];
  settings.HasMargins = true;
  settings.MarginTop = sides[0] / kMillimetresPerInch;
  settings.MarginRight = sides[1] / kMillimetresPerInch;
  settings.MarginBottom = sides[2] / kMillimetresPerInch;
  settings.MarginLeft = sides[3] / kMillimetresPerInch;
  return true;
}
}  // namespace

bool ParsePdfOptions(const std::wstring& options, TPdfSettings& settings, std::wstring& error) {
  for (const std::wstring& option : Split(options, L",")) {
    const size_t equals = option.find(L'=');
    const std::wstring name = Trim(option.substr(0, equals));
    // Without "=", the whole option is the name and the value is empty, which the switches read as
    // yes and the number readers refuse.
    const std::wstring value = equals == std::wstring::npos ? std::wstring() : Trim(option.substr(equals + 1));
    bool ok = true;
    if (SameTextAscii(name, L"landscape")) {
      ok = ReadSwitch(name, value, settings.Landscape, error);
    } else if (SameTextAscii(name, L"background")) {
      ok = ReadSwitch(name, value, settings.Backgrounds, error);
    } else if (SameTextAscii(name, L"headers")) {
      ok = ReadSwitch(name, value, settings.HeaderAndFooter, error);
    } else if (SameTextAscii(name, L"scale")) {
      ok = ReadNumber(value, settings.Scale) && settings.Scale >= 0.1 && settings.Scale <= 2.0;
      if (!ok) error = L"PDF option scale takes a number from 0.1 to 2, not \"" + value + L"\".";
    } else if (SameTextAscii(name, L"paper")) {
      ok = ReadPaper(value, settings, error);
    } else if (SameTextAscii(name, L"margins")) {
      ok = ReadMargins(value, settings, error);
    } else {
      error = L"Unknown PDF option \"" + name + L"\". Known options: " + kPdfOptionNames + L".";
      ok = false;
    }
    if (!ok) return false;
  }
  return true;
}
