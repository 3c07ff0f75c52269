#pragma once
// The token that marks the plug-in's own messages from a page (console lines, host calls):
// "__TAMREL_" and 32 hexadecimal digits of the system's random generator, then "__". Each
// browser host draws its own when it is made and puts it into the page scripts it registers.
#include <string>

// Raises when the system gives no random bytes.
std::wstring NewPageToken();
