#include "tool_host.h"
#include <cstring>
#include "host_strings.h"

namespace toolhost {

TToolHost::TToolHost(const std::wstring& pluginPath) : FPlugin(pluginPath, *this) {}

void TToolHost::Start() {
  FPlugin.Register();
  FPlugin.RegisterScriptProcessor();
  FPlugin.RegisterInterfaceAccess();
}

int32_t TToolHost::Exec(int32_t id, const std::vector<std::string>& params) {
  std::vector<const char*> pointers;
  for (const auto& p : params) pointers.push_back(p.c_str());
  pointers.push_back(nullptr);
  return FPlugin.Exec(id, pointers.data());
}

int32_t TToolHost::ExecW(int32_t id, const std::vector<std::wstring>& params) {
  std::vector<std::string> ansi;
  for (const auto& p : params) {
    const int n = WideCharToMultiByte(CP_ACP, 0, p.data(), static_cast<int>(p.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_ACP, 0, p.data(), static_cast<int>(p.size()), &text[0], n, nullptr, nullptr);
    ansi.push_back(text);
  }
  return Exec(id, ansi);
}

void TToolHost::SetVariable(const char* name, const char* value) {
  std::string& kept = Variables[name ? name : ""];
  kept.assign(value ? value : "");  // one copy into the variable's own memory
  if (OnSet) OnSet(name ? name : "", kept);
}

// The host writes the handle as decimal text into the buffer it was given when it fits, else
// puts a buffer of its own in its place.
bool TToolHost::InterfaceAccess(int32_t code, char** buffer) {
  if (code != 7 || !buffer) return false;
  const auto it = Rectangles.find(*buffer ? *buffer : "");
  if (it == Rectangles.end()) return false;
  const std::string handle = std::to_string(static_cast<long long>(reinterpret_cast<intptr_t>(it->second)));
  if (*buffer && GlobalSize(*buffer) > handle.size()) {
    std::memcpy(*buffer, handle.c_str(), handle.size() + 1);
    return true;
  }
  hostsim::ReplaceHostString(buffer, handle);
  return *buffer != nullptr;
}

}  // namespace toolhost
