/*
 * Lays out a temporary folder tree for a loader test and copies the runner and plug-in into it. It
 * runs the runner as a child process that writes its result lines to a file. The constructor sets
 * Ready only when both copies succeed, and Run refuses to start without it. The destructor removes
 * the whole tree, and DependencyLines reads the private log that FAppData keeps for the scenario's
 * lifetime.
 */
#include "loader_scenario.h"
#include <windows.h>
#include <gtest/gtest.h>

namespace {
std::wstring Fixtures() { return testhost::ExeDirectory() + L"fixtures\\"; }

// A failed create, as for an existing folder, is ignored; the path comes back with a trailing
// backslash.
std::wstring Folder(const std::wstring& path) {
  CreateDirectoryW(path.c_str(), nullptr);
  return path + L"\\";
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Only lines ended by a newline are kept, so "a\nb" gives just "a".
  for (size_t pos; (pos = text.find('\n', start)) != std::string::npos; start = pos + 1)
    lines.push_back(text.substr(start, pos - start));
  return lines;
}
}  // namespace

std::string Narrow(const std::wstring& path) { return testhost::Utf8(path); }

TLoaderScenario::TLoaderScenario(const std::wstring& pluginFolderName) {
  Root = testhost::MakeTempDir(L"loader");
  Host = Folder(Root + L"host");
  Plugin = Folder(Root + pluginFolderName);
  Cwd = Folder(Root + L"cwd");
  Ready = CopyFileW((Fixtures() + L"loader_runner.exe").c_str(), (Host + L"loader_runner.exe").c_str(), FALSE) &&
          CopyFileW(testhost::DefaultPluginPath().c_str(), PluginFile().c_str(), FALSE);
}

TLoaderScenario::~TLoaderScenario() { testhost::RemoveTree(Root); }

void TLoaderScenario::PlaceLoader(const std::wstring& folder, const char* kind) {
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring source = Fixtures() + L"fake_loader_" + testhost::Widen(kind) + L".dll";
  // ASSERT_TRUE in a void function returns from it on failure, so this copy failing stops the
  // call.
  ASSERT_TRUE(CopyFileW(source.c_str(), (folder + L"WebView2Loader.dll").c_str(), FALSE));
}

void TLoaderScenario::PlaceFixture(const std::wstring& folder, const wchar_t* fileName) {
  ASSERT_TRUE(CopyFileW((Fixtures() + fileName).c_str(), (folder + fileName).c_str(), FALSE));
}

bool TLoaderScenario::MarkerLeft(const std::wstring& dllPath) {
  return GetFileAttributesW((dllPath + L".loaded").c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring TLoaderScenario::PlaceRuntime(const std::wstring& name, const char* fixture) {
  const std::wstring version = Folder(Folder(Root + L"rt") + name);
  // Nested as <Root>rt\<name>\EBWebView\x86\, each level created by Folder.
  const std::wstring x86 = Folder(Folder(version + L"EBWebView") + L"x86");
  const std::wstring source = Fixtures() + testhost::Widen(fixture) + L".dll";
  EXPECT_TRUE(CopyFileW(source.c_str(), (x86 + L"EmbeddedBrowserWebView.dll").c_str(), FALSE));
  // Drops the trailing backslash that Folder added.
  return version.substr(0, version.size() - 1);
}

std::vector<std::string> TLoaderScenario::Run(const std::vector<std::wstring>& operations,
                                              const std::wstring& pluginPath, const std::wstring& currentDir) {
  if (!Ready) {
    ADD_FAILURE() << "the scenario folders could not be laid out";
    return {};
  }
  const std::wstring results = Root + L"results.txt";
  // Deleted first, so a results file from an earlier run is never read as this run's.
  DeleteFileW(results.c_str());
  std::wstring command = L"\"" + Host + L"loader_runner.exe\" \"" + pluginPath + L"\" \"" + results + L"\"";
  for (const auto& op : operations) command += L" \"" + op + L"\"";

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into its command line, so it gets a writable copy.
  std::vector<wchar_t> line(command.begin(), command.end());
  line.push_back(L'\0');
  // The child inherits this process's environment, the private LOCALAPPDATA included.
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, currentDir.c_str(), &startup,
                      &process)) {
    ADD_FAILURE() << "cannot start the runner, error " << GetLastError();
    return {};
  }
  const DWORD waited = WaitForSingleObject(process.hProcess, 120000);  // a hang guard only
  // Starts at 1, so a failed GetExitCodeProcess reads as a runner failure.
  DWORD exitCode = 1;
  GetExitCodeProcess(process.hProcess, &exitCode);
  // Both handles are closed before the expectations, so a failed check leaks neither.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  EXPECT_EQ(waited, WAIT_OBJECT_0);
  EXPECT_EQ(exitCode, 0u) << "runner failed";
  return SplitLines(testhost::ReadFileBytes(results));
}

std::vector<std::string> TLoaderScenario::DependencyLines() const {
  const std::string tag = "NeoBookDependency | ";
  std::vector<std::string> texts;
  for (const auto& line : FAppData.LogLines()) {
    // Keeps the text after " | " and the tag: for "x | NeoBookDependency | found" it keeps
    // "found".
    const size_t at = line.find(" | " + tag);
    if (at != std::string::npos) texts.push_back(line.substr(at + 3 + tag.size()));
  }
  return texts;
}
