#pragma once
// UTF-16 inside the COM objects, UTF-8 on the protocol. A lone surrogate (valid in a UTF-16
// string, as in JavaScript's) crosses as its three WTF-8 bytes (protocol_json.h).
#include <windows.h>

#include <string>

namespace chromium {

// UTF-8 of the text; a lone surrogate as its WTF-8 bytes.
std::string ToUtf8(const std::wstring& text);
// UTF-16 of UTF-8 or WTF-8 text; a byte that begins no sequence becomes U+FFFD.
std::wstring FromUtf8(const std::string& text);

}  // namespace chromium
