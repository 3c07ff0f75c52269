#pragma once
// JSON on the DevTools protocol with JavaScript's strings whole. A JavaScript string is UTF-16
// and may hold a lone surrogate; Chromium writes one as a \udXXX escape (or, in some places, as
// its three raw bytes), which a strict JSON reader refuses. Here such a unit is kept in the
// parsed text as its three WTF-8 bytes (ED A0..BF xx), which FromUtf8 turns back into the lone
// UTF-16 unit and the writer turns back into the escape.
#include <string>

#include "json_access.h"

namespace chromium {

// Parses protocol JSON: strictly first, then accepting lone surrogates (escaped or raw). A
// discarded value when the text is not JSON even so.
TJson ParseProtocolJson(const std::string& text);
// Compact JSON text; a lone surrogate is written as its \udXXX escape, bytes that are no
// UTF-8 as U+FFFD.
std::string ProtocolJsonText(const TJson& value);

}  // namespace chromium
