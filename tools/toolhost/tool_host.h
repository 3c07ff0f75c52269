#pragma once
// The host of the tools a user runs (the benchmarks, the editor picture tool): the host
// simulation (hostsim) and what VisualNEO keeps, each variable's last value and the
// Rectangles' windows, and nothing that watches the plug-in: its import table stays as the
// loader wrote it and no call is recorded.
#include <windows.h>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "host_callbacks.h"
#include "plugin_host.h"

namespace toolhost {

class TToolHost : private hostsim::THostCallbacks {
 public:
  // Throws std::runtime_error when the plug-in cannot be loaded.
  explicit TToolHost(const std::wstring& pluginPath);
  TToolHost(const TToolHost&) = delete;
  TToolHost& operator=(const TToolHost&) = delete;

  HMODULE Module() const { return FPlugin.Module(); }
  void Start();  // the callbacks, the script processor and the interface access
  void Register() { FPlugin.Register(); }
  void Message(int32_t code) { FPlugin.Message(code); }
  int32_t Exec(int32_t id, const std::vector<std::string>& params);    // ANSI texts
  int32_t ExecW(int32_t id, const std::vector<std::wstring>& params);  // converted to CP_ACP
  bool Edit(int32_t id, char** params, int32_t highIndex) { return FPlugin.Edit(id, params, highIndex); }
  int UnbalancedCalls() const { return FPlugin.UnbalancedCalls(); }

  std::map<std::string, std::string> Variables;  // last value per variable name
  bool HasVar(const std::string& name) const { return Variables.count(name) != 0; }
  // Interface code 7: Rectangle name (exact) to window handle.
  std::map<std::string, HWND> Rectangles;
  // Sees each value the plug-in sets, after it is kept (null: nothing more is done).
  std::function<void(const std::string& name, const std::string& value)> OnSet;
  // Runs each action script the plug-in hands back (null: nothing is run).
  std::function<void(const std::string& script)> OnRunScript;

 private:
  void SetVariable(const char* name, const char* value) override;
  void RunScript(const char* script) override {
    if (OnRunScript) OnRunScript(script ? script : "");
  }
  bool InterfaceAccess(int32_t code, char** buffer) override;

  hostsim::TPluginHost FPlugin;
};

}  // namespace toolhost
