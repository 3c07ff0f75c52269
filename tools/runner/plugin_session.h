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

struct THostSide {
  std::function<void(const std::string& path)> FileAdded;                              // UTF-8
  std::function<void(const std::string& name, const std::string& value)> VariableSet;  // UTF-8
  std::function<void(const std::string& script)> RunScript;                            // UTF-8
  std::function<HWND(const std::string& name)> Rectangle;  // code 7; null when there is none
};

class TPluginSession : private hostsim::THostCallbacks {
 public:
  // Throws std::runtime_error when the file cannot be loaded or lacks an entry point.
  TPluginSession(const std::wstring& pluginPath, THostSide host);
  ~TPluginSession() = default;
  TPluginSession(const TPluginSession&) = delete;
  TPluginSession& operator=(const TPluginSession&) = delete;

  // nbInitPlugIn, nbRegisterPlugIn, nbRegisterScriptProcessor, nbRegisterInterfaceAccess.
  void Start();
  int32_t Exec(int32_t id, const std::vector<std::string>& utf8Params);
  void EndRunMode();  // nbMessage 2

  const TCatalogue& Catalogue() const { return FCatalogue; }
  const std::string& Title() const { return FTitle; }
  const std::string& Author() const { return FAuthor; }
  HMODULE Module() const { return FPlugin.Module(); }

 private:
  void AddAction(int32_t id, const char* name, const char* hint, const uint8_t* types, int32_t highIndex,
                 int32_t count) override;
  void AddFile(const char* path, bool flag) override;
  void SetVariable(const char* name, const char* value) override;
  void RunScript(const char* script) override;
  bool InterfaceAccess(int32_t code, char** buffer) override;

  THostSide FSide;
  TCatalogue FCatalogue;
  std::string FTitle, FAuthor;
  hostsim::TPluginHost FPlugin;  // last: its callbacks reach the members above
};

}  // namespace runner
