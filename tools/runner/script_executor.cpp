/*
 * Executes parsed script steps for one run and holds its failure state. RunSteps walks a list, and
 * RunStep re-checks each step, then sends it to RunBuiltin or to RunAction, which substitutes
 * variables and calls the plug-in through the session. Delay, WaitFor and Screenshot pump window
 * messages. Meanwhile the plug-in may hand back a script that RunHandedScript parses and runs
 * nested, sharing the depth counter, FFailed and the exit code. Once FFailed is set, every later
 * step and handed script stops, and only the first failure's exit code is kept.
 */
#include "script_executor.h"
#include <cstdlib>
#include "message_loop.h"
#include "run_publication.h"
#include "substitution.h"
#include "text.h"

namespace runner {
namespace {
// Scripts may call scripts (GoSub, or an action whose event runs a script); a publication
// that keeps doing so without end stops here instead of overflowing the stack.
constexpr int kMaxDepth = 40;

// The name followed by each parameter as TTranscript::Show renders it, separated by spaces.
std::string ShowLine(const std::string& name, const std::vector<std::string>& params) {
  std::string out = name;
  for (const auto& p : params) out += " " + TTranscript::Show(p);
  return out;
}

// Both texts whole when they are short; else where they first differ, with both around it.
std::string ExpectFailure(const std::string& actual, const std::string& expected) {
  // The two offsets can differ only after the walk has passed a star, and the expected offset is
  // printed only when they differ.
  const TDifference at = FirstDifference(actual, expected);
  std::string where = "they first differ at byte " + std::to_string(at.Actual);
  if (at.Expected != at.Actual) where += " (byte " + std::to_string(at.Expected) + " of the expected text)";
  if (TTranscript::ShownWhole(actual) && TTranscript::ShownWhole(expected))
    return ": it is " + TTranscript::Show(actual) + ", expected " + TTranscript::Show(expected) + "; " + where;
  return ": " + where + ": it is " + TTranscript::ShowAround(actual, at.Actual) + " (" + std::to_string(actual.size()) +
         " bytes), expected " + TTranscript::ShowAround(expected, at.Expected) + " (" +
         std::to_string(expected.size()) + " bytes)";
}

// Drive-letter paths like C:\x and paths starting with a slash, UNC paths included, count as
// absolute; anything else goes under the pictures folder.
bool IsAbsolute(const std::wstring& path) {
  return path.size() >= 2 && (path[1] == L':' || path[0] == L'\\' || path[0] == L'/');
}

// Creates each ancestor folder in turn, starting at index 3 to pass a drive prefix like C:\;
// failures such as an existing folder are ignored, and the last part, the file name, is never
// created.
void MakeFolders(const std::wstring& file) {
  for (size_t i = 3; i < file.size(); ++i)
    if (file[i] == L'\\' || file[i] == L'/') CreateDirectoryW(file.substr(0, i).c_str(), nullptr);
}

// A Screenshot line is the plug-in's own picture action, so it works on every engine; its
// outcome arrives in this variable of the runner's.
constexpr char kScreenshotAction[] = "zkTamrelCapture";
constexpr char kScreenshotVariable[] = "[RunnerScreenshot]";
// Upper bound on waiting for the capture outcome.
constexpr unsigned long kScreenshotWaitMs = 30000;

// Joins the high and low 32-bit halves; 0 when the attributes cannot be read.
unsigned long long FileSize(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}
}  // namespace

TScriptExecutor::TScriptExecutor(const TPublication& publication, const TPublicationWindow& window,
                                 TPluginSession& session, TVariables& variables, TTranscript& transcript,
                                 std::wstring picturesFolder)
    : FPublication(publication),
      FWindow(window),
      FSession(session),
      FVariables(variables),
      FTranscript(transcript),
      FPicturesFolder(std::move(picturesFolder)) {}

// Returns false so callers can return Fail(...) directly; the first exit code sticks through later
// failures.
bool TScriptExecutor::Fail(const std::string& where, int line, const std::string& message, int exitCode) {
  FTranscript.Error(where + " " + std::to_string(line) + ": " + message);
  if (!FFailed) FExitCode = exitCode;
  FFailed = true;
  return false;
}

// FFailed is checked before each step because a nested handed script may fail the run while
// RunStep still returned true; the final check catches such a failure during the last step.
bool TScriptExecutor::RunSteps(const std::vector<TScriptStep>& steps, const std::string& where) {
  for (const auto& step : steps) {
    if (FFailed) return false;
    if (!RunStep(step, where)) return false;
  }
  return !FFailed;
}

// Each step is checked again at run time, since handed scripts were never checked up front;
// FLinesRun counts only steps that pass. Dereferencing Find relies on CheckStep having accepted
// the name.
bool TScriptExecutor::RunStep(const TScriptStep& step, const std::string& where) {
  const std::string problem = CheckStep(step, FSession.Catalogue(), FPublication);
  if (!problem.empty()) return Fail(where, step.Line, problem, kExitPublicationError);
  ++FLinesRun;
  if (const TBuiltinInfo* b = FindBuiltin(step.Name)) return RunBuiltin(step, *b, where);
  return RunAction(step, *FSession.Catalogue().Find(step.Name), where);
}

// Parameters typed as variable names are passed literally, and all others after substitution.
// Rectangle parameters are checked after substitution, so a name built from variables is checked
// too. A result other than 1 is only logged. The return reflects FFailed, which a script handed
// back during Exec may have set.
bool TScriptExecutor::RunAction(const TScriptStep& step, const TActionInfo& action, const std::string& where) {
  std::vector<std::string> values;
  for (size_t i = 0; i < step.Params.size(); ++i) {
    const bool namesVariable = i < action.Types.size() && action.Types[i] == kVariableParameter;
    values.push_back(namesVariable ? step.Params[i] : Substitute(step.Params[i], FVariables));
    if (i < action.Types.size() && action.Types[i] == kRectangleParameter &&
        !FindRectangle(FPublication, values.back()))
      return Fail(where, step.Line, "unknown Rectangle \"" + values.back() + "\"", kExitPublicationError);
  }
  // The plug-in gets its parameters in the system's code page: show them as it got them.
  std::vector<std::string> received;
  // Round-tripping through the ANSI code page makes the log show characters the code page lacks as
  // the plug-in will get them.
  for (const auto& v : values) received.push_back(Utf8FromAnsi(AnsiFromUtf8(v)));
  FTranscript.Line(where + " " + std::to_string(step.Line) + ": " + ShowLine(action.Name, received));
  FTranscript.Enter();
  const int32_t result = FSession.Exec(action.Id, values);
  FTranscript.Line(std::string("-> ") + std::to_string(result) + (result == 1 ? "" : " (failed)"));
  FTranscript.Leave();
  return !FFailed;
}

// The end-pointer check rejects trailing text and "-5" is refused explicitly, since strtoul would
// wrap it; "250" gives 250, while "600001" and "2s" fail with kExitRunFailed.
bool TScriptExecutor::Milliseconds(const std::string& text, const std::string& where, int line, unsigned long& ms) {
  char* end = nullptr;
  ms = std::strtoul(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || text[0] == '-' || ms > 600000)
    return Fail(where, line, "a time in whole milliseconds from 0 to 600000 was expected, not \"" + text + "\"",
                kExitRunFailed);
  return true;
}

bool TScriptExecutor::RunBuiltin(const TScriptStep& step, const TBuiltinInfo& builtin, const std::string& where) {
  std::vector<std::string> values;
  for (size_t i = 0; i < step.Params.size(); ++i)
    values.push_back(i == 0 && !builtin.SubstituteFirst ? step.Params[i] : Substitute(step.Params[i], FVariables));
  const std::string head = where + " " + std::to_string(step.Line) + ": ";
  switch (builtin.Kind) {
    case TBuiltin::SetVar:
      FTranscript.Line(head + "SetVar " + values[0] + " = " + TTranscript::Show(values[1]));
      FVariables.Set(values[0], values[1]);
      return true;
    case TBuiltin::Delay: {
      unsigned long ms = 0;
      if (!Milliseconds(values[0], where, step.Line, ms)) return false;
      FTranscript.Line(head + "Delay " + values[0] + " ms");
      FTranscript.Enter();
      // Messages keep flowing for the whole delay, so the plug-in's windows and callbacks keep
      // working; the wait ends early only if the run fails meanwhile.
      hostsim::PumpMessagesUntil([this] { return FFailed; }, ms);
      FTranscript.Leave();
      return !FFailed;
    }
    case TBuiltin::WaitFor: {
      unsigned long ms = 0;
      if (!Milliseconds(values[1], where, step.Line, ms)) return false;
      FTranscript.Line(head + "WaitFor " + values[0] + " (up to " + values[1] + " ms)");
      FTranscript.Enter();
      const std::string name = values[0];
      // Any non-empty value ends the wait, so a variable already set before WaitFor ends it at
      // once.
      hostsim::PumpMessagesUntil([this, &name] { return FFailed || !FVariables.Value(name).empty(); }, ms);
      FTranscript.Leave();
      if (FFailed) return false;
      if (FVariables.Value(name).empty())
        return Fail(where, step.Line, "WaitFor " + name + ": still empty after " + values[1] + " ms", kExitRunFailed);
      return true;
    }
    case TBuiltin::Expect:
      if (!MatchesExpected(values[0], values[1]))
        return Fail(where, step.Line, "Expect " + step.Params[0] + " failed" + ExpectFailure(values[0], values[1]),
                    kExitRunFailed);
      ++FExpectationsHeld;
      FTranscript.Line(head + "Expect " + step.Params[0] + " = " + TTranscript::Show(values[1]) + ": holds");
      return true;
    case TBuiltin::Screenshot: {
      // Looked up among the window's children.
      if (!FWindow.Rectangle(values[0]))
        return Fail(where, step.Line, "unknown Rectangle \"" + values[0] + "\"", kExitPublicationError);
      const TActionInfo* capture = FSession.Catalogue().Find(kScreenshotAction);
      // The capture action must exist with exactly three parameters, matching the Rectangle, file
      // and outcome variable passed below.
      if (!capture || capture->Types.size() != 3)
        return Fail(where, step.Line,
                    std::string("Screenshot of \"") + values[0] + "\": the plug-in has no " + kScreenshotAction,
                    kExitRunFailed);
      std::wstring file = WideFromUtf8(values[1]);
      if (!IsAbsolute(file)) file = FPicturesFolder + file;
      MakeFolders(file);
      FTranscript.Line(head + "Screenshot \"" + values[0] + "\" \"" + Utf8FromWide(file) + "\"");
      FTranscript.Enter();
      // Emptied first so an earlier outcome cannot end the wait at once.
      FVariables.Set(kScreenshotVariable, std::string());
      const int32_t accepted = FSession.Exec(capture->Id, {values[0], Utf8FromWide(file), kScreenshotVariable});
      // The outcome is awaited only when the plug-in accepts the call (1); otherwise the empty
      // variable leads to the no-picture failure.
      if (accepted == 1)
        hostsim::PumpMessagesUntil([this] { return FFailed || !FVariables.Value(kScreenshotVariable).empty(); },
                                   kScreenshotWaitMs);
      FTranscript.Leave();
      if (FFailed) return false;
      const std::string outcome = FVariables.Value(kScreenshotVariable);
      // Any outcome other than exactly "True" fails, with the plug-in's text as the message.
      if (outcome != "True")
        return Fail(where, step.Line,
                    "Screenshot of \"" + values[0] + "\": " +
                        (outcome.empty() ? "no picture after " + std::to_string(kScreenshotWaitMs) + " ms" : outcome),
                    kExitRunFailed);
      FTranscript.Line(head + "Screenshot of \"" + values[0] + "\" written to " + Utf8FromWide(file) + " (" +
                       std::to_string(FileSize(file)) + " bytes)");
      return true;
    }
    case TBuiltin::GoSub: {
      // Looked up in upper case, so GoSub startup reaches :Startup.
      const auto it = FPublication.Scripts.find(UpperAscii(values[0]));
      if (it == FPublication.Scripts.end())
        return Fail(where, step.Line, "GoSub to a label the publication does not have: :" + values[0],
                    kExitPublicationError);
      // Depth counts GoSub and handed scripts together, up to kMaxDepth nested levels.
      if (FDepth >= kMaxDepth)
        return Fail(where, step.Line, "scripts call each other more than " + std::to_string(kMaxDepth) + " deep",
                    kExitRunFailed);
      FTranscript.Line(head + "GoSub :" + values[0]);
      FTranscript.Enter();
      ++FDepth;
      const bool ok = RunSteps(it->second, "line");
      --FDepth;
      FTranscript.Leave();
      return ok;
    }
    case TBuiltin::None: break;
  }
  return true;
}

// Runs nested inside whatever step was running when the plug-in handed the script over, so it
// returns nothing and leaves any failure in FFailed and FExitCode, where the running RunSteps
// finds it after the current step.
void TScriptExecutor::RunHandedScript(const std::string& script) {
  if (FFailed) {
    FTranscript.Line("the plug-in runs a script, skipped: the run has already failed");
    return;
  }
  FTranscript.Line("the plug-in runs a script: " + TTranscript::Show(script));
  std::vector<TScriptStep> steps;
  std::string error;
  // Parse errors set FFailed and FExitCode directly; no earlier failure can exist here, since that
  // case returned above.
  if (!ParseScriptText(script, steps, error)) {
    FTranscript.Error("in the script the plug-in ran: " + error);
    FFailed = true;
    FExitCode = kExitPublicationError;
    return;
  }
  if (FDepth >= kMaxDepth) {
    FTranscript.Error("scripts call each other more than " + std::to_string(kMaxDepth) + " deep");
    FFailed = true;
    FExitCode = kExitRunFailed;
    return;
  }
  FTranscript.Enter();
  ++FDepth;
  // The result is not needed: a failure stays in FFailed for the step that was running.
  RunSteps(steps, "script line");
  --FDepth;
  FTranscript.Leave();
}

}  // namespace runner
