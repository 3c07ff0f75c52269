#pragma once
// A test host: the host simulation (hostsim) with the test's instruments on top. It loads a
// fresh instance of zkTamrelDesk.nbp, calls it as VisualNEO does, records every callback the
// plug-in makes, in order, and counts the plug-in's host buffers and heap blocks and answers
// its module pinning through its import table (iat_hook.h).
#include <windows.h>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "plugin_host.h"

namespace testhost {

enum class TCallKind { AddAction, AddFile, SetVariable, RunScript, InterfaceAccess };

struct THostCall {
  TCallKind Kind;
  int32_t Id = 0;     // AddAction id, InterfaceAccess code
  std::string Text;   // name / path / script / buffer text handed in
  std::string Text2;  // hint / value
  std::vector<uint8_t> Types;
  int32_t High = 0, Count = 0;
  uint8_t Flag = 0;
};

class TTestHost : private hostsim::THostCallbacks {
 public:
  // Loads a fresh instance of the plug-in (an earlier instance of this process is unloaded first).
  explicit TTestHost(const std::wstring& pluginPath = std::wstring());
  ~TTestHost();
  TTestHost(const TTestHost&) = delete;
  TTestHost& operator=(const TTestHost&) = delete;

  HMODULE Module() const { return FPlugin.Module(); }

  // --- entry points -----------------------------------------------------------------------
  void Init(int32_t hostValue, char** title, char** author, char** description);
  // Hands over the callbacks; a false flag hands a null pointer in that slot instead.
  void Register(bool addFile = true, bool setVariable = true);
  void RegisterScriptProcessor(bool present = true);
  void RegisterInterfaceAccess(bool present = true);
  void Message(int32_t code);
  int32_t Exec(int32_t id, const std::vector<std::string>& params);    // ANSI texts
  int32_t ExecW(int32_t id, const std::vector<std::wstring>& params);  // converted to CP_ACP
  int32_t ExecRaw(int32_t id, const char* const* params);
  bool Edit(int32_t id, char** params, int32_t highIndex);
  // Registers everything the host normally hands over: callbacks, script processor, interface access.
  void Start();

  // --- what the plug-in did -----------------------------------------------------------------
  std::vector<THostCall> Calls;
  // Off: the calls are answered but not kept. VisualNEO keeps a variable's value, not a
  // history, so the benchmark times the plug-in against a host that copies a value once.
  bool RecordCalls = true;
  std::map<std::string, std::string> Variables;  // last value per variable name
  bool HasVar(const std::string& name) const { return Variables.count(name) != 0; }
  std::string Var(const std::string& name) const;
  std::vector<THostCall> CallsOf(TCallKind kind) const;
  std::vector<std::string> SetsOf(const std::string& name) const;  // every value written to it
  int UnbalancedCalls = 0;  // entry points that did not pop exactly their stack arguments

  // --- how the host answers ------------------------------------------------------------------
  // Interface code 7: Rectangle name (exact) to window handle.
  std::map<std::string, HWND> Rectangles;
  // Overrides the default answer of InterfaceAccess (code 7 from `rectangles`, false otherwise).
  std::function<bool(int32_t code, char** buffer)> OnInterfaceAccess;
  // Runs inside RunScript: an action script that may call the plug-in again.
  std::function<void(const std::string& script)> OnRunScript;
  // Sees every callback as soon as it is recorded (the publication runner prints them).
  std::function<void(const THostCall& call)> OnCall;

  // --- buffers the plug-in allocated (GlobalAlloc/GlobalFree counted through its import table)
  int LiveBuffers() const;
  // True when the plug-in released this block with GlobalFree (e.g. a host buffer it replaced).
  bool FreedByPlugin(const void* block) const;
  // How many times the plug-in called GlobalFree since it was loaded.
  int PluginFrees() const;
  // The plug-in's nth GlobalAlloc from now on fails (0: none fails).
  void FailNthAllocation(int n);
  // The plug-in's nth C run-time malloc from now on fails: its operator new raises
  // std::bad_alloc there (0: none fails).
  void FailNthHeapAllocation(int n);
  // The plug-in's file-system calls keep the path rules of Windows (see KeepWindowsPathRules).
  void KeepWindowsPathRules(bool on = true);
  // Frees a buffer the plug-in handed to the host, as the host does with GlobalFree.
  void FreeHostBuffer(char*& buffer);
  // A buffer the host itself owns (GlobalAlloc'ed here), e.g. a parameter of nbEditAction.
  static char* HostBuffer(const std::string& text);
  // Blocks the plug-in holds on its C run-time heap, counted from its load on.
  int PluginHeapBlocks() const;

  static TTestHost* Current();

 private:
  void AddAction(int32_t id, const char* name, const char* hint, const uint8_t* types, int32_t highIndex,
                 int32_t count) override;
  void AddFile(const char* path, bool flag) override;
  void SetVariable(const char* name, const char* value) override;
  void RunScript(const char* script) override;
  bool InterfaceAccess(int32_t code, char** buffer) override;
  void Seen(const THostCall& call);
  void Counted() { UnbalancedCalls = FPlugin.UnbalancedCalls(); }

  hostsim::TPluginHost FPlugin;
};

// Message pumping and files.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs = 5000);
void PumpFor(DWORD ms);

}  // namespace testhost
