// A failure the guard catches at an edge (an entry point the host calls, an event or completion
// the engine delivers) crosses nothing, and is not swallowed without a word either: one log line
// names the edge and the failure.
#include "host_output_fixture.h"

using namespace browsertest;

namespace {
const char kOutOfMemory[] = ": std::bad_alloc: Out of memory.";

// Failures staged inside the engine's calls into the plug-in: the plug-in's next heap
// allocation fails, so its operator new raises where the handler first allocates.
struct TEngineEdgeCase {
  const char* Label;
  const char* Site;
  // Makes the engine deliver the event or completion once the failure is staged.
  void (*Prepare)(HostOutputTest& test);
  void (*Trigger)(TEngineClient& engine);
};
void PrintTo(const TEngineEdgeCase& c, std::ostream* os) { *os << c.Label; }

class CaughtInEngineHandler : public HostOutputTest, public ::testing::WithParamInterface<TEngineEdgeCase> {
 public:
  void Configure(const std::wstring& action, const std::vector<std::wstring>& params) {
    ASSERT_EQ(Exec(testhost::Ansi(action).c_str(), params), 1);
  }
};
}  // namespace

TEST_P(CaughtInEngineHandler, IsLoggedWithTheEventOrCompletion) {
  const TEngineEdgeCase& c = GetParam();
  ReadyHost();
  if (c.Prepare) c.Prepare(*this);
  DrainPostedMessages();
  const size_t logMark = LogTexts().size();
  FHost->FailNthHeapAllocation(1);
  c.Trigger(Engine());
  DrainPostedMessages();
  FHost->FailNthHeapAllocation(0);
  EXPECT_TRUE(InOrder(LogSince(logMark), {std::string("Failure caught in ") + c.Site + kOutOfMemory}));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, CaughtInEngineHandler,
    ::testing::Values(
        TEngineEdgeCase{"NavigationStarting", "the NavigationStarting event", nullptr,
                        [](TEngineClient& engine) {
                          engine.FireNavigationStarting(1, L"https://example.org/a-page-with-a-long-address");
                        }},
        TEngineEdgeCase{
            "WebMessage", "the WebMessageReceived event",
            [](HostOutputTest& test) {
              static_cast<CaughtInEngineHandler&>(test).Configure(L"zkTamrelBridge", {L"Rect1", L"[Msg]", L""});
            },
            [](TEngineClient& engine) { engine.PostWebMessage(1, L"a page message long enough to need the heap"); }},
        TEngineEdgeCase{"ScriptCompletion", "the ExecuteScript completion",
                        [](HostOutputTest& test) {
                          engine::Client().SetManualScripts(true);
                          static_cast<CaughtInEngineHandler&>(test).Configure(L"zkTamrelExecuteJS",
                                                                              {L"Rect1", L"answer()", L"[Answer]"});
                        },
                        [](TEngineClient& engine) { engine.CompleteScript(0, S_OK, L"\"an answer long enough\""); }}),
    [](const ::testing::TestParamInfo<TEngineEdgeCase>& info) { return std::string(info.param.Label); });

TEST_F(BrowserTest, AFailureInTheEnvironmentCompletionIsLogged) {
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1"), 1);
  const size_t logMark = LogTexts().size();
  FHost->FailNthHeapAllocation(1);
  DrainPostedMessages();  // the environment completion arrives now
  FHost->FailNthHeapAllocation(0);
  const std::vector<std::string> log = LogTexts();
  EXPECT_TRUE(InOrder(std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(logMark), log.end()),
                      {std::string("Failure caught in the environment creation completion") + kOutOfMemory}));
}

// The entry points the host calls.
TEST_F(BrowserTest, AFailureInNbInitPlugInIsLogged) {
  char *title = nullptr, *author = nullptr, *description = nullptr;
  FHost->FailNthAllocation(1);
  FHost->Init(0, &title, &author, &description);
  FHost->FailNthAllocation(0);
  EXPECT_TRUE(LogHas("Failure caught in nbInitPlugIn: TamrelError: Unable to allocate a Classic SDK string buffer."));
  for (char** buffer : {&title, &author, &description}) FHost->FreeHostBuffer(*buffer);
}

TEST_F(BrowserTest, AFailureInNbRegisterPlugInIsLogged) {
  FHost->FailNthHeapAllocation(1);
  FHost->Register();
  FHost->FailNthHeapAllocation(0);
  EXPECT_TRUE(LogHas(std::string("Failure caught in nbRegisterPlugIn") + kOutOfMemory));
}

TEST_F(BrowserTest, AFailureInNbMessageIsLogged) {
  ReadyHost();
  FHost->FailNthHeapAllocation(1);
  FHost->Message(2);
  FHost->FailNthHeapAllocation(0);
  EXPECT_TRUE(LogHas(std::string("Failure caught in nbMessage") + kOutOfMemory));
}

TEST_F(BrowserTest, AFailureInNbEditActionIsLoggedAndConfirmsNothing) {
  char url[] = "https://example.org/";
  char* params[1] = {url};
  FHost->FailNthHeapAllocation(1);  // the dialog's first text already needs the heap
  EXPECT_FALSE(FHost->Edit(2, params, 0));
  FHost->FailNthHeapAllocation(0);
  EXPECT_EQ(params[0], url);
  EXPECT_TRUE(LogHas(std::string("Failure caught in nbEditAction") + kOutOfMemory));
}
