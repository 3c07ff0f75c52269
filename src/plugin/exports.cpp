// The seven entry points the host calls. They only convert and forward, each under the guard,
// so nothing raised inside the plug-in ever crosses into the host; what the guard catches is
// logged with the entry point's name.
#include <windows.h>
#include "publishing/loader_registration.h"
#include "editor/action_editor.h"
#include "plugin/catalogue.h"
#include "plugin/dispatcher.h"
#include "plugin/plugin_state.h"
#include "host/host_callbacks.h"
#include "host/host_string.h"
#include "support/guard.h"
#include "support/module.h"

void ReleaseRuntimeTlsIndexes();  // runtime_tls.cpp

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    PluginInstance = instance;
    // A piece that cannot be made now is made at its first use.
    GuardedCall([] { StartProcessState(); });
  }
  // At process exit (reserved not null) nothing needs giving back, and another thread may have
  // ended holding a lock that giving back would wait for.
  if (reason == DLL_PROCESS_DETACH && !reserved) {
    EndProcessState();
    ReleaseRuntimeTlsIndexes();  // last: after the run-time's own TLS callbacks have run
  }
  return TRUE;
}

extern "C" {

void HOSTCALL nbInitPlugIn(int32_t hostValue, char** title, char** author, char** description) {
  GuardedCall(L"nbInitPlugIn", [&] {
    KeepHostValue(hostValue);
    SetHostString(*title, L"zkTamrelDesk");
    SetHostString(*author, L"tamrelDesk");
    SetHostString(*description, L"WebView2-based HTML, JavaScript and web-component host for Rectangle objects.");
  });
}

void HOSTCALL nbRegisterPlugIn(TAddActionProc addAction, TAddFileProc addFile, uint32_t third,
                               TSetVariableProc setVariable) {
  GuardedCall(L"nbRegisterPlugIn", [&] {
    TakeRegisterCallbacks(addAction, addFile, third, setVariable);
    RegisterWebView2LoaderDependency();
    if (CanAddHostActions()) RegisterCatalogue();
  });
}

void HOSTCALL nbRegisterScriptProcessor(TRunScriptProc runScript) {
  GuardedCall(L"nbRegisterScriptProcessor", [&] { TakeRunScriptCallback(runScript); });
}

void HOSTCALL nbRegisterInterfaceAccess(TInterfaceAccessProc interfaceAccess) {
  GuardedCall(L"nbRegisterInterfaceAccess", [&] { TakeInterfaceAccessCallback(interfaceAccess); });
}

void HOSTCALL nbMessage(int32_t code) {
  GuardedCall(L"nbMessage", [&] {
    if (code == 2) EndRunMode();
  });
}

bool HOSTCALL nbEditAction(int32_t id, char** params, int32_t highIndex) {
  return GuardedAt(L"nbEditAction", false, [&] { return RunActionEditor(id, params, highIndex); });
}

// ExecuteAction is this edge's guard: it reports what it catches to "[LastError]".
int32_t HOSTCALL nbExecAction(int32_t id, const char* const* params) { return ExecuteAction(id, params); }

}  // extern "C"
