// The browser process behind the clients: its output, its life with the client processes, and
// one browser shared by the processes that use one user-data folder. Each row runs clients in
// processes of their own (this program with --client, main.cpp) on a fresh user-data folder.
#include <string>

#include "conformance.h"
#include "toolhost/test_env.h"

namespace conformance {
namespace {

// A process handle that is closed (and the process ended, if it still runs) with its holder.
class TClientProcess {
 public:
  TClientProcess(const std::wstring& mode, const std::wstring& folder) : FHandle(StartClientProcess(mode, folder)) {}
  ~TClientProcess() {
    if (!FHandle) return;
    TerminateProcess(FHandle, 99);
    WaitForSingleObject(FHandle, 10000);
    CloseHandle(FHandle);
  }
  TClientProcess(const TClientProcess&) = delete;
  TClientProcess& operator=(const TClientProcess&) = delete;
  HANDLE Get() const { return FHandle; }
  // Waits for the process's end (up to `ms`); its exit code, or -1 when it still runs.
  long Ended(DWORD ms) const {
    if (WaitForSingleObject(FHandle, ms) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(FHandle, &code);
    return static_cast<long>(code);
  }

 private:
  HANDLE FHandle;
};

// Waits (the message loop of this thread running) until the file exists.
bool FileAppears(const std::wstring& path, DWORD ms = 60000) {
  return PumpUntil([&] { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }, ms);
}

TEST(BrowserProcess, ItsOwnOutputGoesToALogOfTheEngineNotToTheClientsStreams) {
  CONFORMANCE_SOURCE(
      "WebView2 runs the browser as a process of its own whose output the host application never receives "
      "(Process model for WebView2 apps); the engine keeps it in <user-data folder>\\browser-output.log");
  TTempFolder folder(L"output");
  const std::wstring streams = folder.Path() + L"client-streams.txt";
  {
    // The client's standard output and error go to a file; its browser must write nothing there.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE file = CreateFileW(streams.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    std::wstring commandLine = ClientCommandLine(L"page", folder.Path());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = file;
    startup.hStdError = file;
    PROCESS_INFORMATION info{};
    const BOOL started =
        CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info);
    CloseHandle(file);
    ASSERT_TRUE(started);
    CloseHandle(info.hThread);
    const DWORD waited = WaitForSingleObject(info.hProcess, 120000);
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    if (waited != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 99);
    CloseHandle(info.hProcess);
    ASSERT_EQ(WAIT_OBJECT_0, waited);
    EXPECT_EQ(0u, code);
  }
  EXPECT_TRUE(PumpUntil([&] { return ChromiumProcesses(folder.Path()) == 0; }));
  EXPECT_EQ("\"client\"", testhost::ReadFileBytes(folder.Path() + L"client-page"));
  const std::string output = testhost::ReadFileBytes(streams);
  EXPECT_EQ(std::string::npos, output.find("DevTools listening")) << output;
  EXPECT_NE(std::string::npos,
            testhost::ReadFileBytes(folder.Path() + L"browser-output.log").find("DevTools listening"));
}

TEST(BrowserProcess, EndsWhenItsClientIsKilled) {
  CONFORMANCE_SOURCE(
      "Process model for WebView2 apps: the browser process and its helpers belong to the host application's "
      "WebView2 instances and end when the last host process using them is gone");
  TTempFolder folder(L"killed");
  TClientProcess client(L"hold", folder.Path());
  ASSERT_TRUE(client.Get());
  ASSERT_TRUE(FileAppears(folder.Path() + L"client-ready")) << "the client did not show its page";
  ASSERT_GT(ChromiumProcesses(folder.Path()), 0);
  ASSERT_TRUE(TerminateProcess(client.Get(), 9));
  ASSERT_EQ(9, client.Ended(10000));
  const DWORD killed = GetTickCount();
  EXPECT_TRUE(PumpUntil([&] { return ChromiumProcesses(folder.Path()) == 0; }))
      << ChromiumProcesses(folder.Path()) << " processes of the folder outlived the client";
  RecordProperty("browser_gone_after_ms", static_cast<int>(GetTickCount() - killed));
}

TEST(BrowserProcess, AClientThatExitsWithoutReleasingEndsAndTakesItsBrowserAlong) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2Controller::Close / process exit: a host that ends while still holding its controller "
      "exits (WebView2 closes the webview with its host), and the browser process ends with its last host");
  TTempFolder folder(L"unreleased");
  TClientProcess client(L"no-release", folder.Path());
  ASSERT_TRUE(client.Get());
  EXPECT_EQ(0, client.Ended(20000)) << "the client did not end on its own";
  EXPECT_TRUE(PumpUntil([&] { return ChromiumProcesses(folder.Path()) == 0; }))
      << ChromiumProcesses(folder.Path()) << " processes of the folder outlived the client";
}

TEST(BrowserProcess, IsSharedByTheProcessesOfOneUserDataFolder) {
  CONFORMANCE_SOURCE(
      "Process model for WebView2 apps: WebView2 instances that use the same user data folder (and the same "
      "environment options) share one browser process, also across host processes");
  TTempFolder folder(L"shared");
  TClient first;
  ASSERT_EQ(S_OK, first.Start(folder.Path()));
  ASSERT_TRUE(first.NavigateToStringAndWait(L"<title>first</title>"));
  const int processes = ChromiumProcesses(folder.Path());
  // A second process on the folder gets a working browser: the running one.
  {
    TClientProcess second(L"page", folder.Path());
    ASSERT_TRUE(second.Get());
    ASSERT_EQ(0, second.Ended(60000)) << "the second process got no working browser";
  }
  EXPECT_EQ("\"client\"", testhost::ReadFileBytes(folder.Path() + L"client-page"));
  // Its end left the shared browser to the first process.
  EXPECT_EQ(L"\"first\"", first.Eval(L"document.title"));
  EXPECT_TRUE(PumpUntil([&] { return ChromiumProcesses(folder.Path()) == processes; }));
  // The first process letting go leaves it to a second one that still uses it.
  TClientProcess holder(L"hold", folder.Path());
  ASSERT_TRUE(holder.Get());
  ASSERT_TRUE(FileAppears(folder.Path() + L"client-ready"));
  first.Release();
  EXPECT_GT(ChromiumProcesses(folder.Path()), 0) << "the browser ended under the other process";
  EXPECT_EQ(-1, holder.Ended(0)) << "the other process ended with the browser";
  ASSERT_TRUE(TerminateProcess(holder.Get(), 9));
  EXPECT_TRUE(PumpUntil([&] { return ChromiumProcesses(folder.Path()) == 0; }));
}

}  // namespace
}  // namespace conformance
