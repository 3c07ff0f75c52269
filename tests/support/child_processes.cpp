/*
 * Runs copies of this test program as child processes that start at the same moment. Each child
 * receives its number and the start event's name through an environment variable and waits on that
 * event. The parent signals the event once, which frees every child, then waits for each one to
 * exit.
 */
#include "child_processes.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>
#include "test_env.h"

namespace supporttest {

void RunChildrenTogether(const wchar_t* markVariable, const std::wstring& eventPrefix, int count) {
  const std::wstring eventName = eventPrefix + std::to_wstring(GetCurrentProcessId());
  HANDLE start = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
  ASSERT_NE(start, nullptr);
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::vector<HANDLE> children;
  for (int child = 0; child < count; ++child) {
    const std::wstring value = std::to_wstring(child) + L"|" + eventName;
    // The variable is set only while this child is created, so each child inherits its own number.
    const testhost::TScopedEnvironmentVariable mark(markVariable, value.c_str());
    // The filter excludes every test, so a child does only its start-up work.
    std::wstring command = L"\"" + std::wstring(exe) + L"\" --gtest_filter=-*";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    const BOOL started =
        CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    EXPECT_TRUE(started) << "child " << child << ", error " << GetLastError();
    if (!started) break;
    CloseHandle(process.hThread);
    children.push_back(process.hProcess);
  }
  Sleep(200);  // let every child reach the start line
  SetEvent(start);
  for (HANDLE child : children) {
    EXPECT_EQ(WaitForSingleObject(child, 120000), WAIT_OBJECT_0);
    CloseHandle(child);
  }
  CloseHandle(start);
}

}  // namespace supporttest
