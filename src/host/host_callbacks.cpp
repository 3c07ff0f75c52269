/*
 * Forwards each shorthand to HostServices(), so the call reaches the host's callbacks or whatever
 * services a test put in place, and returns what those services return.
 */
#include "host/host_callbacks.h"
#include "host/host_services.h"

TAddActionProc AddActionCallback = nullptr;
TAddFileProc nbAddFile = nullptr;
uint32_t HostThirdValue = 0;
TSetVariableProc SetVariableCallback = nullptr;
TRunScriptProc RunScriptCallback = nullptr;
TInterfaceAccessProc InterfaceAccessCallback = nullptr;
int32_t HostValue = 0;

bool SetHostVariable(const std::wstring& name, std::wstring_view value) {
  return HostServices().SetVariable(name, value);
}

bool SetHostJsonVariable(const std::wstring& name, std::wstring_view json) {
  return HostServices().SetJsonVariable(name, json);
}

bool RunHostScript(const std::wstring& script) { return HostServices().RunScript(script); }

bool AddPublicationFile(const std::wstring& path) { return HostServices().AddFile(path); }
