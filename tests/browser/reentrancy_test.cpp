// An action script run from an event, a page message or a console line may call the plug-in
// again and take away the very host that ran it. Nothing of that host may be touched after the
// script returns, nothing may be leaked, and what was still on its way to it reaches nothing.
// (Deliveries reach the host one at a time after the engine's handler returned: what arrives
// while a script runs waits in the host's queue.)
#include <algorithm>
#include "host_output_fixture.h"

using namespace browsertest;

namespace {
enum class TTrigger { Event, BridgeMessage, ConsoleLine };
enum class TReaction { DestroyThisHost, LeaveRunMode, RecreateThisHost };

struct TReentrancyCase {
  const char* Label;
  TTrigger Trigger;
  TReaction Reaction;
};
void PrintTo(const TReentrancyCase& c, std::ostream* os) { *os << c.Label; }

class ScriptTakesItsHostAway : public HostOutputTest, public ::testing::WithParamInterface<TReentrancyCase> {
 protected:
  void Fire(TTrigger trigger, const std::wstring& text) {
    switch (trigger) {
      case TTrigger::Event: Engine().FireNavigationStarting(1, text.c_str()); break;
      case TTrigger::BridgeMessage: Engine().PostWebMessage(1, text); break;
      case TTrigger::ConsoleLine: Engine().PostWebMessage(1, ConsoleMessage(text)); break;
    }
  }
};
}  // namespace

