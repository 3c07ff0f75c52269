#include "host/host_services.h"
#include <atomic>
#include <string>
#include <utility>
#include "host/host_callbacks.h"
#include "host/host_state.h"
#include "support/process_piece.h"
#include "support/text.h"

namespace {
// A page message of a megabyte is converted into a fresh block of that size on every call
// otherwise, and such a block is new memory each time (a page fault per page), which costs
// more than the conversion. The buffer is kept unless it grew beyond this.
constexpr size_t kKeptValueBuffer = 8u << 20;

// The callbacks the entry points hand over, and the services that call them.
class TCallbackServices final : public THostServices {
 public:
  TAddActionProc AddActionCallback = nullptr;
  TAddFileProc nbAddFile = nullptr;
  uint32_t HostThirdValue = 0;
  TSetVariableProc SetVariableCallback = nullptr;
  TRunScriptProc RunScriptCallback = nullptr;
  TInterfaceAccessProc InterfaceAccessCallback = nullptr;
  int32_t HostValue = 0;

  bool SetVariable(const std::wstring& name, std::wstring_view value) override {
    return SetConverted(name, value, &WideToAnsiInto);
  }
  bool SetJsonVariable(const std::wstring& name, std::wstring_view json) override {
    return SetConverted(name, json, &JsonToAnsiInto);
  }
  bool RunScript(const std::wstring& script) override {
    if (!RunScriptCallback) return false;
    const std::string s = WideToAnsi(script);
    RunScriptCallback(s.c_str());
    return true;
  }
  bool AddFile(const std::wstring& path) override {
    if (!nbAddFile) return false;
    const std::string p = WideToAnsi(path);
    nbAddFile(p.c_str(), 1);
    return true;
  }
  bool InterfaceAccess(int32_t code, char*& buffer) override {
    return InterfaceAccessCallback && HostBool(InterfaceAccessCallback(code, &buffer));
  }
  bool CanSetVariables() const override { return SetVariableCallback != nullptr; }
  bool CanAddFiles() const override { return nbAddFile != nullptr; }
  bool HasInterfaceAccess() const override { return InterfaceAccessCallback != nullptr; }

  void ReleaseKeptBuffer() {
    if (FValueBufferBusy.exchange(true)) return;  // the host is reading it right now
    std::string().swap(FValueBuffer);
    FValueBufferBusy = false;
  }

 private:
  bool SetConverted(const std::wstring& name, std::wstring_view value,
                    void (*convert)(std::wstring_view, std::string&)) {
    if (!SetVariableCallback) return false;
    const std::string n = WideToAnsi(name);
    // A value set while the host still reads the kept buffer (from within its callback) gets
    // a buffer of its own.
    if (FValueBufferBusy.exchange(true)) {
      std::string v;
      convert(value, v);
      SetVariableCallback(n.c_str(), v.c_str());
      return true;
    }
    struct TRelease {
      TCallbackServices& Self;
      ~TRelease() {
        if (Self.FValueBuffer.capacity() > kKeptValueBuffer) std::string().swap(Self.FValueBuffer);
        Self.FValueBufferBusy = false;
      }
    } release{*this};
    convert(value, FValueBuffer);
    SetVariableCallback(n.c_str(), FValueBuffer.c_str());
    return true;
  }

  std::string FValueBuffer;
  std::atomic<bool> FValueBufferBusy{false};
};

struct THostState {
  TCallbackServices Callbacks;
  THostServices* Current = &Callbacks;  // another's services while a test put them in place
};
TProcessPiece<THostState> HostPiece;

TCallbackServices& Callbacks() { return HostPiece.Get().Callbacks; }
}  // namespace

void StartHostState() { HostPiece.Start(); }
void EndHostState() { HostPiece.End(); }

void KeepHostValue(int32_t value) { Callbacks().HostValue = value; }

void TakeRegisterCallbacks(TAddActionProc addAction, TAddFileProc addFile, uint32_t third,
                           TSetVariableProc setVariable) {
  TCallbackServices& callbacks = Callbacks();
  callbacks.HostThirdValue = third;
  callbacks.SetVariableCallback = setVariable;
  callbacks.AddActionCallback = addAction;
  callbacks.nbAddFile = addFile;
}

void TakeRunScriptCallback(TRunScriptProc runScript) { Callbacks().RunScriptCallback = runScript; }
void TakeInterfaceAccessCallback(TInterfaceAccessProc interfaceAccess) {
  Callbacks().InterfaceAccessCallback = interfaceAccess;
}

bool CanAddHostActions() { return Callbacks().AddActionCallback != nullptr; }

void AddHostAction(int32_t id, const char* name, const char* hint, int32_t count, int32_t highIndex,
                   const uint8_t* types) {
  if (TAddActionProc add = Callbacks().AddActionCallback) add(id, name, hint, count, highIndex, types);
}

TSetVariableProc ReplaceSetVariableCallback(TSetVariableProc setVariable) {
  return std::exchange(Callbacks().SetVariableCallback, setVariable);
}

// The JSON text as the host's callbacks would receive it, widened again for the plain setter,
// which gives back the very same code-page text.
bool THostServices::SetJsonVariable(const std::wstring& name, std::wstring_view json) {
  return SetVariable(name, AnsiToWide(JsonToAnsi(json).c_str()));
}

THostServices& HostServices() { return *HostPiece.Get().Current; }
void ReleaseKeptHostMemory() { Callbacks().ReleaseKeptBuffer(); }

void UseHostServices(THostServices* services) {
  THostState& state = HostPiece.Get();
  state.Current = services ? services : &state.Callbacks;
}
