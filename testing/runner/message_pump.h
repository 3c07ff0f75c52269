#pragma once
// The host's message loop while a script waits (Delay, WaitFor): the browser and the plug-in
// work meanwhile, and scripts the plug-in hands back arrive through it.
#include <windows.h>
#include <functional>

namespace runner {

// Dispatches messages until `done` holds (true) or `ms` milliseconds have passed (false).
bool PumpMessagesUntil(const std::function<bool()>& done, DWORD ms);

}  // namespace runner
