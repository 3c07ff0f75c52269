/*
 * Holds one loaded plug-in for the runner and acts as its host. Calls go out through TPluginHost,
 * and the plug-in's calls back land on the private overrides. Those convert the host's ANSI text
 * to UTF-8 and forward it to the matching THostSide function, doing nothing when that function is
 * empty. Start must run first: its registration call is what fills the catalogue through
 * AddAction. Exec converts parameters the other way, from UTF-8 to ANSI, and passes them as a
 * null-terminated pointer array.
 */
#include "plugin_session.h"
#include "host_strings.h"
#include "text.h"

namespace runner {
namespace {
std::string Utf8(const char* ansi) { return Utf8FromAnsi(ansi ? ansi : ""); }
}  // namespace

TPluginSession::TPluginSession(const std::wstring& pluginPath, THostSide host)
    : FSide(std::move(host)), FPlugin(pluginPath, *this) {}

void TPluginSession::Start() {
  // The plug-in hands back host strings: title and author are copied as UTF-8 before all three are
  // freed; description is freed unread.
  char *title = nullptr, *author = nullptr, *description = nullptr;
  FPlugin.Init(0, &title, &author, &description);
  FTitle = Utf8(title);
  FAuthor = Utf8(author);
  hostsim::FreeHostString(title);
  hostsim::FreeHostString(author);
  hostsim::FreeHostString(description);
  FPlugin.Register();
  FPlugin.RegisterScriptProcessor();
  FPlugin.RegisterInterfaceAccess();
}

int32_t TPluginSession::Exec(int32_t id, const std::vector<std::string>& utf8Params) {
  // All conversions finish before any pointer is taken, because growing `ansi` could move the
  // strings' characters; `ansi` keeps them alive until Exec returns.
  std::vector<std::string> ansi;
  for (const auto& p : utf8Params) ansi.push_back(AnsiFromUtf8(p));
  std::vector<const char*> pointers;
  for (const auto& p : ansi) pointers.push_back(p.c_str());
  pointers.push_back(nullptr);
  return FPlugin.Exec(id, pointers.data());
}

void TPluginSession::EndRunMode() { FPlugin.Message(2); }

void TPluginSession::AddAction(int32_t id, const char* name, const char*, const uint8_t* types, int32_t highIndex,
                               int32_t count) {
  std::vector<uint8_t> typeCodes;
  // highIndex is the last index, so 2 copies three codes; a null array or a negative index
  // registers none.
  if (types && highIndex >= 0) typeCodes.assign(types, types + highIndex + 1);
  FCatalogue.Add(id, Utf8(name), count, typeCodes);
}

void TPluginSession::AddFile(const char* path, bool) {
  if (FSide.FileAdded) FSide.FileAdded(Utf8(path));
}

void TPluginSession::SetVariable(const char* name, const char* value) {
  if (FSide.VariableSet) FSide.VariableSet(Utf8(name), Utf8(value));
}

void TPluginSession::RunScript(const char* script) {
  if (FSide.RunScript) FSide.RunScript(Utf8(script));
}

// Code 7: the window handle of a Rectangle, as decimal text; the host puts a buffer of its own
// in place of the one the plug-in handed over, which the plug-in then releases.
bool TPluginSession::InterfaceAccess(int32_t code, char** buffer) {
  // Only code 7 is served; any other code, a null buffer or no Rectangle lookup returns false and
  // leaves the buffer alone.
  if (code != 7 || !buffer || !FSide.Rectangle) return false;
  const HWND window = FSide.Rectangle(Utf8(*buffer));
  if (!window) return false;
  // The handle is written as signed decimal text, e.g. a handle of 0x10A becomes "266".
  hostsim::ReplaceHostString(buffer, std::to_string(static_cast<long long>(reinterpret_cast<intptr_t>(window))));
  return *buffer != nullptr;
}

}  // namespace runner
