#pragma once
// The host's message loop while it waits (a script's Delay or WaitFor, a test waiting for the
// browser): the browser and the plug-in work meanwhile, and what the plug-in hands back to the
// host (variables, scripts) arrives through it.
#include <windows.h>
#include <functional>

namespace hostsim {

// Dispatches messages until `done` holds (true) or `ms` milliseconds have passed (false).
bool PumpMessagesUntil(const std::function<bool()>& done, DWORD ms);

}  // namespace hostsim
