// tamrel_runner: runs a publication file against the plug-in of a release folder.
//   tamrel_runner [--release <folder>] [--pictures <folder>] [--check] [--report-module] <publication file>
//   tamrel_runner [--release <folder>] --actions
//   tamrel_runner [--release <folder>] --smoke [<plug-in file>]
//   tamrel_runner --help
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <cstdio>
#include <string>
#include "run_publication.h"
#include "smoke_run.h"

namespace {
void Usage() {
  std::fputs(
      "usage: tamrel_runner [--release <folder>] [--pictures <folder>] [--check] <publication file>\n"
      "  --release   folder holding zkTamrelDesk.nbp (default dist\\zkTamrelDesk)\n"
      "  --pictures  folder for the pictures of Screenshot lines (default: the current folder)\n"
      "  --check     check every script line against the plug-in's actions, run nothing\n"
      "  --actions   list the plug-in's actions with their parameter counts\n"
      "  --smoke     load the plug-in file given (default: the one in --release) once, print what\n"
      "              VisualNEO receives from it, run nothing; exit code 0 when it registered its actions\n"
      "  --report-module  after the run, say whether the plug-in's import table is as Windows'\n"
      "              loader wrote it and whether the plug-in stays loaded after FreeLibrary (pinned)\n"
      "  --help      show this text\n"
      "exit codes: 0 every line ran and every Expect held; 1 a line failed while running; 2 the\n"
      "publication cannot run (file missing, syntax, unknown action or Rectangle, parameter count);\n"
      "3 no release folder, no plug-in in it, or it does not load; 4 a wrong command line\n",
      stdout);
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
  // Lines end in a line feed alone: the transcript is read on Unix terminals and by tests.
  _setmode(_fileno(stdout), _O_BINARY);
  runner::TRunOptions options;
  options.ReleaseFolder = L"dist\\zkTamrelDesk";
  options.PicturesFolder = L".";
  bool smoke = false;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg == L"--help" || arg == L"-h" || arg == L"/?") {
      Usage();
      return runner::kExitOk;
    }
    if ((arg == L"--release" || arg == L"--pictures") && i + 1 < argc) {
      (arg == L"--release" ? options.ReleaseFolder : options.PicturesFolder) = argv[++i];
    } else if (arg == L"--check") {
      options.CheckOnly = true;
    } else if (arg == L"--actions") {
      options.ListActions = true;
    } else if (arg == L"--smoke") {
      smoke = true;
    } else if (arg == L"--report-module") {
      options.ReportModule = true;
    } else if (!arg.empty() && arg[0] != L'-' && options.PublicationFile.empty()) {
      options.PublicationFile = arg;
    } else {
      Usage();
      return runner::kExitUsage;
    }
  }
  if (smoke) {
    // The smoke run prints as a console program does, in text mode; its file is the plug-in.
    _setmode(_fileno(stdout), _O_TEXT);
    return runner::SmokeRun(options.PublicationFile.empty() ? options.ReleaseFolder + L"\\zkTamrelDesk.nbp"
                                                            : options.PublicationFile);
  }
  if (options.PublicationFile.empty() && !options.ListActions) {
    Usage();
    return runner::kExitUsage;
  }
  const int code = runner::RunPublication(options);
  std::fflush(stdout);
  // Under Wine the process-exit path can stall after the engine's threads are gone; the run is
  // over and everything is written, so end at once.
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
  return code;
}
