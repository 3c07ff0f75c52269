/*
 * Cuts page text to kPageTextLogLimit units and escapes CR and LF. When anything was cut, it
 * appends the full length.
 */
#include "support/page_text_log.h"
#include "support/text.h"

std::wstring PageTextForLog(std::wstring_view text) {
  size_t kept = text.size();
  if (kept > kPageTextLogLimit) {
    kept = kPageTextLogLimit;
    // A pair of surrogates is kept whole or not at all.
    if (text[kept - 1] >= 0xD800 && text[kept - 1] <= 0xDBFF) --kept;
  }
  std::wstring out;
  out.reserve(kept + kept / 8 + 48);
  for (size_t i = 0; i < kept; ++i) {
    const wchar_t c = text[i];
    if (c == L'\r')
      out += L"\\r";
    else if (c == L'\n')
      out += L"\\n";
    else
      out += c;
  }
  // For example, 2500 units end with " ... (2500 characters, cut at 2000)".
  if (kept < text.size())
    out += L" ... (" + UnsignedText(text.size()) + L" characters, cut at " + UnsignedText(kPageTextLogLimit) + L")";
  return out;
}
