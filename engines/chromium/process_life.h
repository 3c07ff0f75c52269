#pragma once
// The client process's life as the engine sees it: whether the process is ending (the loader
// DLL's detach during exit, when every other thread is gone already), and the Unix process ids
// that the browser's watchdog follows.
#include <vector>

namespace chromium {

// True from the DLL's DLL_PROCESS_DETACH of a process exit on: waits for the browser's reader
// thread or for its processes would never end then.
bool ProcessEnding();
// The Unix process ids that may be this Wine process: those whose command line is this
// process's, split into its arguments as Wine passes them on. Wine opens files in its server,
// so /proc/self names the server, not this process; twins with the same command line are all
// named. Empty when none is found.
std::vector<int> UnixProcessIds();

}  // namespace chromium
