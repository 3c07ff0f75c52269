// Random nbExecAction calls with a fixed, printed seed (TAMREL_FUZZ_SEED; TAMREL_FUZZ_CALLS calls):
// the ids and parameter counts the plug-in registered with the host, unknown ids, random texts,
// mixed with creates, destroys, engine deliveries, nested calls from action scripts and the end
// of run mode. Every result is 0 or 1, every host buffer is freed, the log stays well formed,
// and once run mode ends the plug-in's heap is back where it started. A failure or a crash names
// the seed and the call.
#include <windows.h>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>
#include "browser_fixture.h"
#include "default_browser_hook.h"
#include "fuzz_random.h"
#include "fuzz_texts.h"
#include "log_check.h"
#include "soak_settings.h"

using namespace browsertest;

namespace {
struct TRegisteredAction {
  int32_t Id = 0;
  std::string Name;
  std::vector<uint8_t> Types;  // one per parameter, as registered
  std::vector<std::string> Words;
};

// Where the run is, for the crash report: a crash ends the process before any assertion can.
struct TRunPosition {
  uint32_t Seed = 0;
  uint64_t Call = 0;
  int32_t Id = 0;
  const char* Step = "setting up";
};
TRunPosition Position;

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
  std::fprintf(stderr,
               "\nCRASH: exception 0x%08lX at %p while %s (action id %ld) at call %llu of the run with seed %lu\n",
               info->ExceptionRecord->ExceptionCode, info->ExceptionRecord->ExceptionAddress, Position.Step,
               static_cast<long>(Position.Id), static_cast<unsigned long long>(Position.Call),
               static_cast<unsigned long>(Position.Seed));
  std::fflush(stderr);
  return EXCEPTION_EXECUTE_HANDLER;
}

// A parameter array whose last entry touches a page nobody may read: a dispatcher that reads one
// entry more than the action's parameter count faults at once.
class TGuardedArray {
 public:
  TGuardedArray() {
    FBase = static_cast<char*>(VirtualAlloc(nullptr, 2 * kPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD old = 0;
    if (FBase) VirtualProtect(FBase + kPage, kPage, PAGE_NOACCESS, &old);
  }
  ~TGuardedArray() {
    if (FBase) VirtualFree(FBase, 0, MEM_RELEASE);
  }
  TGuardedArray(const TGuardedArray&) = delete;
  TGuardedArray& operator=(const TGuardedArray&) = delete;
  bool Ok() const { return FBase != nullptr; }
  const char* const* Fill(const std::vector<const char*>& entries) {
    const char** at = reinterpret_cast<const char**>(FBase + kPage) - entries.size();
    for (size_t i = 0; i < entries.size(); ++i) at[i] = entries[i];
    return at;
  }

 private:
  static constexpr size_t kPage = 4096;
  char* FBase = nullptr;
};

std::string AnsiOf(const wchar_t* text) { return testhost::Ansi(text); }

const char* const kPool[] = {"Rect0", "Rect1", "Rect2", "Rect3"};

class CallFuzz : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    if (HasFatalFailure()) return;
    // zkTamrelLinks may send a page's link to the default browser: never a real one here.
    testhost::HookDefaultBrowser(FHost->Module());
    for (const char* name : kPool) AddRectangle(name);
    for (const auto& call : FHost->CallsOf(testhost::TCallKind::AddAction)) {
      if (call.Id == 0) continue;  // a group header
      TRegisteredAction action;
      action.Id = call.Id;
      action.Name = call.Text;
      action.Types = call.Types;
      action.Types.resize(static_cast<size_t>(call.Count < 0 ? 0 : call.Count), 1);
      if (const TActionRow* row = FindAction(call.Id))
        for (const wchar_t* word : row->AcceptedWords) action.Words.push_back(AnsiOf(word));
      FActions.push_back(action);
      if (call.Id > FLastId) FLastId = call.Id;
    }
    // Existing files and folders, so that the local content actions succeed now and then.
    FFolder.reset(new testhost::TScopedTempDir(L"fuzz"));
    const std::wstring page = FFolder->Path() + L"index.html";
    testhost::WriteFileBytes(page, "<html><body>fuzz</body></html>");
    FExistingPaths = {testhost::Ansi(page), testhost::Ansi(FFolder->Path()),
                      testhost::Ansi(FFolder->Path().substr(0, FFolder->Path().size() - 1))};
    FForm = soak::CurrentLogForm(soak::kAnsiContinuationMark);
    FPreviousFilter = SetUnhandledExceptionFilter(&ReportCrash);
  }
  void TearDown() override {
    SetUnhandledExceptionFilter(FPreviousFilter);
    FHost->OnRunScript = nullptr;
    BrowserTest::TearDown();
    FFolder.reset();
  }

