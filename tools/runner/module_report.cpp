/*
 * Inspects a module already loaded in this process by walking its PE headers in memory from the
 * module base. For each imported function it compares the address now in the import slot with what
 * GetProcAddress returns for the same module and name or ordinal. It then sorts each mismatch by
 * whether the slot points into the module's own image. ModuleLoaded asks whether a path is still
 * mapped without taking a reference to it.
 */
#include "module_report.h"

namespace runner {

TImportReport ReadImportTable(HMODULE module) {
  TImportReport report;
  auto base = reinterpret_cast<const BYTE*>(module);
  auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const auto& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  // A module with no import directory yields a report with zero slots and empty lists.
  if (!dir.VirtualAddress) return report;
  // The descriptor array ends at an entry whose Name is zero.
  for (auto imp = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; ++imp) {
    const char* dll = reinterpret_cast<const char*>(base + imp->Name);
    // Without the names the slots cannot be looked up again (a bound import table only).
    if (!imp->OriginalFirstThunk) continue;
    // GetModuleHandleA only finds a module already loaded; when it is null, every import from that
    // module goes to Unknown.
    const HMODULE source = GetModuleHandleA(dll);
    auto names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk);
    auto slots = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
    // The name array and the slot array are parallel and walked in step; both end at a zero entry.
    for (; names->u1.AddressOfData; ++names, ++slots) {
      std::string name;
      LPCSTR lookup;
      // By ordinal: the label reads like "#12", and the ordinal itself is passed in place of a
      // name pointer, as GetProcAddress accepts.
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
        name = "#" + std::to_string(IMAGE_ORDINAL(names->u1.Ordinal));
        lookup = reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(IMAGE_ORDINAL(names->u1.Ordinal)));
      } else {
        auto byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
        name = reinterpret_cast<const char*>(byName->Name);
        lookup = name.c_str();
      }
      const std::string label = std::string(dll) + "!" + name;
      const FARPROC expected = source ? GetProcAddress(source, lookup) : nullptr;
      if (!expected) {
        report.Unknown.push_back(label);
        continue;
      }
      // Slots counts only the imports that could be compared, not those in Unknown.
      ++report.Slots;
      const ULONG_PTR target = slots->u1.Function;
      if (reinterpret_cast<ULONG_PTR>(expected) == target) continue;
      // A target inside [base, base + SizeOfImage) goes to OwnRedirects; any other differing
      // target goes to Changed.
      const ULONG_PTR start = reinterpret_cast<ULONG_PTR>(base);
      (target >= start && target < start + nt->OptionalHeader.SizeOfImage ? report.OwnRedirects : report.Changed)
          .push_back(label);
    }
  }
  return report;
}

bool ModuleLoaded(const std::wstring& path) {
  HMODULE module = nullptr;
  // The unchanged-refcount flag keeps this query from holding the module loaded itself.
  return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, path.c_str(), &module) && module;
}

}  // namespace runner
