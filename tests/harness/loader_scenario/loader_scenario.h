#pragma once
// One loader scenario: a "host" folder holding the runner (the host executable), a "plugin"
// folder holding a copy of the plug-in, an empty "cwd" folder, and a private log. The runner
// runs in a fresh process, because the loader state lasts for the life of a process.
#include <string>
#include <vector>
#include "test_env.h"

class TLoaderScenario {
 public:
  explicit TLoaderScenario(const std::wstring& pluginFolderName = L"plugin");
  ~TLoaderScenario();

  std::wstring Root, Host, Plugin, Cwd;  // folders, each with a trailing backslash
  bool Ready = false;                    // the runner and the plug-in copy are in place
  std::wstring PluginFile() const { return Plugin + L"zkTamrelDesk.nbp"; }

  // Copies a fixture loader ("complete", "partial", "marker": one that leaves a marker when
  // its code runs, or "dependent": one that imports from fixture_dependency.dll) to
  // <folder>WebView2Loader.dll.
  void PlaceLoader(const std::wstring& folder, const char* kind);
  // Copies a fixture library under its own name (e.g. "fixture_dependency.dll") into a folder.
  void PlaceFixture(const std::wstring& folder, const wchar_t* fileName);
  // Whether the code of that marked fixture DLL ran (its "<path>.loaded" marker exists).
  static bool MarkerLeft(const std::wstring& dllPath);
  // Lays out an installed runtime's version folder <root>rt\<name> with a fixture as its engine
  // library EBWebView\x86\EmbeddedBrowserWebView.dll (a fixture's file name without ".dll":
  // "fake_runtime_engine", or a loader's, which lacks the engine's entry); the folder's path,
  // without a trailing backslash.
  std::wstring PlaceRuntime(const std::wstring& name, const char* fixture);

  // Runs the runner from `host` with `currentDir`, loading `pluginPath`; the result lines.
  std::vector<std::string> Run(const std::vector<std::wstring>& operations, const std::wstring& pluginPath,
                               const std::wstring& currentDir);
  std::vector<std::string> Run(const std::vector<std::wstring>& operations) {
    return Run(operations, PluginFile(), Cwd);
  }

  // Texts of the log lines under the "NeoBookDependency" tag.
  std::vector<std::string> DependencyLines() const;

 private:
  testhost::TScopedLocalAppData FAppData;
};

std::string Narrow(const std::wstring& path);  // UTF-8, as log and results carry it
