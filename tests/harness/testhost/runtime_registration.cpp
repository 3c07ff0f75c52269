/*
 * Registers a runtime folder in the registry's 32-bit view under a fixed ClientState key for the
 * life of one holder object. On destruction it deletes only the keys that holder created.
 */
#include "runtime_registration.h"
#include "test_env.h"

namespace testhost {
namespace {
const wchar_t kMicrosoft[] = L"SOFTWARE\\Microsoft";
const wchar_t kVendor[] = L"EdgeUpdate";
const wchar_t kClientState[] = L"SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
const REGSAM kView = KEY_WOW64_32KEY;

// Opened in the same 32-bit view as the writes, so the check sees the keys the holder would
// create.
bool KeyExists(HKEY root, const wchar_t* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path, 0, KEY_READ | kView, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}
}  // namespace

std::wstring StandInRuntimeVersion() { return L"138.0.3351.48"; }  // the folder engines/double's build makes
std::wstring StandInRuntimeFolder() { return ExeDirectory() + L"runtime\\" + StandInRuntimeVersion(); }

TScopedRuntimeRegistration::TScopedRuntimeRegistration(HKEY root, const std::wstring& folder) : FRoot(root) {
  const std::wstring vendor = std::wstring(kMicrosoft) + L"\\" + kVendor;
  // Checked before anything is created: the destructor deletes the whole vendor key only when this
  // holder made it, and otherwise leaves keys that were already there.
  FCreatedVendorKey = !KeyExists(root, vendor.c_str());
  HKEY key = nullptr;
  // RegCreateKeyExW makes every missing key along the path; on failure Ok() stays false.
  if (RegCreateKeyExW(root, kClientState, 0, nullptr, 0, KEY_WRITE | kView, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  // The size counts the terminating null: a 10-character folder gives 22 bytes.
  const DWORD bytes = static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t));
  FOk = RegSetValueExW(key, L"EBWebView", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()), bytes) ==
        ERROR_SUCCESS;
  RegCloseKey(key);
}

TScopedRuntimeRegistration::~TScopedRuntimeRegistration() {
  // What this holder made goes: the whole vendor key when it made it, else the runtime's key.
  const wchar_t* parentPath = FCreatedVendorKey ? kMicrosoft : L"SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState";
  const wchar_t* child = FCreatedVendorKey ? kVendor : L"{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
  HKEY parent = nullptr;
  if (RegOpenKeyExW(FRoot, parentPath, 0, KEY_ALL_ACCESS | kView, &parent) != ERROR_SUCCESS) return;
  RegDeleteTreeW(parent, child);
  RegCloseKey(parent);
}

}  // namespace testhost
