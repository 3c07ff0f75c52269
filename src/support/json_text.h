#pragma once
// Small JSON helpers for texts the plug-in builds or checks itself (no parser: nothing here
// keeps a value).
#include <string>
#include <string_view>

// text as a JSON string literal, quotes included: '"', '\' and the control characters escaped,
// every other unit as it is.
std::wstring JsonQuote(std::wstring_view text);
// True when text is exactly one JSON value (RFC 8259), white space around it allowed. Nesting
// deeper than 512 levels counts as not JSON.
bool IsJsonText(std::wstring_view text);