  std::string At() const {
    return "at call " + std::to_string(Position.Call) + " (" + Position.Step + ", action id " +
           std::to_string(Position.Id) + ") of the run with seed " + std::to_string(Position.Seed);
  }

  const TRegisteredAction* Named(const char* name) const {
    for (const auto& a : FActions)
      if (a.Name == name) return &a;
    return nullptr;
  }

  std::string RectangleName() {
    const uint32_t pick = FRandom->Below(100);
    std::string name = kPool[FRandom->Below(4)];
    if (pick < 60) return name;
    if (pick < 70) {
      for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
      return name;
    }
    if (pick < 75) return " " + name + " ";
    return soak::RandomText(*FRandom);
  }

  std::string Parameter(const TRegisteredAction& action, uint8_t type) {
    switch (type) {
      case 8: return RectangleName();
      case 6: return soak::RandomVariableName(*FRandom);
      case 3: return soak::RandomNumberText(*FRandom);
      case 5: return soak::RandomPathText(*FRandom, FExistingPaths);
      default:
        if (!action.Words.empty() && FRandom->Percent(60)) return soak::RandomWord(*FRandom, action.Words);
        return soak::RandomText(*FRandom);
    }
  }

  // One nbExecAction: a registered action with its registered number of parameters, or now and
  // then an id that has no action, with an array the plug-in must not read.
  void ExecCall(const char* step) {
    std::vector<std::string> texts;
    std::vector<const char*> entries;
    int32_t id;
    bool unknown = FActions.empty() || FRandom->Percent(10);
    if (unknown) {
      const int32_t unknownIds[] = {0,
                                    -1,
                                    INT_MIN,
                                    INT_MAX,
                                    FLastId + 1,
                                    FLastId + 1 + static_cast<int32_t>(FRandom->Below(1000)),
                                    -static_cast<int32_t>(FRandom->Below(INT_MAX)),
                                    static_cast<int32_t>(0x40000000u + FRandom->Below(0x3FFFFFFFu))};
      id = unknownIds[FRandom->Below(8)];
    } else {
      const TRegisteredAction& action = FRandom->Pick(FActions);
      id = action.Id;
      texts.reserve(action.Types.size());
      for (uint8_t type : action.Types) texts.push_back(Parameter(action, type));
      for (const auto& t : texts) entries.push_back(FRandom->Percent(3) ? nullptr : t.c_str());
    }
    Position.Step = step;
    Position.Id = id;
    // A call from an action script runs while the outer call's handler holds its own array.
    TGuardedArray& array = FArrays[FNesting];
    const char* const* params = unknown && FRandom->Percent(50) ? nullptr : array.Fill(entries);
    const int32_t result = FHost->ExecRaw(id, params);
    ++FExecCalls;
    ASSERT_TRUE(result == 0 || result == 1) << "result " << result << " " << At();
    if (unknown) {
      ASSERT_EQ(result, 0) << "an id without an action succeeded " << At();
    }
    ASSERT_EQ(FHost->LiveBuffers(), 0) << "a host buffer of the plug-in was not freed " << At();
    ASSERT_EQ(FHost->UnbalancedCalls, 0) << "an entry point did not pop its arguments " << At();
  }

  int32_t RandomWebView() { return 1 + static_cast<int32_t>(FRandom->Below(engine::WebViewCount() + 1)); }

