#pragma once
// Runs action script lines: the plug-in's actions through the session, the built-ins here.
// Scripts that the plug-in hands back while a line runs (or while Delay and WaitFor pump
// messages) run the same way, nested inside that line.
#include <string>
#include <vector>
#include "plugin_session.h"
#include "publication.h"
#include "publication_window.h"
#include "transcript.h"
#include "variables.h"

namespace runner {

class TScriptExecutor {
 public:
  TScriptExecutor(const TPublication& publication, const TPublicationWindow& window, TPluginSession& session,
                  TVariables& variables, TTranscript& transcript, std::wstring picturesFolder);

  // False when a line failed; the message is already in the transcript.
  bool RunSteps(const std::vector<TScriptStep>& steps, const std::string& where);
  // A script text from the plug-in's run-script callback.
  void RunHandedScript(const std::string& script);

  bool Failed() const { return FFailed; }
  int ExitCode() const { return FExitCode; }
  int LinesRun() const { return FLinesRun; }
  int ExpectationsHeld() const { return FExpectationsHeld; }

 private:
  bool RunStep(const TScriptStep& step, const std::string& where);
  bool RunAction(const TScriptStep& step, const TActionInfo& action, const std::string& where);
  bool RunBuiltin(const TScriptStep& step, const TBuiltinInfo& builtin, const std::string& where);
  bool Fail(const std::string& where, int line, const std::string& message, int exitCode);
  bool Milliseconds(const std::string& text, const std::string& where, int line, unsigned long& ms);

  const TPublication& FPublication;
  const TPublicationWindow& FWindow;
  TPluginSession& FSession;
  TVariables& FVariables;
  TTranscript& FTranscript;
  std::wstring FPicturesFolder;
  bool FFailed = false;
  int FExitCode = 0;
  int FDepth = 0;
  int FLinesRun = 0;
  int FExpectationsHeld = 0;
};

}  // namespace runner
