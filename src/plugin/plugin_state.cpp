#include "plugin/plugin_state.h"
#include "browser/browser_registry.h"
#include "host/host_services.h"
#include "host/host_state.h"
#include "plugin/dispatcher.h"
#include "support/log_state.h"
#include "webview2/engine_state.h"

void StartProcessState() {
  StartLogState();
  StartHostState();
  StartEngineState();
  StartArgumentPool();
}

void EndRunMode() {
  DestroyAllBrowserHosts();
  // What the plug-in keeps between calls goes back with the browsers.
  ReleaseKeptArguments();
  ReleaseKeptHostMemory();
}

void EndProcessState() {
  EndArgumentPool();
  EndEngineState();
  EndHostState();
  EndLogState();
}
