/*
 * Records each callback the plug-in makes as a short text in Calls and answers it from public
 * flags. When a callback's flag is off, it returns false without recording anything. Interface
 * access with code 7 replaces the caller's buffer with the Rectangle's answer text.
 */
#include "fake_host.h"
#include <cstring>
#include "support/text.h"

namespace testhost {

bool TFakeHost::SetVariable(const std::wstring& name, std::wstring_view value) {
  if (!SetVariables) return false;
  std::string ansi;
  WideToAnsiInto(value, ansi);
  Calls.push_back("set " + WideToAnsi(name) + "=" + ansi);
  return true;
}

bool TFakeHost::RunScript(const std::wstring& script) {
  if (!RunScripts) return false;
  Calls.push_back("run " + WideToAnsi(script));
  return true;
}

bool TFakeHost::AddFile(const std::wstring& path) {
  if (!AddFiles) return false;
  Calls.push_back("file " + WideToAnsi(path));
  return true;
}

bool TFakeHost::InterfaceAccess(int32_t code, char*& buffer) {
  if (!GivesInterfaceAccess) return false;
  // A null buffer is recorded as an empty name.
  const std::string asked = buffer ? buffer : "";
  Calls.push_back("access " + std::to_string(code) + " " + asked);
  const auto found = Rectangles.find(asked);
  // The request is recorded even when it is refused for another code or an unlisted name.
  if (code != 7 || found == Rectangles.end()) return false;
  // As the host does: the plug-in's buffer released, a new one of the host's in its place.
  GlobalFree(buffer);
  // From here on, the caller owns a GlobalAlloc buffer holding the answer and its terminator.
  buffer = static_cast<char*>(GlobalAlloc(GMEM_FIXED, found->second.size() + 1));
  std::memcpy(buffer, found->second.c_str(), found->second.size() + 1);
  return true;
}

}  // namespace testhost
