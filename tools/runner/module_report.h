#pragma once
// What the runner's process did to the plug-in it loaded, read back from the process itself:
// whether each import slot still holds what the loader wrote there, and whether the module
// stays loaded after the host lets go of it (the plug-in pins itself once a browser starts).
#include <windows.h>
#include <string>
#include <vector>

namespace runner {

struct TImportReport {
  int Slots = 0;                          // import slots by name or ordinal that were compared
  std::vector<std::string> Changed;       // "KERNEL32.dll!GlobalAlloc" for each slot that points outside the plug-in
  std::vector<std::string> OwnRedirects;  // slots that point into the plug-in itself: its own doing
  std::vector<std::string> Unknown;       // imports whose module or function cannot be looked up here
};

// Compares every import slot of `module` with GetProcAddress of the imported function.
TImportReport ReadImportTable(HMODULE module);

// True when a module of this path is still loaded in the process.
bool ModuleLoaded(const std::wstring& path);

}  // namespace runner
