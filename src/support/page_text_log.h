#pragma once
// Text a page controls (console output, titles, URLs) written into one log line.
#include <cstddef>
#include <string>
#include <string_view>

// At most this many characters of page text go into a log line.
constexpr size_t kPageTextLogLimit = 2000;

// CR and LF shown as \r and \n, so that the text cannot start a line the plug-in never wrote;
// text longer than kPageTextLogLimit is cut there and its full length noted after it. One pass
// over at most the kept characters, however long the text.
std::wstring PageTextForLog(std::wstring_view text);
