/*
 * Loads one plug-in DLL afresh, resolves its seven exports and hooks its memory and module-pinning
 * imports, then drives those exports through tamrel_call_register. That helper takes three values
 * named after the eax, edx and ecx registers plus stack arguments, and reports whether the stack
 * came back balanced. Callbacks the plug-in makes through the tamrel_thunk_* entries arrive in the
 * tamrel_on_* functions at the end. Those functions find the live host through a single current
 * pointer, record a HostCall and run the host's hooks. The file also provides GlobalAlloc buffers
 * owned by the host and message-pump helpers.
 */
#include "test_host.h"
#include <cstring>
#include <stdexcept>
#include "iat_hook.h"
#include "test_env.h"

extern "C" {
uint32_t tamrel_call_register(void* fn, uint32_t eax, uint32_t edx, uint32_t ecx, const uint32_t* stackArgs,
                              int32_t count, int32_t* balanced);
void tamrel_thunk_add_action();
void tamrel_thunk_add_file();
void tamrel_thunk_set_variable();
void tamrel_thunk_run_script();
void tamrel_thunk_interface_access();
}

namespace testhost {
namespace {
// The host the callbacks report to. Only one host is current at a time, and while it is null every
// callback returns at once without recording anything.
TestHost* g_current = nullptr;
// The order matches the enum below, which indexes exports_.
const char* const kExportNames[7] = {
    "nbInitPlugIn", "nbRegisterPlugIn", "nbRegisterScriptProcessor", "nbRegisterInterfaceAccess", "nbMessage",
    "nbEditAction", "nbExecAction"};
enum { kInit, kRegister, kScript, kInterface, kMessage, kEdit, kExec };

uint32_t U(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }
std::string Str(const char* s) { return s ? std::string(s) : std::string(); }
}  // namespace

TestHost* TestHost::Current() { return g_current; }

// An empty path means DefaultPluginPath(). The loop calls FreeLibrary up to 64 times to drop the
// reference counts left by earlier loads, so that the next LoadLibraryW maps a fresh copy.
TestHost::TestHost(const std::wstring& pluginPath) {
  const std::wstring path = pluginPath.empty() ? DefaultPluginPath() : pluginPath;
  // A fresh plug-in state per host: the DLL's globals are initialised again on load.
  // A pinned instance stays whatever FreeLibrary answers: then it is taken as it is.
  for (int i = 0; i < 64 && GetModuleHandleW(path.c_str()); ++i) FreeLibrary(GetModuleHandleW(path.c_str()));
  module_ = LoadLibraryW(path.c_str());
  if (!module_) throw std::runtime_error("cannot load the plug-in");
  for (int i = 0; i < 7; ++i) {
    exports_[i] = reinterpret_cast<void*>(GetProcAddress(module_, kExportNames[i]));
    if (!exports_[i]) throw std::runtime_error(std::string("missing export ") + kExportNames[i]);
  }
  // The host becomes current only after every export has resolved and the hooks are installed. A
  // constructor that throws therefore never leaves itself as g_current.
  ResetGlobalBlocks();
  HookGlobalMemory(module_);
  HookCrtHeap(module_);
  HookModulePinning(module_);
  g_current = this;
}

// g_current is cleared only when it still points here, so destroying an older host does not detach
// a newer one.
TestHost::~TestHost() {
  if (g_current == this) g_current = nullptr;
  if (module_) FreeLibrary(module_);
}

namespace {
// The initializer list is copied into a vector to give the helper one contiguous array. Each call
// whose stack did not come back balanced is counted in unbalancedCalls.
uint32_t Call(TestHost* host, void* fn, uint32_t eax, uint32_t edx, uint32_t ecx,
              std::initializer_list<uint32_t> stack = {}) {
  int32_t balanced = 0;
  const std::vector<uint32_t> args(stack);
  const uint32_t r = tamrel_call_register(fn, eax, edx, ecx, args.data(), static_cast<int32_t>(args.size()), &balanced);
  if (!balanced) ++host->unbalancedCalls;
  return r;
}
}  // namespace

void TestHost::Init(int32_t hostValue, char** title, char** author, char** description) {
  Call(this, exports_[kInit], static_cast<uint32_t>(hostValue), U(title), U(author), {U(description)});
}

// The first value is the add-action thunk and the second is the add-file thunk, or 0 without it.
// The third is a fixed value, and the set-variable thunk, or 0, goes on the stack.
void TestHost::Register(bool addFile, bool setVariable) {
  Call(this, exports_[kRegister], U(reinterpret_cast<void*>(&tamrel_thunk_add_action)),
       addFile ? U(reinterpret_cast<void*>(&tamrel_thunk_add_file)) : 0, 0x7E57u,
       {setVariable ? U(reinterpret_cast<void*>(&tamrel_thunk_set_variable)) : 0u});
}

void TestHost::RegisterScriptProcessor(bool present) {
  Call(this, exports_[kScript], present ? U(reinterpret_cast<void*>(&tamrel_thunk_run_script)) : 0, 0xDEAD, 0xBEEF);
}

void TestHost::RegisterInterfaceAccess(bool present) {
  Call(this, exports_[kInterface], present ? U(reinterpret_cast<void*>(&tamrel_thunk_interface_access)) : 0, 0xDEAD,
       0xBEEF);
}

void TestHost::Message(int32_t code) { Call(this, exports_[kMessage], static_cast<uint32_t>(code), 0x1234, 0x5678); }

int32_t TestHost::ExecRaw(int32_t id, const char* const* params) {
  return static_cast<int32_t>(Call(this, exports_[kExec], static_cast<uint32_t>(id), U(params), 0xC0FFEE));
}

// The array ends with a null pointer. Its entries point into params' strings, so they stay valid
// only for the duration of this call.
int32_t TestHost::Exec(int32_t id, const std::vector<std::string>& params) {
  std::vector<const char*> ptrs;
  for (const auto& p : params) ptrs.push_back(p.c_str());
  ptrs.push_back(nullptr);
  return ExecRaw(id, ptrs.data());
}

int32_t TestHost::ExecW(int32_t id, const std::vector<std::wstring>& params) {
  std::vector<std::string> ansi;
  for (const auto& p : params) ansi.push_back(Ansi(p));
  return Exec(id, ansi);
}

// Only the low byte of the result counts, so a result of 0x100 reads as false.
bool TestHost::Edit(int32_t id, char** params, int32_t highIndex) {
  const uint32_t r =
      Call(this, exports_[kEdit], static_cast<uint32_t>(id), U(params), static_cast<uint32_t>(highIndex));
  return (r & 0xFFu) != 0;
}

// Registration runs first, then the script processor, then interface access, each with its default
// argument.
void TestHost::Start() {
  Register();
  RegisterScriptProcessor();
  RegisterInterfaceAccess();
}

// An unknown name and a variable set to the empty string both give an empty string.
std::string TestHost::Var(const std::string& name) const {
  auto it = variables.find(name);
  return it == variables.end() ? std::string() : it->second;
}

std::vector<HostCall> TestHost::CallsOf(CallKind kind) const {
  std::vector<HostCall> out;
  for (const auto& c : calls)
    if (c.kind == kind) out.push_back(c);
  return out;
}

// Values come back in call order, but only for calls recorded while recordCalls was set.
std::vector<std::string> TestHost::SetsOf(const std::string& name) const {
  std::vector<std::string> out;
  for (const auto& c : calls)
    if (c.kind == CallKind::SetVariable && c.text == name) out.push_back(c.text2);
  return out;
}

int TestHost::LiveBuffers() const { return LiveGlobalBlocks(); }
bool TestHost::FreedByPlugin(const void* block) const { return FreedByModule(const_cast<void*>(block)); }
int TestHost::PluginFrees() const { return GlobalFreeCalls(); }
int TestHost::PluginHeapBlocks() const { return LiveHeapBlocks(); }
void TestHost::FailNthAllocation(int n) { FailNthGlobalAlloc(n); }
void TestHost::FailNthHeapAllocation(int n) { FailNthMalloc(n); }
void TestHost::KeepWindowsPathRules(bool on) { testhost::KeepWindowsPathRules(on); }

// The block is forgotten before it is freed, so the tracking no longer counts it as live. The
// pointer is null afterwards even when it already was.
void TestHost::FreeHostBuffer(char*& buffer) {
  if (buffer) {
    ForgetGlobalBlock(buffer);
    GlobalFree(buffer);
  }
  buffer = nullptr;
}

// GMEM_FIXED makes the handle usable directly as a pointer. The copy includes the terminating
// zero.
char* TestHost::HostBuffer(const std::string& text) {
  char* p = static_cast<char*>(GlobalAlloc(GMEM_FIXED, text.size() + 1));
  std::memcpy(p, text.c_str(), text.size() + 1);
  NoteHostAllocation(p);
  return p;
}

// The condition is checked after each dispatched message and once more after the queue is empty,
// then the loop waits up to 10 ms for new input. Unsigned subtraction keeps elapsed time correct
// across a tick wrap: start 0xFFFFFFF0 and now 0x10 give 0x20.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      if (condition()) return true;
    }
    if (condition()) return true;
    if (GetTickCount() - start >= timeoutMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// The condition never holds, so this pumps for the full ms and always returns false.
void PumpFor(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}

}  // namespace testhost