TEST_P(ScriptTakesItsHostAway, WithoutCrashLeakOrLaterDelivery) {
  const TReentrancyCase& c = GetParam();
  ReadyHost();
  ASSERT_EQ(OnEvent(L"Rect1", L"NavigationStarting", L"[Out]", L"React"), 1);
  ASSERT_EQ(Bridge(L"Rect1", L"[Out]", L"React"), 1);
  ASSERT_EQ(DebugConsole(L"Rect1", L"[Out]", L"React"), 1);
  int reactions = 0;
  int32_t reactionResult = -1;
  FHost->OnRunScript = [&](const std::string&) {
    ++reactions;
    switch (c.Reaction) {
      case TReaction::DestroyThisHost: reactionResult = Destroy(L"Rect1"); break;
      case TReaction::LeaveRunMode:
        FHost->Message(2);
        reactionResult = 1;
        break;
      case TReaction::RecreateThisHost: reactionResult = Create(L"Rect1"); break;
    }
  };
  const size_t mark = Mark();
  const size_t logMark = LogTexts().size();

  // Two deliveries on their way: the second finds its host gone.
  Fire(c.Trigger, L"first");
  Fire(c.Trigger, L"second");
  DrainPostedMessages();

  EXPECT_EQ(reactions, 1);
  EXPECT_EQ(reactionResult, 1);
  const std::vector<std::string> out = HostOutput(mark);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), "run React");  // the script was the last thing the handler did
  EXPECT_EQ(FHost->SetsOf("[Out]"), std::vector<std::string>{"first"});
  // The second arrived, and was logged, while the first waited for its turn; the script took the
  // host away before the second's turn came: it was dropped with one line and reached nothing.
  const std::vector<std::string> log = LogSince(logMark);
  const auto drop =
      std::find(log.begin(), log.end(), "1 delivery to Rectangle \"Rect1\" dropped: its browser was destroyed.");
  ASSERT_NE(drop, log.end());
  EXPECT_EQ(std::count(log.begin(), log.end(), *drop), 1);
  for (auto line = drop; line != log.end(); ++line) EXPECT_EQ(line->find("second"), std::string::npos) << *line;
  // The webview of the host that ran the script was closed and not called after that.
  const auto calls = engine::CallsOf(1);
  const int close = FindCall(calls, L"Close");
  ASSERT_GE(close, 0);
  EXPECT_EQ(close, static_cast<int>(calls.size()) - 1) << testhost::Utf8(calls.back().Name);
  EXPECT_EQ(engine::HandlerCount(1), 0);

  if (c.Reaction == TReaction::RecreateThisHost) {
    ASSERT_TRUE(WaitReady(2));  // the new host works
    EXPECT_EQ(ExecJS(L"Rect1", L"1", L""), 1);
  }
  FHost->Message(2);
  DrainPostedMessages();
  EXPECT_EQ(engine::LiveObjects(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Reentrancy, ScriptTakesItsHostAway,
    ::testing::Values(
        TReentrancyCase{"EventDestroysItsHost", TTrigger::Event, TReaction::DestroyThisHost},
        TReentrancyCase{"EventLeavesRunMode", TTrigger::Event, TReaction::LeaveRunMode},
        TReentrancyCase{"EventRecreatesItsHost", TTrigger::Event, TReaction::RecreateThisHost},
        TReentrancyCase{"BridgeMessageDestroysItsHost", TTrigger::BridgeMessage, TReaction::DestroyThisHost},
        TReentrancyCase{"BridgeMessageLeavesRunMode", TTrigger::BridgeMessage, TReaction::LeaveRunMode},
        TReentrancyCase{"BridgeMessageRecreatesItsHost", TTrigger::BridgeMessage, TReaction::RecreateThisHost},
        TReentrancyCase{"ConsoleLineDestroysItsHost", TTrigger::ConsoleLine, TReaction::DestroyThisHost},
        TReentrancyCase{"ConsoleLineLeavesRunMode", TTrigger::ConsoleLine, TReaction::LeaveRunMode},
        TReentrancyCase{"ConsoleLineRecreatesItsHost", TTrigger::ConsoleLine, TReaction::RecreateThisHost}),
    [](const ::testing::TestParamInfo<TReentrancyCase>& info) { return std::string(info.param.Label); });

TEST_F(HostOutputTest, LeavingRunModeFromAScriptDestroysEveryHost) {
  ReadyHost(L"A", 1);
  ReadyHost(L"B", 2);
  ASSERT_EQ(OnEvent(L"B", L"TitleChanged", L"", L"Stop"), 1);
  Engine().SetManualScripts(true);
  ASSERT_EQ(ExecJS(L"A", L"pending()", L"[Pending]"), 1);
  FHost->OnRunScript = [&](const std::string&) { FHost->Message(2); };
  const size_t logMark = LogTexts().size();
  Engine().FireDocumentTitleChanged(2);
  DrainPostedMessages();
  EXPECT_EQ(LogSince(logMark), (std::vector<std::string>{"Browser event: TitleChanged | ",
                                                         "Destroying WebView host during run-mode cleanup",
                                                         "Destroying WebView host during run-mode cleanup"}));
  EXPECT_TRUE(engine::IsClosed(1));
  EXPECT_TRUE(engine::IsClosed(2));
  // The other host's script completes after its host is gone: nothing is written, and the log
  // says which result was dropped.
  ASSERT_TRUE(Engine().CompleteScript(0, S_OK, L"1"));
  DrainPostedMessages();
  EXPECT_FALSE(FHost->HasVar("[Pending]"));
  EXPECT_TRUE(LogHas("Script result for [Pending] dropped: its browser was destroyed."));
  EXPECT_EQ(engine::LiveObjects(), 0);
  EXPECT_EQ(Create(L"A"), 1);  // a later Create registers into a new list
}

TEST_F(HostOutputTest, ScriptsMayDriveTheirOwnHostFromAnEvent) {
  ReadyHost();
  ASSERT_EQ(OnEvent(L"Rect1", L"NavigationCompleted", L"", L"Follow up"), 1);
  Engine().SetScriptResult(S_OK, L"\"done\"");
  FHost->OnRunScript = [&](const std::string&) {
    EXPECT_EQ(ExecJS(L"Rect1", L"next()", L"[Next]"), 1);
    EXPECT_EQ(PostMessageToPage(L"Rect1", L"ack"), 1);
    EXPECT_EQ(OnEvent(L"Rect1", L"SourceChanged", L"[Src]", L"Other"), 1);
  };
  Engine().FireNavigationCompleted(1, true);
  DrainPostedMessages();
  EXPECT_EQ(FHost->Var("[Next]"), "\"done\"");
  EXPECT_EQ(Engine().ArgsOf(L"PostWebMessageAsString", 1), std::vector<std::wstring>{L"ack"});
  FHost->OnRunScript = nullptr;
  const size_t mark = Mark();
  Engine().FireSourceChanged(1, true);
  DrainPostedMessages();
  EXPECT_EQ(HostOutput(mark).back(), "run Other");
}

// The host may run another action while an action waits for one of its callbacks (here the
// Rectangle lookup of a create). The inner call's texts must not take the place of the outer
// call's, which it still reads afterwards.
TEST_F(BrowserTest, AnActionCalledFromWithinAnotherLeavesTheOuterArgumentsWhole) {
  AddRectangle("Outer");
  bool inner = false;
  int32_t innerResult = -1;
  FHost->OnCall = [&](const testhost::THostCall& call) {
    if (call.Kind != testhost::TCallKind::InterfaceAccess || inner) return;
    inner = true;
    innerResult = Navigate(L"An inner Rectangle with a longer name than the outer one",
                           L"https://inner.example/an-address-longer-than-the-outer-address/page.html");
  };
  ASSERT_EQ(Create(L"Outer", L"https://outer.example/"), 1);
  FHost->OnCall = nullptr;
  EXPECT_TRUE(inner);
  EXPECT_EQ(innerResult, 0);
  const auto texts = LogTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "WebView host registered for Rectangle \"Outer\""), texts.end());
  ASSERT_TRUE(WaitReady(1));
  DrainPostedMessages();
  const auto calls = engine::CallsOf(1);
  ASSERT_GE(FindCall(calls, L"Navigate"), 0);
  EXPECT_EQ(calls[FindCall(calls, L"Navigate")].Args, L"https://outer.example/");
  // The same depth serves the next call with its own texts.
  EXPECT_EQ(Navigate(L"Outer", L"x"), 1);
  const auto after = engine::CallsOf(1);
  EXPECT_EQ(after.back().Args, L"x");
}
