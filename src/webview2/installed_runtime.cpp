/*
 * Finds the WebView2 Runtime registered for the machine or the user, loads its engine library and
 * resolves the engine's environment entry. EnsureInstalledRuntime reads the folder registered in
 * the 32-bit registry view of each hive. TryRuntimeAt then requires the folder's last element to
 * parse as a four-group version whose build is at least that of kTargetCompatibleBrowserVersion,
 * and loads EBWebView\x86\EmbeddedBrowserWebView.dll by full path. Only a fully successful attempt
 * writes the module, entry and version into the shared TRuntimeLibrary state, which
 * CreateEnvironmentThroughRuntime and InstalledRuntimeVersion read, so EnsureInstalledRuntime must
 * succeed before an environment can be created.
 */
#include "webview2/installed_runtime.h"
#include <cwchar>
#include "support/diagnostic_log.h"
#include "support/file_system.h"
#include "support/text.h"
#include "support/unique_resource.h"
#include "webview2/engine_state.h"
#include "webview2/environment_options.h"
#include "webview2/failure_causes.h"
#include "webview2/library_load.h"

namespace {
using TCreateInternalProc = TRuntimeLibrary::TCreateInternalProc;

// Stack bytes a __stdcall function pops; no match (an incomplete type) for any other convention.
template <class F>
struct TStdcallArgBytes;
// Each parameter's stack slot is its size rounded up to a multiple of 4, and the fold adds them:
// five 4-byte arguments, as the call below passes, give 20; a lone double gives 8.
template <class R, class... A>
struct TStdcallArgBytes<R(STDAPICALLTYPE*)(A...)> {
  static constexpr size_t kValue = (0 + ... + ((sizeof(A) + 3) / 4 * 4));
};
// With __stdcall the callee pops the arguments, so a TCreateInternalProc whose parameters no
// longer add up to what the export pops would leave the stack pointer wrong after every call; the
// build stops instead.
static_assert(TStdcallArgBytes<TCreateInternalProc>::kValue == 20, "the engine entry pops 20 bytes");

// GetProcAddress takes the export name as narrow text, so this one name is kept as char.
const char kEntryName[] = "CreateWebViewEnvironmentWithOptionsInternal";
// Opened relative to each hive in turn, the same path under HKEY_LOCAL_MACHINE and
// HKEY_CURRENT_USER.
const wchar_t kClientStateKey[] =
    L"SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
// Its string is the runtime's folder, whose last path element must be the version (see
// RuntimeVersionOfFolder).
const wchar_t kFolderValue[] = L"EBWebView";
// Appended to the registered folder, so the engine library is looked for in the x86 subfolder
// only.
const wchar_t kEngineLibrary[] = L"EBWebView\\x86\\EmbeddedBrowserWebView.dll";
// The entry's first two arguments; the log after the call reports them as
// checkRunningInstance=true and runtimeType=0.
const BOOL kCheckRunningInstance = TRUE;
const int kInstalledRuntime = 0;  // 1 would be a fixed-version runtime folder

// Deleter for TUniqueRegistryKey, so an opened key is closed on every return path of
// RegisteredFolder.
void CloseKey(HKEY key) { RegCloseKey(key); }
using TUniqueRegistryKey = TUniqueResource<TNullInvalidTraits<HKEY, &CloseKey>>;

// The library is never freed, as objects it made may live as long as the process (like the
// loader library).
TRuntimeLibrary& State() { return EngineState().Runtime; }

// Log texts are ASCII literals, widened when written: half their size in the plug-in.
std::wstring W(const char* text) { return AnsiToWide(text); }

// A registry root paired with its name, the name used only to build log text.
struct THive {
  HKEY Root;
  const wchar_t* Name;
};

// The EBWebView folder registered under one hive; empty (and logged) when there is none.
std::wstring RegisteredFolder(const THive& hive) {
  // Only for the log: the key itself is opened from hive.Root with the relative path.
  const std::wstring where = std::wstring(hive.Name) + L"\\" + kClientStateKey;
  WriteDependencyLog(W("Looking for the WebView2 Runtime in the registry: ") + where + W(", value ") + kFolderValue);
  TUniqueRegistryKey key;
  // KEY_WOW64_32KEY selects the 32-bit registry view, so a 64-bit process reads the same
  // registration a 32-bit one would.
  LONG status = RegOpenKeyExW(hive.Root, kClientStateKey, 0, KEY_READ | KEY_WOW64_32KEY, key.Put());
  std::wstring folder;
  if (status == ERROR_SUCCESS) {
    DWORD bytes = 0;
    // No buffer yet: this call only asks for the size in bytes, terminator included.
    status = RegGetValueW(key.Get(), nullptr, kFolderValue, RRF_RT_REG_SZ, nullptr, nullptr, &bytes);
    // Under one wchar_t there is nothing to read; folder stays empty and the failure below is
    // logged.
    if (status == ERROR_SUCCESS && bytes >= sizeof(wchar_t)) {
      // Room for the whole value with its terminator: a 10-byte value becomes 5 characters.
      folder.resize(bytes / sizeof(wchar_t));
      // If the value grew since its size was read, this call fails and the folder is dropped
      // rather than cut short.
      status = RegGetValueW(key.Get(), nullptr, kFolderValue, RRF_RT_REG_SZ, nullptr, &folder[0], &bytes);
      // Cuts at the first null, dropping the terminator RegGetValueW writes; on failure length 0
      // sends it to the empty branch.
      folder.resize(status == ERROR_SUCCESS ? wcsnlen(folder.c_str(), folder.size()) : 0);
    }
  }
  if (folder.empty()) {
    // status is ERROR_SUCCESS (0) here when the value exists but holds an empty string.
    WriteDependencyLog(W("No WebView2 Runtime registered there; error=") + DecimalText(status));
    return std::wstring();
  }
  WriteDependencyLog(W("WebView2 Runtime registered at ") + folder);
  return folder;
}

// One registered runtime: its version checked, its engine library loaded and its entry found.
bool TryRuntimeAt(const std::wstring& folder) {
  const std::wstring version = RuntimeVersionOfFolder(folder);
  const long build = RuntimeBuildNumber(version);
  if (build < 0) {
    WriteDependencyLog(W("The WebView2 Runtime folder is not named by a version: ") + version);
    return false;
  }
  WriteDependencyLog(W("WebView2 Runtime version ") + version);
  // Only the build, the third group, is compared.
  if (build < MinimumRuntimeBuild()) {
    WriteDependencyLog(W("WebView2 Runtime ") + version + W(" is older than ") + kTargetCompatibleBrowserVersion +
                       W(", the version this plug-in targets; skipped"));
    return false;
  }

  std::wstring path = folder;
  // A separator is added only when missing, so a registered folder with or without a trailing
  // backslash gives the same path.
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  path += kEngineLibrary;
  // Checked first so an absent file is logged as such rather than as a LoadLibrary error code.
  if (!FileExistsAt(path)) {
    WriteDependencyLog(W("WebView2 Runtime engine library not found: ") + path);
    return false;
  }
  WriteDependencyLog(W("Attempting LoadLibrary: ") + path);
  // The wrapper owns the module until the shared state takes it, so each failure below frees the
  // library again.
  TUniqueModule module(LoadLibraryAtFullPath(path));
  if (!module) {
    // Read at once, before the log calls that follow can change it.
    const DWORD error = GetLastError();
    WriteDependencyLog(W("LoadLibrary failed; Win32 error=") + DecimalText(error));
    // ExplainFailure answers empty for a code it has nothing to add to, and then no line is
    // written.
    const std::wstring cause = ExplainFailure(TFailureContext::RuntimeLibrary, error);
    if (!cause.empty()) WriteDependencyLog(cause);
    return false;
  }
  const FARPROC entry = GetProcAddress(module.Get(), kEntryName);
  if (!entry) {
    const DWORD error = GetLastError();
    WriteDependencyLog(W("Missing CreateWebViewEnvironmentWithOptionsInternal export; error=") + DecimalText(error));
    return false;
  }
  // Written only after both the load and the lookup succeeded, so a non-null Module always comes
  // with a Create pointer.
  TRuntimeLibrary& state = State();
  state.Module = module.Release();
  // The FARPROC is converted through void* to the entry's own function type.
  state.Create = reinterpret_cast<TCreateInternalProc>(reinterpret_cast<void*>(entry));
  state.Version = version;
  WriteDependencyLog(W("WebView2 Runtime engine loaded and entry resolved: ") + path);
  return true;
}

}  // namespace

