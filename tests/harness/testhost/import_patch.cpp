/*
 * Rewrites a loaded module's import address table in place, matching imports by name across every
 * imported DLL.
 */
#include "import_patch.h"
#include <cstring>

namespace testhost {

void* PatchImport(HMODULE module, const char* function, void* replacement) {
  auto base = reinterpret_cast<BYTE*>(module);
  auto dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  auto nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const auto& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (!dir.VirtualAddress) return nullptr;
  void* previous = nullptr;
  for (auto imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; ++imp) {
    // Descriptors without a name table are skipped, since their slots alone give no name to match.
    if (!imp->OriginalFirstThunk) continue;
    auto names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk);
    auto slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      // Ordinal imports carry no name and can never match.
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      auto byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
      auto slot = reinterpret_cast<void**>(&slots->u1.Function);
      DWORD old;
      // The slot's page may be read-only after loading, so it is opened for writing and its old
      // protection put back.
      VirtualProtect(slot, sizeof(void*), PAGE_READWRITE, &old);
      previous = *slot;
      *slot = replacement;
      VirtualProtect(slot, sizeof(void*), old, &old);
    }
  }
  return previous;
}

}  // namespace testhost
