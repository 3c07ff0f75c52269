// What reaches the host from a browser reaches it one delivery at a time, in the order it
// arrived, and never inside a running host script of that browser: a script that lets messages
// through (as a Delay does) sees its own delivery's variables unchanged until it returns.
#include "browser/host_delivery_queue.h"
#include "host_output_fixture.h"

using namespace browsertest;

namespace {
// A bridge script that lets the thread pump (as an author's Delay does) and records what it saw.
class ScriptThatPumps : public HostOutputTest {
 protected:
  struct TSeen {
    std::string Before, After;
  };
  void PumpInScripts(const std::string& variable) {
    FHost->OnRunScript = [this, variable](const std::string&) {
      ++FDepth;
      FMaxDepth = std::max(FMaxDepth, FDepth);
      TSeen seen;
      seen.Before = FHost->Var(variable);
      testhost::PumpFor(0);
      testhost::PumpUntil([] { return engine::Client().PendingDeliveries() == 0; });
      seen.After = FHost->Var(variable);
      FSeen.push_back(seen);
      --FDepth;
    };
  }
  int FDepth = 0, FMaxDepth = 0;
  std::vector<TSeen> FSeen;
};
}  // namespace

TEST_F(ScriptThatPumps, EachMessageIsSeenWholeByItsOwnScript) {
  ReadyHost();
  ASSERT_EQ(Bridge(L"Rect1", L"[Order]", L"OnOrder"), 1);
  PumpInScripts("[Order]");
  for (const wchar_t* text : {L"order 1", L"order 2", L"order 3"}) Engine().PostWebMessage(1, text);
  DrainPostedMessages();

  ASSERT_EQ(FSeen.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const std::string want = "order " + std::to_string(i + 1);
    EXPECT_EQ(FSeen[i].Before, want) << i;
    EXPECT_EQ(FSeen[i].After, want) << "the variable changed under the running script " << i;
  }
  EXPECT_EQ(FMaxDepth, 1);
}

TEST_F(ScriptThatPumps, AHundredMessagesArriveInOrderOneDeepEach) {
  ReadyHost();
  ASSERT_EQ(Bridge(L"Rect1", L"[N]", L"OnN"), 1);
  PumpInScripts("[N]");
  for (int i = 1; i <= 100; ++i) Engine().PostWebMessage(1, std::to_wstring(i));
  DrainPostedMessages();

  ASSERT_EQ(FSeen.size(), 100u);
  for (size_t i = 0; i < FSeen.size(); ++i) {
    EXPECT_EQ(FSeen[i].Before, std::to_string(i + 1));
    EXPECT_EQ(FSeen[i].After, std::to_string(i + 1));
  }
  EXPECT_EQ(FMaxDepth, 1);
  std::vector<std::string> expected;
  for (int i = 1; i <= 100; ++i) expected.push_back(std::to_string(i));
  EXPECT_EQ(FHost->SetsOf("[N]"), expected);
}

TEST_F(ScriptThatPumps, AScriptThatDestroysItsBrowserDropsWhatWasQueued) {
  ReadyHost();
  ASSERT_EQ(Bridge(L"Rect1", L"[Msg]", L"OnMsg"), 1);
  ASSERT_EQ(OnEvent(L"Rect1", L"TitleChanged", L"[Ev]", L"OnTitle"), 1);
  Engine().SetManualScripts(true);
  ASSERT_EQ(ExecJS(L"Rect1", L"later()", L"[Result]"), 1);
  int runs = 0;
  FHost->OnRunScript = [&](const std::string&) {
    ++runs;
    // Everything else arrives now, behind this delivery; then the browser goes.
    ASSERT_TRUE(Engine().CompleteScript(0, S_OK, L"42"));
    testhost::PumpUntil([] { return engine::Client().PendingDeliveries() == 0; });
    EXPECT_EQ(Destroy(L"Rect1"), 1);
  };
  const size_t mark = Mark();
  const size_t logMark = LogTexts().size();
  Engine().PostWebMessage(1, L"first");
  Engine().PostWebMessage(1, L"second");
  Engine().FireDocumentTitleChanged(1);
  DrainPostedMessages();

  EXPECT_EQ(runs, 1);
  EXPECT_EQ(HostOutput(mark), (std::vector<std::string>{"set [Msg]=first", "run OnMsg"}));
  EXPECT_FALSE(FHost->HasVar("[Result]"));
  const std::vector<std::string> log = LogSince(logMark);
  // Each arrival is logged when it arrives; what was still queued is dropped with one line,
  // and the script result that was among it with a line of its own.
  EXPECT_TRUE(InOrder(log, {"Web message received from Rectangle \"Rect1\"; length=5",
                            "Web message received from Rectangle \"Rect1\"; length=6", "Browser event: TitleChanged | ",
                            "3 deliveries to Rectangle \"Rect1\" dropped: its browser was destroyed.",
                            "Script result for [Result] dropped: its browser was destroyed."}));
  EXPECT_EQ(engine::LiveObjects(), 0);
}

