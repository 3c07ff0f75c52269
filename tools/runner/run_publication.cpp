/*
 * Drives one command-line run. Run resolves the publication file, parses it, finds the plug-in in
 * the release folder and loads it through a plugin session. It then checks every script step
 * against the catalogue, builds the window and has a script executor run :Startup. The host-side
 * callbacks are lambdas over Run's locals and read an executor pointer and a window that are set
 * only for the running phase, so earlier or later calls see null. Teardown order matters: run mode
 * ends, the session is released, then the window is destroyed. MatchesExpected and FirstDifference
 * share one glob walk for Expect.
 */
#include "run_publication.h"
#include <windows.h>
#include <memory>
#include <stdexcept>
#include "catalogue.h"
#include "module_report.h"
#include "plugin_session.h"
#include "publication.h"
#include "publication_window.h"
#include "script_executor.h"
#include "text.h"
#include "transcript.h"
#include "variables.h"

namespace runner {
namespace {
// Falls back to the path as given when GetFullPathNameW fails (0) or needs a larger buffer, in
// which case n is the required size.
std::wstring FullPath(const std::wstring& path) {
  wchar_t buffer[MAX_PATH * 4];
  const DWORD n = GetFullPathNameW(path.c_str(), MAX_PATH * 4, buffer, nullptr);
  return n > 0 && n < MAX_PATH * 4 ? std::wstring(buffer, n) : path;
}

// A trailing forward slash also counts as ending the folder; an empty path stays empty instead of
// becoming a root.
std::wstring WithBackslash(std::wstring folder) {
  if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  return folder;
}

// Keeps the trailing separator; a bare file name gives an empty string because npos + 1 wraps to
// 0.
std::wstring FolderOf(const std::wstring& file) { return file.substr(0, file.find_last_of(L"\\/") + 1); }

bool IsFolder(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Reads in 64 KB chunks until ReadFile fails or returns 0 bytes; a file that cannot be opened
// yields empty text, which ParsePublication rejects for lacking :Startup.
std::string ReadWholeFile(const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::string();
  std::string out;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got) out.append(buffer, got);
  CloseHandle(h);
  return out;
}

bool IsFile(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Every line of every script, checked against the plug-in's actions before anything runs.
int CheckScripts(const TPublication& publication, const TCatalogue& catalogue, TTranscript& transcript) {
  // Every failing step is counted rather than stopping at the first, so one run reports all
  // problems. Scripts are visited in map order, alphabetically by upper-case label, not in file
  // order.
  int problems = 0, lines = 0;
  for (const auto& script : publication.Scripts)
    for (const auto& step : script.second) {
      ++lines;
      const std::string problem = CheckStep(step, catalogue, publication);
      if (problem.empty()) continue;
      transcript.Error("line " + std::to_string(step.Line) + ": " + problem);
      ++problems;
    }
  if (problems == 0)
    transcript.Line("checked " + std::to_string(lines) + " script line(s) in " +
                    std::to_string(publication.Scripts.size()) +
                    " script(s): every action is known and has its "
                    "parameters");
  return problems;
}

// Returns the plug-in's full path, or an empty string after logging and setting exitCode to
// kExitPluginMissing; exitCode is untouched on success, so callers test for empty and return
// exitCode.
std::wstring PluginIn(const TRunOptions& options, TTranscript& transcript, int& exitCode) {
  const std::wstring release = WithBackslash(FullPath(options.ReleaseFolder));
  if (!IsFolder(release)) {
    transcript.Error("release folder not found: " + Utf8FromWide(release) +
                     " (bash scripts/build.sh makes dist/zkTamrelDesk/; --release names another folder)");
    exitCode = kExitPluginMissing;
    return std::wstring();
  }
  const std::wstring plugin = release + L"zkTamrelDesk.nbp";
  if (!IsFile(plugin)) {
    transcript.Error("the release folder has no plug-in: " + Utf8FromWide(plugin) + " is missing");
    exitCode = kExitPluginMissing;
    return std::wstring();
  }
  return plugin;
}

// {"a","b"} gives "a, b"; an empty list gives empty text.
std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const auto& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

// One line: the slot count, the entries the host changed, and, only when present, entries the
// plug-in redirected itself and names not looked up.
void ReportImports(HMODULE module, TTranscript& transcript) {
  const TImportReport report = ReadImportTable(module);
  std::string line = "plug-in import table: " + std::to_string(report.Slots) + " slot(s) compared, ";
  line += report.Changed.empty() ? std::string("none changed by the host")
                                 : std::to_string(report.Changed.size()) + " changed: " + Joined(report.Changed);
  if (!report.OwnRedirects.empty()) line += "; redirected by the plug-in itself: " + Joined(report.OwnRedirects);
  if (!report.Unknown.empty()) line += "; not looked up: " + Joined(report.Unknown);
  transcript.Line(line);
}

// The catalogue as an author needs it: each action with the number of its parameters.
int ListActions(const TRunOptions& options, TTranscript& transcript) {
  // Uses a default-constructed THostSide, unlike Run, which wires its callbacks; Start fills the
  // catalogue that is then printed as name and parameter count.
  int exitCode = kExitOk;
  const std::wstring plugin = PluginIn(options, transcript, exitCode);
  if (plugin.empty()) return exitCode;
  std::unique_ptr<TPluginSession> session;
  try {
    session.reset(new TPluginSession(plugin, THostSide()));
  } catch (const std::exception& e) {
    transcript.Error("the plug-in " + Utf8FromWide(plugin) + " could not be loaded: " + e.what());
    return kExitPluginMissing;
  }
  session->Start();
  for (int i = 0; i < session->Catalogue().ActionCount(); ++i) {
    const TActionInfo& a = session->Catalogue().At(i);
    transcript.Line(a.Name + " " + std::to_string(a.Count));
  }
  return kExitOk;
}

int Run(const TRunOptions& options, TTranscript& transcript) {
  // Listing actions needs no publication file.
  if (options.ListActions) return ListActions(options, transcript);
  const std::wstring file = FullPath(options.PublicationFile);
  if (!IsFile(file)) {
    transcript.Error("publication file not found: " + Utf8FromWide(file));
    return kExitPublicationError;
  }
  TPublication publication;
  std::string error;
  if (!ParsePublication(ReadWholeFile(file), publication, error)) {
    transcript.Error(Utf8FromWide(file) + ": " + error);
    return kExitPublicationError;
  }
  int exitCode = kExitOk;
  const std::wstring plugin = PluginIn(options, transcript, exitCode);
  if (plugin.empty()) return exitCode;
  const std::wstring release = FolderOf(plugin);
  transcript.Line("publication " + Utf8FromWide(file));

  TVariables variables;
  std::unique_ptr<TPublicationWindow> window;
  TScriptExecutor* executor = nullptr;
  THostSide side;
  // These lambdas capture Run's locals by reference. session is declared after everything they
  // use, so on any return it is destroyed first.
  side.FileAdded = [&](const std::string& path) { transcript.Line("publication file registered: " + path); };
  side.VariableSet = [&](const std::string& name, const std::string& value) {
    transcript.Line(name + " = " + TTranscript::Show(value));
    variables.Set(name, value);
  };
  side.RunScript = [&](const std::string& script) {
    // Handed scripts are ignored while no executor exists: during checking, before :Startup and
    // during teardown.
    if (executor) executor->RunHandedScript(script);
  };
  side.Rectangle = [&](const std::string& name) -> HWND { return window ? window->Rectangle(name) : nullptr; };

  std::unique_ptr<TPluginSession> session;
  try {
    session.reset(new TPluginSession(plugin, side));
  } catch (const std::exception& e) {
    transcript.Error("the plug-in " + Utf8FromWide(plugin) + " could not be loaded: " + e.what());
    return kExitPluginMissing;
  }
  session->Start();
  transcript.Line("plug-in " + session->Title() + " (" + session->Author() +
                  "): " + std::to_string(session->Catalogue().ActionCount()) + " actions in " +
                  std::to_string(session->Catalogue().GroupCount()) + " groups");
  // Checking comes before anything is built, so a bad script line never opens a window.
  if (CheckScripts(publication, session->Catalogue(), transcript) > 0) return kExitPublicationError;
  if (options.CheckOnly) return kExitOk;

  window.reset(new TPublicationWindow(publication));
  if (!window->Ok()) {
    transcript.Error("the publication window could not be created");
    return kExitRunFailed;
  }
  for (const auto& r : publication.Rectangles)
    transcript.Line("Rectangle \"" + r.Name + "\" at " + std::to_string(r.Left) + "," + std::to_string(r.Top) + ", " +
                    std::to_string(r.Width) + "x" + std::to_string(r.Height));
  // Both folders end with a separator because FolderOf keeps it.
  variables.Set("PubDir", Utf8FromWide(FolderOf(file)));
  variables.Set("PlugInDir", Utf8FromWide(release));

  // The pictures folder gets a trailing separator so a relative Screenshot name can be appended to
  // it.
  TScriptExecutor run(publication, *window, *session, variables, transcript,
                      WithBackslash(FullPath(options.PicturesFolder)));
  executor = &run;
  transcript.Line(":Startup");
  transcript.Enter();
  // ParsePublication only succeeds with a STARTUP entry, so at finds it.
  run.RunSteps(publication.Scripts.at("STARTUP"), "line");
  transcript.Leave();
  transcript.Line("end of run mode (message 2)");
  // Run mode ends before the import table is read and the session freed; clearing executor next
  // keeps any later handed script from running.
  session->EndRunMode();
  if (options.ReportModule) ReportImports(session->Module(), transcript);
  executor = nullptr;
  session.reset();
  // ModuleLoaded is asked only after the session is released, to tell whether the plug-in stayed
  // in memory.
  if (options.ReportModule)
    transcript.Line(std::string("plug-in after FreeLibrary: ") +
                    (ModuleLoaded(plugin) ? "still loaded (pinned)" : "unloaded"));
  // The window outlives the plug-in session and is destroyed last.
  window.reset();
  // The exit code is the first failure's, since Fail records it only once.
  if (run.Failed()) {
    transcript.Line("run failed after " + std::to_string(run.LinesRun()) + " line(s)");
    return run.ExitCode();
  }
  transcript.Line("run complete: " + std::to_string(run.LinesRun()) + " line(s) ran, " +
                  std::to_string(run.ExpectationsHeld()) + " Expect line(s) held");
  return kExitOk;
}
}  // namespace

// On a star it records the star and the current actual position; on a later mismatch it retries
// with the star swallowing one more byte. Example: "abXcd" against "ab*d" matches "ab", records
// the star at 2, fails 'X' and 'c' against 'd' and absorbs them, then matches 'd' with e at the
// end. Trailing stars match empty text, and an empty expected text matches only an empty actual.
bool MatchesExpected(const std::string& actual, const std::string& expected) {
  // Iterative glob match with backtracking to the last star.
  size_t a = 0, e = 0, star = std::string::npos, mark = 0;
  while (a < actual.size()) {
    if (e < expected.size() && expected[e] == '*') {
      star = e++;
      mark = a;
    } else if (e < expected.size() && expected[e] == actual[a]) {
      ++a;
      ++e;
    } else if (star != std::string::npos) {
      e = star + 1;
      a = ++mark;
    } else {
      return false;
    }
  }
  while (e < expected.size() && expected[e] == '*') ++e;
  return e == expected.size();
}

// reached keeps the pair with the furthest actual offset, ties going to the further expected
// offset, so backtracking never lowers it. For "abc" against "abd" the walk stops at a=2, e=2,
// giving {2,2}; best starts at {0,0}.
TDifference FirstDifference(const std::string& actual, const std::string& expected) {
  // The same walk as MatchesExpected, keeping the furthest point it reached.
  TDifference best;
  size_t a = 0, e = 0, star = std::string::npos, mark = 0;
  const auto reached = [&] {
    if (a > best.Actual || (a == best.Actual && e > best.Expected)) best = {a, e};
  };
  while (a < actual.size()) {
    if (e < expected.size() && expected[e] == '*') {
      star = e++;
      mark = a;
      reached();
    } else if (e < expected.size() && expected[e] == actual[a]) {
      ++a;
      ++e;
      reached();
    } else if (star != std::string::npos) {
      e = star + 1;
      a = ++mark;
    } else {
      break;
    }
  }
  return best;
}

// The transcript lives here, so an escaping exception is reported in the same output and becomes
// kExitRunFailed.
int RunPublication(const TRunOptions& options) {
  TTranscript transcript;
  try {
    return Run(options, transcript);
  } catch (const std::exception& e) {
    transcript.Error(std::string("the run stopped: ") + e.what());
    return kExitRunFailed;
  }
}

}  // namespace runner
