#pragma once
// The plug-in as VisualNEO holds it: loaded with LoadLibrary and left as the loader made it,
// its seven entry points called in the host's register convention (hostsim/host_thunks.S),
// and its callbacks routed to the host's THostCallbacks. One host at a time receives callbacks:
// the one made last, until it goes (the callbacks carry no context of their own).
#include <windows.h>
#include <cstdint>
#include <string>
#include "host_callbacks.h"

namespace hostsim {

class TPluginHost {
 public:
  // Throws std::runtime_error when the file cannot be loaded or lacks an entry point.
  TPluginHost(const std::wstring& path, THostCallbacks& callbacks);
  ~TPluginHost();  // FreeLibrary once, as the host does
  TPluginHost(const TPluginHost&) = delete;
  TPluginHost& operator=(const TPluginHost&) = delete;

  HMODULE Module() const { return FModule; }

  void Init(int32_t hostValue, char** title, char** author, char** description);
  // Hands over the callbacks; a false flag hands a null pointer in that slot instead.
  void Register(bool addFile = true, bool setVariable = true);
  void RegisterScriptProcessor(bool present = true);
  void RegisterInterfaceAccess(bool present = true);
  void Message(int32_t code);                           // 2: the end of run mode
  int32_t Exec(int32_t id, const char* const* params);  // null-terminated ANSI texts
  bool Edit(int32_t id, char** params, int32_t highIndex);

  // Entry-point calls that did not pop exactly their stack arguments.
  int UnbalancedCalls() const { return FUnbalancedCalls; }
  THostCallbacks& Callbacks() { return FCallbacks; }
  static TPluginHost* Current();

 private:
  uint32_t Call(int entry, uint32_t eax, uint32_t edx, uint32_t ecx, const uint32_t* stack, int32_t count);

  THostCallbacks& FCallbacks;
  HMODULE FModule = nullptr;
  void* FExports[7] = {};
  int FUnbalancedCalls = 0;
};

}  // namespace hostsim
