/*
 * Loads a plug-in DLL, resolves its seven entry points and calls them through
 * tamrel_call_register. That function loads the given eax, edx, ecx and stack words, and reports
 * whether the callee popped its stack arguments. Callback slots receive the thunk addresses, or
 * zero when a flag withholds one. The thunks come back through the tamrel_on_ functions, which
 * forward to the callbacks of the host made last. That host is held in a file-wide pointer that
 * the constructor sets and the destructor clears.
 */
#include "plugin_host.h"
#include <stdexcept>

extern "C" {
uint32_t tamrel_call_register(void* fn, uint32_t eax, uint32_t edx, uint32_t ecx, const uint32_t* stackArgs,
                              int32_t count, int32_t* balanced);
void tamrel_thunk_add_action();
void tamrel_thunk_add_file();
void tamrel_thunk_set_variable();
void tamrel_thunk_run_script();
void tamrel_thunk_interface_access();
}

namespace hostsim {
namespace {
TPluginHost* CurrentHost = nullptr;
const char* const kExportNames[7] = {
    "nbInitPlugIn", "nbRegisterPlugIn", "nbRegisterScriptProcessor", "nbRegisterInterfaceAccess", "nbMessage",
    "nbEditAction", "nbExecAction"};
enum { kInit, kRegister, kScript, kInterface, kMessage, kEdit, kExec };

// Pointers are passed as 32-bit words.
uint32_t U(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }
uint32_t Thunk(void (*thunk)(), bool present) { return present ? U(reinterpret_cast<void*>(thunk)) : 0u; }
}  // namespace

TPluginHost* TPluginHost::Current() { return CurrentHost; }

TPluginHost::TPluginHost(const std::wstring& path, THostCallbacks& callbacks) : FCallbacks(callbacks) {
  FModule = LoadLibraryW(path.c_str());
  if (!FModule)
    throw std::runtime_error("cannot load the plug-in (Win32 error " + std::to_string(GetLastError()) + ")");
  // On a missing export the module is freed here before throwing, because no destructor runs for a
  // constructor that throws.
  for (int i = 0; i < 7; ++i) {
    FExports[i] = reinterpret_cast<void*>(GetProcAddress(FModule, kExportNames[i]));
    if (!FExports[i]) {
      FreeLibrary(FModule);
      throw std::runtime_error(std::string("missing export ") + kExportNames[i]);
    }
  }
  // The host becomes the callback receiver only after every export has resolved.
  CurrentHost = this;
}

TPluginHost::~TPluginHost() {
  // The pointer is cleared only while it still names this host, so destroying an older host leaves
  // a newer one receiving callbacks.
  if (CurrentHost == this) CurrentHost = nullptr;
  FreeLibrary(FModule);
}

uint32_t TPluginHost::Call(int entry, uint32_t eax, uint32_t edx, uint32_t ecx, const uint32_t* stack, int32_t count) {
  int32_t balanced = 0;
  const uint32_t r = tamrel_call_register(FExports[entry], eax, edx, ecx, stack, count, &balanced);
  // An unbalanced call is counted rather than thrown, and its result is still returned.
  if (!balanced) ++FUnbalancedCalls;
  return r;
}

void TPluginHost::Init(int32_t hostValue, char** title, char** author, char** description) {
  // title and author go in edx and ecx; description is the single stack argument.
  const uint32_t stack[] = {U(description)};
  Call(kInit, static_cast<uint32_t>(hostValue), U(title), U(author), stack, 1);
}

void TPluginHost::Register(bool addFile, bool setVariable) {
  const uint32_t stack[] = {Thunk(&tamrel_thunk_set_variable, setVariable)};
  Call(kRegister, Thunk(&tamrel_thunk_add_action, true), Thunk(&tamrel_thunk_add_file, addFile), 0x7E57u, stack, 1);
}

void TPluginHost::RegisterScriptProcessor(bool present) {
  Call(kScript, Thunk(&tamrel_thunk_run_script, present), 0xDEAD, 0xBEEF, nullptr, 0);
}

void TPluginHost::RegisterInterfaceAccess(bool present) {
  Call(kInterface, Thunk(&tamrel_thunk_interface_access, present), 0xDEAD, 0xBEEF, nullptr, 0);
}

void TPluginHost::Message(int32_t code) { Call(kMessage, static_cast<uint32_t>(code), 0x1234, 0x5678, nullptr, 0); }

int32_t TPluginHost::Exec(int32_t id, const char* const* params) {
  return static_cast<int32_t>(Call(kExec, static_cast<uint32_t>(id), U(params), 0xC0FFEE, nullptr, 0));
}

bool TPluginHost::Edit(int32_t id, char** params, int32_t highIndex) {
  // Only the low byte of the result counts: a return of 0x100 reads as false.
  return (Call(kEdit, static_cast<uint32_t>(id), U(params), static_cast<uint32_t>(highIndex), nullptr, 0) & 0xFFu) != 0;
}

}  // namespace hostsim

// ---- callbacks, reached through the thunks -------------------------------------------------
// They carry no context: the host made last receives them.
namespace {
hostsim::THostCallbacks* Receiver() {
  hostsim::TPluginHost* host = hostsim::TPluginHost::Current();
  return host ? &host->Callbacks() : nullptr;
}
}  // namespace

extern "C" void tamrel_on_add_action(int32_t id, const char* name, const char* hint, const uint8_t* types, int32_t high,
                                     int32_t count) {
  if (auto* r = Receiver()) r->AddAction(id, name, hint, types, high, count);
}

extern "C" void tamrel_on_add_file(const char* path, uint32_t flag) {
  // Only the flag's low byte is tested, so 0x100 reads as false.
  if (auto* r = Receiver()) r->AddFile(path, (flag & 0xFFu) != 0);
}

extern "C" void tamrel_on_set_variable(const char* name, const char* value) {
  if (auto* r = Receiver()) r->SetVariable(name, value);
}

extern "C" void tamrel_on_run_script(const char* script) {
  if (auto* r = Receiver()) r->RunScript(script);
}

extern "C" uint32_t tamrel_on_interface_access(int32_t code, char** buffer) {
  auto* r = Receiver();
  // Returns 1 only when a host is current and its callback answered the code.
  return r && r->InterfaceAccess(code, buffer) ? 1 : 0;
}
