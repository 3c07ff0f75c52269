#pragma once
// Runs a publication against the plug-in: loads it from a release folder as the host does,
// learns its actions, checks every script line, builds the window and its Rectangles, runs
// the :Startup script and every script the plug-in hands back, and ends run mode.
#include <string>

namespace runner {

enum TExitCode {
  kExitOk = 0,                // every line ran and every Expect held
  kExitRunFailed = 1,         // a line failed while running: Expect, WaitFor, Screenshot, Delay, GoSub depth
  kExitPublicationError = 2,  // the publication cannot run: file missing, syntax, unknown action or Rectangle, count
  kExitPluginMissing = 3,     // no release folder, no plug-in in it, or the plug-in does not load
  kExitUsage = 4              // a wrong command line (the usage is printed); --help ends with 0
};

struct TRunOptions {
  std::wstring PublicationFile;  // as given
  std::wstring ReleaseFolder;    // folder of zkTamrelDesk.nbp
  std::wstring PicturesFolder;   // where relative Screenshot files go
  bool CheckOnly = false;        // check the scripts against the plug-in's actions, run nothing
  bool ListActions = false;      // print the plug-in's actions with their parameter counts, run nothing
  // After the run: whether the plug-in's import table is still as the loader wrote it, and
  // whether the plug-in stays loaded once the host has freed it (a check for the tests).
  bool ReportModule = false;
};

int RunPublication(const TRunOptions& options);

// Wildcard comparison of Expect: "*" in the expected text stands for any run of characters.
bool MatchesExpected(const std::string& actual, const std::string& expected);

// Where a text and its expectation part, as byte offsets into each: for a plain expected text
// the first byte that differs (or the end of the shorter); with "*" in it, the furthest byte of
// the actual text that any way of matching reaches.
struct TDifference {
  size_t Actual = 0, Expected = 0;
};
TDifference FirstDifference(const std::string& actual, const std::string& expected);

}  // namespace runner
