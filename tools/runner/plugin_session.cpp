#include "plugin_session.h"
#include "host_strings.h"
#include "text.h"

namespace runner {
namespace {
std::string Utf8(const char* ansi) { return Utf8FromAnsi(ansi ? ansi : ""); }
}  // namespace

PluginSession::PluginSession(const std::wstring& pluginPath, HostSide host)
    : side_(std::move(host)), plugin_(pluginPath, *this) {}

void PluginSession::Start() {
  char *title = nullptr, *author = nullptr, *description = nullptr;
  plugin_.Init(0, &title, &author, &description);
  title_ = Utf8(title);
  author_ = Utf8(author);
  hostsim::FreeHostString(title);
  hostsim::FreeHostString(author);
  hostsim::FreeHostString(description);
  plugin_.Register();
  plugin_.RegisterScriptProcessor();
  plugin_.RegisterInterfaceAccess();
}

int32_t PluginSession::Exec(int32_t id, const std::vector<std::string>& utf8Params) {
  std::vector<std::string> ansi;
  for (const auto& p : utf8Params) ansi.push_back(AnsiFromUtf8(p));
  std::vector<const char*> pointers;
  for (const auto& p : ansi) pointers.push_back(p.c_str());
  pointers.push_back(nullptr);
  return plugin_.Exec(id, pointers.data());
}

void PluginSession::EndRunMode() { plugin_.Message(2); }

void PluginSession::AddAction(int32_t id, const char* name, const char*, const uint8_t* types, int32_t highIndex,
                              int32_t count) {
  std::vector<uint8_t> typeCodes;
  if (types && highIndex >= 0) typeCodes.assign(types, types + highIndex + 1);
  catalogue_.Add(id, Utf8(name), count, typeCodes);
}

void PluginSession::AddFile(const char* path, bool) {
  if (side_.fileAdded) side_.fileAdded(Utf8(path));
}

void PluginSession::SetVariable(const char* name, const char* value) {
  if (side_.variableSet) side_.variableSet(Utf8(name), Utf8(value));
}

void PluginSession::RunScript(const char* script) {
  if (side_.runScript) side_.runScript(Utf8(script));
}

// Code 7: the window handle of a Rectangle, as decimal text; the host puts a buffer of its own
// in place of the one the plug-in handed over, which the plug-in then releases.
bool PluginSession::InterfaceAccess(int32_t code, char** buffer) {
  if (code != 7 || !buffer || !side_.rectangle) return false;
  const HWND window = side_.rectangle(Utf8(*buffer));
  if (!window) return false;
  hostsim::ReplaceHostString(buffer, std::to_string(static_cast<long long>(reinterpret_cast<intptr_t>(window))));
  return *buffer != nullptr;
}

}  // namespace runner
