#pragma once
// The plug-in's seam to the user's default browser is the shell's ShellExecuteW in its import
// table: the tests put a recorder there, so no real browser ever starts.
#include <windows.h>
#include <string>
#include <vector>

namespace testhost {
// Replaces the module's ShellExecuteW by a recorder that starts nothing and answers success;
// forgets what was recorded before.
void HookDefaultBrowser(HMODULE module);
// What reached the recorder since the hook, in order: "verb file".
std::vector<std::wstring> DefaultBrowserCalls();
}  // namespace testhost