  void Deliver() {
    Position.Step = "delivering";
    Position.Id = 0;
    TEngineClient& engineClient = engine::Client();
    switch (FRandom->Below(6)) {
      case 0: {
        TEngineEventArgs args{};
        const std::wstring uri = soak::RandomEngineText(*FRandom);
        args.Uri = FRandom->Percent(10) ? nullptr : uri.c_str();
        args.IsSuccess = FRandom->Percent(50);
        args.WebErrorStatus = static_cast<int32_t>(FRandom->Next());
        args.IsErrorPage = FRandom->Percent(50);
        args.NavigationId = (static_cast<uint64_t>(FRandom->Next()) << 32) | FRandom->Next();
        args.IsNewDocument = FRandom->Percent(50);
        args.ProcessFailedKind = static_cast<int32_t>(FRandom->Below(8)) - 1;
        engineClient.Fire(RandomWebView(), static_cast<TEngineEvent>(FRandom->Below(6)), args);
        break;
      }
      case 1:
      case 2:
        engineClient.PostWebMessage(RandomWebView(), soak::RandomEngineText(*FRandom), !FRandom->Percent(10));
        break;
      case 3: {
        const int32_t pending = engineClient.PendingScriptCount();
        const HRESULT results[] = {S_OK, S_OK, E_FAIL, static_cast<HRESULT>(0x80070005),
                                   static_cast<HRESULT>(FRandom->Next())};
        const std::wstring json = soak::RandomEngineText(*FRandom);
        engineClient.CompleteScript(static_cast<int32_t>(FRandom->Below(static_cast<uint32_t>(pending) + 1)),
                                    results[FRandom->Below(5)], FRandom->Percent(10) ? nullptr : json.c_str());
        break;
      }
      case 4:
        engineClient.SetTitle(RandomWebView(), soak::RandomEngineText(*FRandom));
        engineClient.SetSource(RandomWebView(), soak::RandomEngineText(*FRandom));
        engineClient.SetHistory(RandomWebView(), FRandom->Percent(50), FRandom->Percent(50));
        break;
      default: break;
    }
    PumpSome();
  }

