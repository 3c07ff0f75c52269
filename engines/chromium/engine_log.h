#pragma once
// The engine's own log: `engine.log` in the user-data folder, beside the browser's output. It
// says what the engine could not hand to its client (a protocol message it cannot take).
#include <string>

namespace chromium {

// Appends one line, with the time and this process's id, to <folder>/engine.log (the folder
// as a Unix path); any thread may call it.
void WriteEngineLog(const std::string& unixUserDataDir, const std::string& line);

}  // namespace chromium
