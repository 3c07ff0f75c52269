// The browser process behind the clients: its output, its life with the client processes, and
// one browser shared by the processes that use one user-data folder. Each row runs clients in
// processes of their own (this program with --client, main.cpp) on a fresh user-data folder.
#include <string>

#include "conformance.h"
#include "toolhost/test_env.h"

namespace conformance {
namespace {

// A process handle that is closed (and the process ended, if it still runs) with its holder.
class ClientProcess {
 public:
  ClientProcess(const std::wstring& mode, const std::wstring& folder) : handle_(StartClientProcess(mode, folder)) {}
  ~ClientProcess() {
    if (!handle_) return;
    TerminateProcess(handle_, 99);
    WaitForSingleObject(handle_, 10000);
    CloseHandle(handle_);
  }
  ClientProcess(const ClientProcess&) = delete;
  ClientProcess& operator=(const ClientProcess&) = delete;
  HANDLE get() const { return handle_; }
  // Waits for the process's end (up to `ms`); its exit code, or -1 when it still runs.
  long Ended(DWORD ms) const {
    if (WaitForSingleObject(handle_, ms) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(handle_, &code);
    return static_cast<long>(code);
  }

 private:
  HANDLE handle_;
};

// Waits (the message loop of this thread running) until the file exists.
[[maybe_unused]] bool FileAppears(const std::wstring& path, DWORD ms = 60000) {
  return PumpUntil([&] { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }, ms);
}

TEST(BrowserProcess, ItsOwnOutputGoesToALogOfTheEngineNotToTheClientsStreams) {
  CONFORMANCE_SOURCE(
      "WebView2 runs the browser as a process of its own whose output the host application never receives "
      "(Process model for WebView2 apps); the engine keeps it in <user-data folder>\\browser-output.log");
  TempFolder folder(L"output");
  const std::wstring streams = folder.path() + L"client-streams.txt";
  {
    // The client's standard output and error go to a file; its browser must write nothing there.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE file = CreateFileW(streams.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    std::wstring commandLine = ClientCommandLine(L"page", folder.path());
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
  EXPECT_TRUE(PumpUntil([&] { return ChromiumProcesses(folder.path()) == 0; }));
  EXPECT_EQ("\"client\"", testhost::ReadFileBytes(folder.path() + L"client-page"));
  const std::string output = testhost::ReadFileBytes(streams);
  EXPECT_EQ(std::string::npos, output.find("DevTools listening")) << output;
  EXPECT_NE(std::string::npos,
            testhost::ReadFileBytes(folder.path() + L"browser-output.log").find("DevTools listening"));
}

}  // namespace
}  // namespace conformance
