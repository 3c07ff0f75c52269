/*
 * Builds a test host on the host simulation. The constructor loads a fresh plug-in, resets the
 * counters and patches its imports. Each entry-point wrapper forwards to the simulated host and
 * then copies its count of unbalanced calls. The plug-in's callbacks arrive through the private
 * overrides, which record a THostCall, notify OnCall and answer as the test arranged.
 */
#include "test_host.h"
#include "message_loop.h"
#include <cstring>
#include <stdexcept>
#include "host_strings.h"
#include "iat_hook.h"
#include "test_env.h"

namespace testhost {
namespace {
TTestHost* GCurrent = nullptr;

// A null text is recorded as empty, so the records cannot tell the two apart.
std::string Str(const char* s) { return s ? std::string(s) : std::string(); }

// A fresh plug-in state per host: the DLL's globals are initialised again on load. A pinned
// instance stays whatever FreeLibrary answers: then it is taken as it is.
const std::wstring& UnloadEarlierInstances(const std::wstring& path) {
  // Each FreeLibrary drops one reference; the bound of 64 ends the loop when a pinned instance
  // never unloads.
  for (int i = 0; i < 64 && GetModuleHandleW(path.c_str()); ++i) FreeLibrary(GetModuleHandleW(path.c_str()));
  // Returning the path lets this run in the member initializer, before FPlugin loads the DLL.
  return path;
}
}  // namespace

TTestHost* TTestHost::Current() { return GCurrent; }

TTestHost::TTestHost(const std::wstring& pluginPath)
    : FPlugin(UnloadEarlierInstances(pluginPath.empty() ? DefaultPluginPath() : pluginPath), *this) {
  // Counters are reset and imports patched only after loading, so what the plug-in allocated while
  // loading is not counted.
  ResetGlobalBlocks();
  HookGlobalMemory(Module());
  HookCrtHeap(Module());
  HookModulePinning(Module());
  GCurrent = this;
}

TTestHost::~TTestHost() {
  // Only the current host clears the pointer, so destroying an older host leaves a newer one
  // reachable.
  if (GCurrent == this) GCurrent = nullptr;
}

void TTestHost::Init(int32_t hostValue, char** title, char** author, char** description) {
  FPlugin.Init(hostValue, title, author, description);
  Counted();
}

void TTestHost::Register(bool addFile, bool setVariable) {
  FPlugin.Register(addFile, setVariable);
  Counted();
}

void TTestHost::RegisterScriptProcessor(bool present) {
  FPlugin.RegisterScriptProcessor(present);
  Counted();
}

void TTestHost::RegisterInterfaceAccess(bool present) {
  FPlugin.RegisterInterfaceAccess(present);
  Counted();
}

void TTestHost::Message(int32_t code) {
  FPlugin.Message(code);
  Counted();
}

int32_t TTestHost::ExecRaw(int32_t id, const char* const* params) {
  const int32_t r = FPlugin.Exec(id, params);
  Counted();
  return r;
}

int32_t TTestHost::Exec(int32_t id, const std::vector<std::string>& params) {
  // The pointer array ends with a null entry and borrows the strings of params, which outlive the
  // call.
  std::vector<const char*> ptrs;
  for (const auto& p : params) ptrs.push_back(p.c_str());
  ptrs.push_back(nullptr);
  return ExecRaw(id, ptrs.data());
}

int32_t TTestHost::ExecW(int32_t id, const std::vector<std::wstring>& params) {
  std::vector<std::string> ansi;
  for (const auto& p : params) ansi.push_back(Ansi(p));
  return Exec(id, ansi);
}

bool TTestHost::Edit(int32_t id, char** params, int32_t highIndex) {
  const bool r = FPlugin.Edit(id, params, highIndex);
  Counted();
  return r;
}

void TTestHost::Start() {
  Register();
  RegisterScriptProcessor();
  RegisterInterfaceAccess();
}

std::string TTestHost::Var(const std::string& name) const {
  auto it = Variables.find(name);
  // A variable never set reads as empty; HasVar tells that apart from one set to empty.
  return it == Variables.end() ? std::string() : it->second;
}

std::vector<THostCall> TTestHost::CallsOf(TCallKind kind) const {
  std::vector<THostCall> out;
  for (const auto& c : Calls)
    if (c.Kind == kind) out.push_back(c);
  return out;
}

std::vector<std::string> TTestHost::SetsOf(const std::string& name) const {
  std::vector<std::string> out;
  // Built from Calls, so values set while RecordCalls was off are missing.
  for (const auto& c : Calls)
    if (c.Kind == TCallKind::SetVariable && c.Text == name) out.push_back(c.Text2);
  return out;
}

int TTestHost::LiveBuffers() const { return LiveGlobalBlocks(); }
bool TTestHost::FreedByPlugin(const void* block) const { return FreedByModule(const_cast<void*>(block)); }
int TTestHost::PluginFrees() const { return GlobalFreeCalls(); }
int TTestHost::PluginHeapBlocks() const { return LiveHeapBlocks(); }
void TTestHost::FailNthAllocation(int n) { FailNthGlobalAlloc(n); }
void TTestHost::FailNthHeapAllocation(int n) { FailNthMalloc(n); }
void TTestHost::KeepWindowsPathRules(bool on) { testhost::KeepWindowsPathRules(on); }

void TTestHost::FreeHostBuffer(char*& buffer) {
  // Dropped from the live count first, because this free does not pass through the plug-in's
  // import table.
  if (buffer) ForgetGlobalBlock(buffer);
  hostsim::FreeHostString(buffer);
}

char* TTestHost::HostBuffer(const std::string& text) {
  char* p = hostsim::NewHostString(text);
  // The address may be one the plug-in freed before; noting it clears that earlier free from
  // FreedByPlugin.
  NoteHostAllocation(p);
  return p;
}

bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
  return hostsim::PumpMessagesUntil(condition, timeoutMs);
}

