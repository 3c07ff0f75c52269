#pragma once
// The plug-in as the host holds it: loaded untouched and called through the host simulation
// (hostsim), with the host's callbacks routed to the runner. It keeps what the host keeps (the
// catalogue of actions) and no history of calls, so a long publication runs in constant memory.
#include <windows.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "catalogue.h"
#include "host_callbacks.h"
#include "plugin_host.h"

namespace runner {

struct HostSide {
  std::function<void(const std::string& path)> fileAdded;                              // UTF-8
  std::function<void(const std::string& name, const std::string& value)> variableSet;  // UTF-8
  std::function<void(const std::string& script)> runScript;                            // UTF-8
  std::function<HWND(const std::string& name)> rectangle;  // code 7; null when there is none
};

class PluginSession : private hostsim::THostCallbacks {
 public:
  // Throws std::runtime_error when the file cannot be loaded or lacks an entry point.
  PluginSession(const std::wstring& pluginPath, HostSide host);
  ~PluginSession() = default;
  PluginSession(const PluginSession&) = delete;
  PluginSession& operator=(const PluginSession&) = delete;

  // nbInitPlugIn, nbRegisterPlugIn, nbRegisterScriptProcessor, nbRegisterInterfaceAccess.
  void Start();
  int32_t Exec(int32_t id, const std::vector<std::string>& utf8Params);
  void EndRunMode();  // nbMessage 2

  const Catalogue& catalogue() const { return catalogue_; }
  const std::string& title() const { return title_; }
  const std::string& author() const { return author_; }
  HMODULE module() const { return plugin_.Module(); }

 private:
  void AddAction(int32_t id, const char* name, const char* hint, const uint8_t* types, int32_t highIndex,
                 int32_t count) override;
  void AddFile(const char* path, bool flag) override;
  void SetVariable(const char* name, const char* value) override;
  void RunScript(const char* script) override;
  bool InterfaceAccess(int32_t code, char** buffer) override;

  HostSide side_;
  Catalogue catalogue_;
  std::string title_, author_;
  hostsim::TPluginHost plugin_;  // last: its callbacks reach the members above
};

}  // namespace runner