std::wstring RuntimeVersionOfFolder(const std::wstring& folder) {
  size_t end = folder.size();
  while (end > 0 && (folder[end - 1] == L'\\' || folder[end - 1] == L'/')) --end;
  size_t start = end;
  while (start > 0 && folder[start - 1] != L'\\' && folder[start - 1] != L'/') --start;
  return folder.substr(start, end - start);
}

long RuntimeBuildNumber(const std::wstring& version) {
  // Four groups of 1 to 9 digits between dots; the third is the build.
  long groups[4] = {};
  size_t count = 0, digits = 0;
  for (wchar_t c : version) {
    if (c == L'.') {
      // An empty group or a fourth dot rejects the text; the count check also keeps the index
      // within the four groups.
      if (digits == 0 || ++count == 4) return -1;
      digits = 0;
    } else if (c >= L'0' && c <= L'9' && digits < 9) {
      groups[count] = groups[count] * 10 + (c - L'0');
      ++digits;
    } else {
      return -1;
    }
  }
  // Valid only with exactly three dots and a non-empty last group.
  return count == 3 && digits > 0 ? groups[2] : -1;
}

long MinimumRuntimeBuild() { return RuntimeBuildNumber(kTargetCompatibleBrowserVersion); }

// Returns at once when a runtime is already loaded; a failed search keeps nothing, so the next
// call searches again.
bool EnsureInstalledRuntime() {
  if (State().Module) return true;
  // A per-machine install first, then a per-user one, as the loader looks.
  const THive hives[] = {{HKEY_LOCAL_MACHINE, L"HKEY_LOCAL_MACHINE"}, {HKEY_CURRENT_USER, L"HKEY_CURRENT_USER"}};
  // A registered but unusable runtime under one hive does not stop the search in the next.
  for (const THive& hive : hives) {
    const std::wstring folder = RegisteredFolder(hive);
    if (!folder.empty() && TryRuntimeAt(folder)) return true;
  }
  WriteDependencyLog(W("No usable WebView2 Runtime was found."));
  return false;
}

std::wstring InstalledRuntimeVersion() { return State().Version; }

// Without a loaded runtime this returns HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND) and calls nothing;
// otherwise the engine's HRESULT is logged in hex and returned unchanged.
HRESULT CreateEnvironmentThroughRuntime(PCWSTR userDataFolder, IUnknown* environmentOptions,
                                        ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  const TRuntimeLibrary& state = State();
  if (!state.Create) return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
  const HRESULT result =
      state.Create(kCheckRunningInstance, kInstalledRuntime, userDataFolder, environmentOptions, handler);
  WriteDependencyLog(
      W("CreateWebViewEnvironmentWithOptionsInternal(checkRunningInstance=true, runtimeType=0) returned 0x") +
      HexUpper8(static_cast<uint32_t>(result)));
  return result;
}
