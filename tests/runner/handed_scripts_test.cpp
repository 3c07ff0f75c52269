// Scripts the plug-in hands to the host run at once, inside the callback, and may call the
// plug-in again: a page message runs the bridge script, which answers the page and reads the
// browser's state while the plug-in is still delivering the message. The plug-in hands over one
// message at a time: the next waits until the script of the one before has returned.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "toolhost/engine_client.h"
#include "plugin_session.h"
#include "publication.h"
#include "publication_window.h"
#include "script_executor.h"
#include "toolhost/test_env.h"
#include "testhost/test_host.h"

namespace runner {
namespace {

class HandedScripts : public ::testing::Test {
 protected:
  virtual const char* PublicationText() const {
    return "Rectangle \"Dash\" 0 0 320 200\n"
           ":Startup\n"
           "zkTamrelCreate \"Dash\" \"\"\n"
           "zkTamrelBridge \"Dash\" \"[Msg]\" \"GoSub \"\"OnMessage\"\"\"\n"
           "WaitFor \"[Inside]\" \"5000\"\n"
           ":OnMessage\n"
           "SetVar \"[Got]\" \"[Msg]\"\n"
           "zkTamrelPostMessage \"Dash\" \"echo [Msg]\"\n"
           "zkTamrelGetInfo \"Dash\" \"WEBVIEW_CREATED\" \"[Inside]\"\n";
  }
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(ParsePublication(PublicationText(), FPublication, error)) << error;
    FWindow.reset(new TPublicationWindow(FPublication));
    THostSide side;
    side.VariableSet = [this](const std::string& n, const std::string& v) {
      FVariables.Set(n, v);
      if (n == "[Msg]") FMessages.push_back(v);
    };
    side.RunScript = [this](const std::string& s) {
      ++FScriptsRun;
      if (FExecutor) FExecutor->RunHandedScript(s);
    };
    side.Rectangle = [this](const std::string& n) { return FWindow->Rectangle(n); };
    FSession.reset(new TPluginSession(testhost::EnginePluginPath(), side));
    FSession->Start();
    FExecutor.reset(new TScriptExecutor(FPublication, *FWindow, *FSession, FVariables, FTranscript, L"C:\\"));
  }
  // Runs the first two startup lines (create, bridge) and waits until the browser is up and has
  // its page scripts, on the engine double that `engine` talks to.
  void StartBrowser(TEngineClient& engine) {
    ASSERT_TRUE(engine.Ok());
    engine.Reset();
    const auto& startup = FPublication.Scripts.at("STARTUP");
    ASSERT_TRUE(FExecutor->RunSteps({startup[0], startup[1]}, "line"));
    ASSERT_TRUE(testhost::PumpUntil([&] { return engine.WebViewCount() == 1 && !engine.DocumentScripts(1).empty(); }));
  }
  void TearDown() override {
    if (FSession) FSession->EndRunMode();
    FExecutor.reset();
    FSession.reset();
    FWindow.reset();
  }

  testhost::TScopedLocalAppData FAppData;
  TPublication FPublication;
  std::unique_ptr<TPublicationWindow> FWindow;
  TVariables FVariables;
  TTranscript FTranscript;
  std::unique_ptr<TPluginSession> FSession;
  std::unique_ptr<TScriptExecutor> FExecutor;
  int FScriptsRun = 0;
  std::vector<std::string> FMessages;  // every value written to [Msg], in order
};

// A bridge script that waits (a Delay lets messages through) while the page sends a hundred
// messages: each script sees its own message until it ends, and scripts never nest.
class WaitingBridgeScript : public HandedScripts {
 protected:
  const char* PublicationText() const override {
    return "Rectangle \"Dash\" 0 0 320 200\n"
           ":Startup\n"
           "zkTamrelCreate \"Dash\" \"\"\n"
           "zkTamrelBridge \"Dash\" \"[Msg]\" \"GoSub \"\"OnMessage\"\"\"\n"
           ":OnMessage\n"
           "SetVar \"[Seen]\" \"[Msg]\"\n"
           "Delay \"1\"\n"
           "Expect \"[Msg]\" \"[Seen]\"\n";
  }
};

TEST_F(WaitingBridgeScript, SeesEachOfAHundredMessagesWholeInOrder) {
  TEngineClient engine;
  ASSERT_NO_FATAL_FAILURE(StartBrowser(engine));
  for (int i = 1; i <= 100; ++i) engine.PostWebMessage(1, L"order " + std::to_wstring(i));
  ASSERT_TRUE(testhost::PumpUntil([&] { return FScriptsRun == 100 || FExecutor->Failed(); }, 20000));
  EXPECT_FALSE(FExecutor->Failed()) << "an Expect failed or the scripts nested too deep";
  EXPECT_EQ(FScriptsRun, 100);
  std::vector<std::string> expected;
  for (int i = 1; i <= 100; ++i) expected.push_back("order " + std::to_string(i));
  EXPECT_EQ(FMessages, expected);
}

TEST_F(HandedScripts, RunInsideTheCallbackAndCallThePlugInAgain) {
  TEngineClient engine;
  // Create and configure, then let the page speak once the browser is up.
  ASSERT_NO_FATAL_FAILURE(StartBrowser(engine));
  const auto& startup = FPublication.Scripts.at("STARTUP");
  engine.PostWebMessage(1, L"hello");
  ASSERT_TRUE(FExecutor->RunSteps({startup[2]}, "line"));
  EXPECT_FALSE(FExecutor->Failed());
  EXPECT_EQ(FScriptsRun, 1);
  EXPECT_EQ(FVariables.Value("[Got]"), "hello");
  EXPECT_EQ(FVariables.Value("[Inside]"), "True");
  int posted = 0;
  for (const auto& call : engine.Calls())
    if (call.Name == L"PostWebMessageAsString") {
      ++posted;
      EXPECT_EQ(call.Args, L"echo hello");
    }
  EXPECT_EQ(posted, 1);
}

TEST_F(HandedScripts, AScriptThatCannotRunFailsTheRun) {
  FExecutor->RunHandedScript("SetVar \"[a]\" \"1\"\nzkTamrelNoSuchAction \"Dash\"\nSetVar \"[b]\" \"2\"");
  EXPECT_TRUE(FExecutor->Failed());
  EXPECT_EQ(FVariables.Value("[a]"), "1");
  EXPECT_EQ(FVariables.Value("[b]"), "");
  FExecutor->RunHandedScript("SetVar \"[c]\" \"3\"");
  EXPECT_EQ(FVariables.Value("[c]"), "") << "nothing runs after the run failed";
}

}  // namespace
}  // namespace runner