TEST_F(HostOutputTest, EventsMessagesAndResultsKeepTheirOrder) {
  ReadyHost();
  ASSERT_EQ(Bridge(L"Rect1", L"[Msg]", L"OnMsg"), 1);
  ASSERT_EQ(OnEvent(L"Rect1", L"SourceChanged", L"[Ev]", L"OnSource"), 1);
  ASSERT_EQ(DebugConsole(L"Rect1", L"[Console]", L"OnConsole"), 1);
  Engine().SetManualScripts(true);
  ASSERT_EQ(ExecJS(L"Rect1", L"f()", L"[Result]"), 1);
  std::vector<std::string> runsSaw;
  FHost->OnRunScript = [&](const std::string& script) {
    testhost::PumpUntil([] { return engine::Client().PendingDeliveries() == 0; });
    // What the script sees when it ends: nothing of a later delivery.
    runsSaw.push_back(script + ":" + FHost->Var("[Msg]") + "," + FHost->Var("[Console]"));
  };
  const size_t mark = Mark();
  Engine().PostWebMessage(1, L"m1");
  Engine().FireSourceChanged(1, true);
  ASSERT_TRUE(Engine().CompleteScript(0, S_OK, L"7"));
  Engine().PostWebMessage(1, ConsoleMessage(L"{}"));
  Engine().PostWebMessage(1, L"m2");
  DrainPostedMessages();

  EXPECT_EQ(HostOutput(mark),
            (std::vector<std::string>{
                "set [Msg]=m1", "run OnMsg", "set [WebEventName]=SourceChanged",
                "set [WebEventData]=IsNewDocument=True; URL=", "set [Ev]=IsNewDocument=True; URL=", "run OnSource",
                "set [Result]=7", "set [Console]={}", "run OnConsole", "set [Msg]=m2", "run OnMsg"}));
  EXPECT_EQ(runsSaw, (std::vector<std::string>{"OnMsg:m1,", "OnSource:m1,", "OnConsole:m1,{}", "OnMsg:m2,{}"}));
}

// The host script runs after the engine's handler has returned: the engine's call that brought
// the message is over when the script starts.
TEST_F(HostOutputTest, HostScriptsRunOutsideTheEnginesHandler) {
  ReadyHost();
  ASSERT_EQ(Bridge(L"Rect1", L"[Msg]", L"OnMsg"), 1);
  int pendingWhenRun = -1;
  FHost->OnRunScript = [&](const std::string&) { pendingWhenRun = engine::Client().PendingDeliveries(); };
  Engine().PostWebMessage(1, L"only");
  ASSERT_TRUE(testhost::PumpUntil([] { return engine::Client().PendingDeliveries() == 0; }));
  EXPECT_FALSE(FHost->HasVar("[Msg]")) << "delivered inside the engine's handler";
  DrainPostedMessages();
  EXPECT_EQ(FHost->Var("[Msg]"), "only");
  EXPECT_EQ(pendingWhenRun, 0);
}

// The Rectangle closed under the browser takes the browser's window, and with it the way its
// deliveries reach the host: what arrives then is logged and dropped, and nothing is written.
TEST_F(HostOutputTest, WithoutItsWindowABrowserDropsWhatArrives) {
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1"), 1);
  ASSERT_TRUE(WaitReady(1));
  ASSERT_EQ(Bridge(L"Rect1", L"[Msg]", L"OnMsg"), 1);
  FRectangles["Rect1"].reset();
  const size_t mark = Mark();
  const size_t logMark = LogTexts().size();
  Engine().PostWebMessage(1, L"late");
  DrainPostedMessages();
  EXPECT_TRUE(HostOutput(mark).empty());
  EXPECT_EQ(
      LogSince(logMark),
      (std::vector<std::string>{"Web message received from Rectangle \"Rect1\"; length=4",
                                "1 delivery to Rectangle \"Rect1\" dropped: its browser window takes no messages."}));
}

// A page that floods a browser whose bridge script waits cannot make the plug-in hold more than
// the queue's limit: the messages beyond it are dropped and counted, those kept arrive whole and
// in order, and once the script has returned the browser takes messages again.
TEST_F(HostOutputTest, AFloodWhileTheScriptWaitsIsBoundedAndCounted) {
  ReadyHost();
  ASSERT_EQ(Bridge(L"Rect1", L"[Big]", L"OnBig"), 1);
  const size_t megabyte = 1024 * 1024;  // UTF-16 units
  const size_t flood = THostDeliveryQueue::kDefaultLimitUnits / megabyte + 8;
  bool first = true;
  FHost->OnRunScript = [&](const std::string&) {
    if (!first) return;
    first = false;
    // The whole flood arrives while this first script waits.
    for (size_t i = 1; i <= flood; ++i) Engine().PostWebMessage(1, std::wstring(megabyte, L'a' + i % 26));
    testhost::PumpUntil([] { return engine::Client().PendingDeliveries() == 0; });
  };
  const size_t logMark = LogTexts().size();
  Engine().PostWebMessage(1, L"start");
  DrainPostedMessages();

  const std::vector<std::string> sets = FHost->SetsOf("[Big]");
  ASSERT_GE(sets.size(), 2u);
  const size_t kept = sets.size() - 1;  // after "start"
  EXPECT_LT(kept, flood);
  EXPECT_GE(kept, flood - 9);
  for (size_t i = 1; i <= kept; ++i) EXPECT_EQ(sets[i], std::string(megabyte, static_cast<char>('a' + i % 26))) << i;
  const size_t dropped = flood - kept;
  EXPECT_TRUE(
      InOrder(LogSince(logMark),
              {"Deliveries to Rectangle \"Rect1\" are dropped: more than " +
                   std::to_string(THostDeliveryQueue::kDefaultLimitUnits) +
                   " characters wait for the host already (its page sends faster than its scripts end).",
               std::to_string(dropped) + " deliveries to Rectangle \"Rect1\" were dropped while the host was busy."}));

  Engine().PostWebMessage(1, L"after the flood");
  DrainPostedMessages();
  EXPECT_EQ(FHost->Var("[Big]"), "after the flood");
}