  // Dispatches what has arrived, or part of it, so that deliveries meet the calls in any order.
  void PumpSome() {
    const uint32_t most = FRandom->Below(20);
    MSG msg;
    for (uint32_t i = 0; i < most && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  // Run mode ends: every browser goes. With none left the engine's records start over.
  void EndRunMode() {
    Position.Step = "ending run mode";
    Position.Id = 0;
    FHost->Message(2);
    DrainPostedMessages();
    engine::Reset();
    engine::Client().SetManualScripts(true);
    FHost->Calls.clear();
    FHost->Variables.clear();
  }

  void CheckLog() {
    const std::string bytes = FAppData->Log();
    const std::string fault = soak::FirstLogFault(bytes, FForm);
    ASSERT_EQ(fault, "") << At();
    DeleteFileW(FAppData->LogPath().c_str());  // keeps long runs small; the plug-in opens it per line
  }

  // Every registered action once on a ready browser: lazily built state settles before the heap
  // is measured.
  void WarmUp() {
    const TRegisteredAction* create = Named("zkTamrelCreate");
    ASSERT_NE(create, nullptr);
    ASSERT_EQ(FHost->Exec(create->Id, {"Rect0", "https://warm.example/"}), 1);
    ASSERT_TRUE(WaitReady(1));
    for (const auto& action : FActions) {
      std::vector<std::string> params;
      for (uint8_t type : action.Types)
        params.push_back(type == 8 ? "Rect0" : type == 6 ? "[Warm]" : action.Words.empty() ? "1" : action.Words[0]);
      if (action.Name == "zkTamrelDestroy") continue;
      FHost->Exec(action.Id, params);
    }
    // One failure raised deep inside (the host knows no such Rectangle): the run-time's unwinder
    // builds its tables once, at the first failure raised.
    EXPECT_EQ(FHost->Exec(create->Id, {"No such Rectangle", ""}), 0);
    while (engine::Client().PendingScriptCount() > 0) engine::Client().CompleteScript(0, S_OK, L"1");
    DrainPostedMessages();
    EndRunMode();
    CheckLog();
  }

  std::unique_ptr<soak::TFuzzRandom> FRandom;
  std::vector<TRegisteredAction> FActions;
  int32_t FLastId = 0;
  std::unique_ptr<testhost::TScopedTempDir> FFolder;
  std::vector<std::string> FExistingPaths;
  soak::TLogForm FForm;
  TGuardedArray FArrays[2];
  int FNesting = 0;  // 1 inside a call from an action script
  uint64_t FExecCalls = 0;
  LPTOP_LEVEL_EXCEPTION_FILTER FPreviousFilter = nullptr;
};
}  // namespace

TEST_F(CallFuzz, RandomActionCallsKeepTheHostContract) {
  const uint32_t seed = static_cast<uint32_t>(soak::SettingOr("TAMREL_FUZZ_SEED", 20261210));
  const uint64_t calls = soak::SettingOr("TAMREL_FUZZ_CALLS", 20000);
  std::printf("fuzz seed: %lu, nbExecAction calls: %llu (TAMREL_FUZZ_SEED=%lu repeats this run)\n",
              static_cast<unsigned long>(seed), static_cast<unsigned long long>(calls),
              static_cast<unsigned long>(seed));
  std::fflush(stdout);
  Position.Seed = seed;
  FRandom.reset(new soak::TFuzzRandom(seed));
  ASSERT_TRUE(FArrays[0].Ok() && FArrays[1].Ok());
  ASSERT_GE(FActions.size(), 1u) << "the plug-in registered no action";
  engine::Client().SetManualScripts(true);
  ASSERT_NO_FATAL_FAILURE(WarmUp());
  const int heapAtStart = FHost->PluginHeapBlocks();

  // An action script the host runs may call the plug-in again, as a publication's scripts do.
  bool nestedFailed = false;
  int scriptsPumping = 0;
  FHost->OnRunScript = [&](const std::string&) {
    // A script may also let messages through, as an author's Delay does: what the other browsers
    // deliver runs inside it, what its own browser delivers waits until it returns.
    if (scriptsPumping == 0 && FRandom->Percent(10)) {
      ++scriptsPumping;
      PumpSome();
      --scriptsPumping;
    }
    if (FNesting > 0 || nestedFailed || !FRandom->Percent(20)) return;
    ++FNesting;
    ExecCall("a call from an action script");
    nestedFailed = HasFatalFailure();
    --FNesting;
  };

  const TRegisteredAction* create = Named("zkTamrelCreate");
  const TRegisteredAction* destroy = Named("zkTamrelDestroy");
  uint64_t nextLogCheck = 4000;
  for (uint64_t step = 0; FExecCalls < calls; ++step) {
    Position.Call = FExecCalls + 1;
    const uint32_t op = FRandom->Below(1000);
    if (op < 700) {
      ASSERT_NO_FATAL_FAILURE(ExecCall("a random call"));
    } else if (op < 760 && create && destroy) {
      const bool creating = op < 735;
      Position.Step = creating ? "creating" : "destroying";
      Position.Id = creating ? create->Id : destroy->Id;
      const int32_t result = creating ? FHost->Exec(create->Id, {kPool[FRandom->Below(4)], soak::RandomText(*FRandom)})
                                      : FHost->Exec(destroy->Id, {kPool[FRandom->Below(4)]});
      ++FExecCalls;
      ASSERT_TRUE(result == 0 || result == 1) << "result " << result << " " << At();
      ASSERT_EQ(FHost->LiveBuffers(), 0) << At();
    } else if (op < 900) {
      Deliver();
    } else if (op < 990) {
      PumpSome();
    } else if (op < 997) {
      const int32_t codes[] = {0, 1, 3, -1, INT_MAX, static_cast<int32_t>(FRandom->Next()) | 4};
      FHost->Message(codes[FRandom->Below(6)]);
    } else {
      EndRunMode();
    }
    ASSERT_FALSE(nestedFailed) << At();
    if (step % 1000 == 999) {
      FHost->Calls.clear();
      FHost->Variables.clear();
    }
    if (FExecCalls >= nextLogCheck) {
      ASSERT_NO_FATAL_FAILURE(CheckLog());
      nextLogCheck += 4000;
      if (calls >= 100000 && FExecCalls % 100000 < 4000) {
        std::printf("  %llu calls\n", static_cast<unsigned long long>(FExecCalls));
        std::fflush(stdout);
      }
    }
  }
  FHost->OnRunScript = nullptr;

  Position.Step = "finishing";
  while (engine::Client().PendingScriptCount() > 0) engine::Client().CompleteScript(0, S_OK, L"null");
  DrainPostedMessages();
  EndRunMode();
  ASSERT_NO_FATAL_FAILURE(CheckLog());
  EXPECT_EQ(FHost->LiveBuffers(), 0) << At();
  EXPECT_EQ(FHost->PluginHeapBlocks(), heapAtStart) << "the plug-in's heap after run mode ended " << At();
  EXPECT_EQ(engine::LiveObjects(), 0) << At();
}
