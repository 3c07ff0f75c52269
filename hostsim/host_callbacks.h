#pragma once
// What VisualNEO receives from a plug-in: the callbacks it hands over in nbRegisterPlugIn
// (add action, add file, set variable), nbRegisterScriptProcessor (run script) and
// nbRegisterInterfaceAccess. Texts are the plug-in's ANSI bytes (the system's code page),
// valid only during the call.
#include <cstdint>

namespace hostsim {

class THostCallbacks {
 public:
  // id 0 is a group header; types[0..highIndex] are the parameter-type codes.
  // A host that keeps nothing of a callback ignores it: each default takes its arguments unnamed.
  virtual void AddAction(int32_t /*id*/, const char* /*name*/, const char* /*hint*/, const uint8_t* /*types*/,
                         int32_t /*highIndex*/, int32_t /*count*/) {}
  virtual void AddFile(const char* /*path*/, bool /*flag*/) {}
  virtual void SetVariable(const char* /*name*/, const char* /*value*/) {}
  // An action script the host runs; it may call the plug-in again.
  virtual void RunScript(const char* /*script*/) {}
  // `buffer` is the address of the plug-in's host string (see host_strings.h); true when the
  // host answered the code.
  virtual bool InterfaceAccess(int32_t /*code*/, char** /*buffer*/) { return false; }

 protected:
  ~THostCallbacks() = default;
};

}  // namespace hostsim
