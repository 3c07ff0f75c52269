// The conformance suite's entry point. With "--client <mode> <user-data folder>" the program is
// instead a plain WebView2 client in a process of its own, for the rows about processes:
//   hold     starts a browser, shows a page, writes "ready" to <folder>client-ready and waits
//            for ever (the test kills it);
//   no-release  starts a browser, shows a page and returns from main without releasing
//            anything (the process must still end);
//   page     starts a browser, shows a page, and writes the page's result to <folder>client-page.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <memory>

#include "conformance.h"
#include "toolhost/test_env.h"

namespace conformance {
namespace {

std::unique_ptr<testhost::TScopedTempDir> GShared;
std::unique_ptr<TClient> GKeeper;

class TSharedBrowser : public ::testing::Environment {
 public:
  void SetUp() override {
    GShared = std::make_unique<testhost::TScopedTempDir>(L"conformance");
    GKeeper = std::make_unique<TClient>();
    ASSERT_EQ(S_OK, GKeeper->Start(SharedFolder()));
  }
  void TearDown() override {
    GKeeper.reset();
    // The engine ends the folder's browser with its last client.
    EXPECT_TRUE(PumpUntil([] { return ChromiumProcesses(SharedFolder()) == 0; }, 15000));
    GShared.reset();
  }
};

int RunClient(const std::wstring& mode, std::wstring folder) {
  if (folder.empty() || folder.back() != L'\\') folder += L'\\';
  auto* client = new TClient();  // never released in "no-release"
  if (FAILED(client->Start(folder))) return 2;
  if (!client->NavigateToStringAndWait(L"<title>client</title><p>client page</p>")) return 3;
  if (mode == L"page") {
    testhost::WriteFileBytes(folder + L"client-page", testhost::Utf8(client->Eval(L"document.title")));
    delete client;
    return 0;
  }
  if (mode == L"hold") {
    testhost::WriteFileBytes(folder + L"client-ready", "ready");
    for (;;) PumpUntil([] { return false; }, 1000);
  }
  return 0;  // "no-release": the webview, controller and environment are still held
}

}  // namespace

const std::wstring& SharedFolder() { return GShared->Path(); }

TTempFolder::TTempFolder(const wchar_t* hint) : FPath(testhost::MakeTempDir(hint)) {}
TTempFolder::~TTempFolder() { testhost::RemoveTree(FPath); }
std::wstring TTempFolder::Write(const std::wstring& relative, const std::string& bytes) const {
  const std::wstring path = FPath + relative;
  testhost::WriteFileBytes(path, bytes);
  return path;
}

std::wstring ClientCommandLine(const std::wstring& mode, std::wstring userDataFolder) {
  wchar_t exe[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  // Without its trailing backslash, which would escape the closing quote.
  while (!userDataFolder.empty() && userDataFolder.back() == L'\\') userDataFolder.pop_back();
  return L"\"" + std::wstring(exe) + L"\" --client " + mode + L" \"" + userDataFolder + L"\"";
}

HANDLE StartClientProcess(const std::wstring& mode, const std::wstring& userDataFolder) {
  std::wstring commandLine = ClientCommandLine(mode, userDataFolder);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return nullptr;
  CloseHandle(info.hThread);
  return info.hProcess;
}

}  // namespace conformance

int wmain(int argc, wchar_t** argv) {
  if (argc == 4 && std::wstring(argv[1]) == L"--client") return conformance::RunClient(argv[2], argv[3]);
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new conformance::TSharedBrowser);
  const int rc = RUN_ALL_TESTS();
  std::fflush(stdout);
  std::fflush(stderr);
  // As the other test programs: skip the process-exit path, which under Wine can stall.
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(rc));
  return rc;
}