// ---- callbacks, reached through the thunks -------------------------------------------------
using testhost::CallKind;
using testhost::HostCall;

// high is the highest index, so high+1 type bytes are copied: high 2 copies 3 bytes, and a
// negative high copies none. onCall runs whether or not the call is recorded.
extern "C" void tamrel_on_add_action(int32_t id, const char* name, const char* hint, const uint8_t* types, int32_t high,
                                     int32_t count) {
  auto* host = testhost::TestHost::Current();
  if (!host) return;
  HostCall c;
  c.kind = CallKind::AddAction;
  c.id = id;
  c.text = testhost::Str(name);
  c.text2 = testhost::Str(hint);
  c.high = high;
  c.count = count;
  if (types && high >= 0) c.types.assign(types, types + high + 1);
  if (host->recordCalls) host->calls.push_back(c);
  if (host->onCall) host->onCall(c);
}

extern "C" void tamrel_on_add_file(const char* path, uint32_t flag) {
  auto* host = testhost::TestHost::Current();
  if (!host) return;
  HostCall c;
  c.kind = CallKind::AddFile;
  c.text = testhost::Str(path);
  c.flag = static_cast<uint8_t>(flag);
  if (host->recordCalls) host->calls.push_back(c);
  if (host->onCall) host->onCall(c);
}

