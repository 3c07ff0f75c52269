#pragma once
// The plug-in's process state, in one place: what lives while the plug-in is loaded, in which
// order it is made and in which order it goes.
//
// Made at load (DllMain), lowest layer first; each layer keeps its own piece:
//   1. support: the diagnostic log's write-lock memory, the folder it found unmakeable and the
//      locale's time separator (support/log_state.h)
//   2. host: the callbacks the host hands over, the kept value buffer, the services in use
//      (host/host_state.h)
//   3. webview2: the loader and runtime libraries once found, the module's pin, the browsers'
//      window class (webview2/engine_state.h)
//   4. plugin: the argument memory the dispatcher keeps between calls (plugin/dispatcher.h)
// The browser registry (browser/browser_registry.h) is no piece of this kind: it exists from the
// first registered browser until the run mode ends.
//
// Run mode ends (nbMessage code 2): every browser host and the registry go, then the memory kept
// between calls (the dispatcher's arguments, the host's value buffer); the pieces stay, and the
// plug-in takes further actions.
//
// Unloaded (DllMain): the pieces go in the reverse order of their making, the log's last, since
// every layer may still write a line while it goes. Browser hosts still registered then are
// left alone on purpose: their destructors would call into WebView2 after its libraries were
// detached; their windows were handed to DefWindowProc when the window class went.
//
// What stays a static: the constant tables; the constant-initialised locks of the log (they must
// exist before and after its piece, as a line may be written from any thread at any time); the
// run-time's thread-local-storage record (runtime_tls.cpp: it is filled before the C run-time
// starts and given back after it has ended); and the plug-in's own module handle
// (support/module.h), which Windows hands to DllMain before any of this is made.
void StartProcessState();
void EndRunMode();
void EndProcessState();
