#pragma once
// The conformance suite: every row asserts one documented statement about WebView2 and names
// where it is documented (CONFORMANCE_SOURCE: shown with a failure, kept as the test's property).
#include <gtest/gtest.h>

#include <string>

#include "client.h"

#define CONFORMANCE_SOURCE(text)     \
  SCOPED_TRACE("documented: " text); \
  ::testing::Test::RecordProperty("source", text)

namespace conformance {

// The user-data folder every in-process test shares (one browser, as one program has one),
// with a trailing backslash; a client in it keeps that browser between the tests.
const std::wstring& SharedFolder();

// A fresh client on the shared folder, started (the test fails when it cannot start).
class ClientTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(S_OK, FClient.Start(SharedFolder())); }
  TClient FClient;
};

// A fresh empty folder, removed with the holder (trailing backslash).
class TTempFolder {
 public:
  explicit TTempFolder(const wchar_t* hint);
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;
  const std::wstring& Path() const { return FPath; }
  std::wstring Write(const std::wstring& relative, const std::string& bytes) const;

 private:
  std::wstring FPath;
};

// The command line that starts this test program again as a client of its own (main.cpp).
std::wstring ClientCommandLine(const std::wstring& mode, std::wstring userDataFolder);
// That client started; its process handle (null when it could not start).
HANDLE StartClientProcess(const std::wstring& mode, const std::wstring& userDataFolder);

}  // namespace conformance