extern "C" void tamrel_on_set_variable(const char* name, const char* value) {
  auto* host = testhost::TestHost::Current();
  if (!host) return;
  HostCall c;
  c.kind = CallKind::SetVariable;
  c.text = testhost::Str(name);
  c.text2 = testhost::Str(value);
  if (host->recordCalls) host->calls.push_back(c);
  if (host->onCall) host->onCall(c);
  // The map is updated after onCall runs, so the hook still sees the previous value. Moving text2
  // is possible here because push_back has already taken its own copy.
  host->variables[c.text] = std::move(c.text2);
}

extern "C" void tamrel_on_run_script(const char* script) {
  auto* host = testhost::TestHost::Current();
  if (!host) return;
  HostCall c;
  c.kind = CallKind::RunScript;
  c.text = testhost::Str(script);
  if (host->recordCalls) host->calls.push_back(c);
  if (host->onCall) host->onCall(c);
  if (host->onRunScript) {
    auto hook = host->onRunScript;  // the script may replace the hook
    hook(c.text);
  }
}

// An onInterfaceAccess hook decides alone. Without one, only code 7 with a buffer is answered, by
// looking up the buffer's current text in rectangles; the function returns 1 when it answers and 0
// otherwise.
extern "C" uint32_t tamrel_on_interface_access(int32_t code, char** buffer) {
  auto* host = testhost::TestHost::Current();
  if (!host) return 0;
  HostCall c;
  c.kind = CallKind::InterfaceAccess;
  c.id = code;
  c.text = buffer ? testhost::Str(*buffer) : std::string();
  if (host->recordCalls) host->calls.push_back(c);
  if (host->onCall) host->onCall(c);
  if (host->onInterfaceAccess) return host->onInterfaceAccess(code, buffer) ? 1 : 0;
  if (code != 7 || !buffer) return 0;
  auto it = host->rectangles.find(c.text);
  if (it == host->rectangles.end()) return 0;
  // The host writes the handle as decimal text into the buffer it was given when it fits.
  const std::string handle = std::to_string(static_cast<long long>(reinterpret_cast<intptr_t>(it->second)));
  const SIZE_T size = *buffer ? GlobalSize(*buffer) : 0;
  // The text fits only when the block is larger than its length, leaving room for the zero: "1234"
  // needs at least 5 bytes. Otherwise the old block is forgotten, freed and replaced by a new host
  // buffer.
  if (*buffer && size > handle.size()) {
    std::memcpy(*buffer, handle.c_str(), handle.size() + 1);
  } else {
    if (*buffer) {
      testhost::ForgetGlobalBlock(*buffer);
      GlobalFree(*buffer);
    }
    *buffer = testhost::TestHost::HostBuffer(handle);
  }
  return 1;
}