void PumpFor(DWORD ms) {
  // The condition is never true, so this always pumps for the whole time.
  PumpUntil([] { return false; }, ms);
}

}  // namespace testhost

// ---- the plug-in's callbacks, recorded --------------------------------------------------------
namespace testhost {

void TTestHost::Seen(const THostCall& call) {
  if (RecordCalls) Calls.push_back(call);
  // OnCall runs after recording, and also when RecordCalls is off.
  if (OnCall) OnCall(call);
}

void TTestHost::AddAction(int32_t id, const char* name, const char* hint, const uint8_t* types, int32_t high,
                          int32_t count) {
  THostCall c;
  c.Kind = TCallKind::AddAction;
  c.Id = id;
  c.Text = Str(name);
  c.Text2 = Str(hint);
  c.High = high;
  c.Count = count;
  // high is the highest index, so high + 1 types are copied (high 2 gives 3); a negative high or
  // no types leaves the list empty.
  if (types && high >= 0) c.Types.assign(types, types + high + 1);
  Seen(c);
}

void TTestHost::AddFile(const char* path, bool flag) {
  THostCall c;
  c.Kind = TCallKind::AddFile;
  c.Text = Str(path);
  c.Flag = flag ? 1 : 0;
  Seen(c);
}

void TTestHost::SetVariable(const char* name, const char* value) {
  THostCall c;
  c.Kind = TCallKind::SetVariable;
  c.Text = Str(name);
  c.Text2 = Str(value);
  Seen(c);
  // The value is moved only after Seen has copied the call, so the record keeps it.
  Variables[c.Text] = std::move(c.Text2);
}

void TTestHost::RunScript(const char* script) {
  THostCall c;
  c.Kind = TCallKind::RunScript;
  c.Text = Str(script);
  Seen(c);
  if (OnRunScript) {
    auto hook = OnRunScript;  // the script may replace the hook
    hook(c.Text);
  }
}

bool TTestHost::InterfaceAccess(int32_t code, char** buffer) {
  THostCall c;
  c.Kind = TCallKind::InterfaceAccess;
  c.Id = code;
  c.Text = buffer ? Str(*buffer) : std::string();
  Seen(c);
  if (OnInterfaceAccess) return OnInterfaceAccess(code, buffer);
  // Without an override, only code 7 with a buffer to write gets an answer.
  if (code != 7 || !buffer) return false;
  auto it = Rectangles.find(c.Text);
  if (it == Rectangles.end()) return false;
  // The host writes the handle as decimal text into the buffer it was given when it fits.
  const std::string handle = std::to_string(static_cast<long long>(reinterpret_cast<intptr_t>(it->second)));
  const SIZE_T size = *buffer ? GlobalSize(*buffer) : 0;
  // The text fits when the block is larger than it, leaving room for the null: handle "1234" fits
  // a 5-byte block but not a 4-byte one, which is freed and replaced by a new host buffer.
  if (*buffer && size > handle.size()) {
    std::memcpy(*buffer, handle.c_str(), handle.size() + 1);
  } else {
    FreeHostBuffer(*buffer);
    *buffer = HostBuffer(handle);
  }
  return true;
}

}  // namespace testhost
