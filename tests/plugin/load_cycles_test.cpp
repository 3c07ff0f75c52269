// A host may load and unload the plug-in many times in one process: each cycle must give back
// what the C++ run-time took (thread-local storage indexes are few: about 1,088 a process).
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>
#include "test_env.h"

using namespace testhost;

namespace {
// How many indexes the process can still take: every index the cycles kept, whichever it is,
// makes this smaller (the lowest free index alone would not move when a higher one is kept).
size_t FreeTlsIndexes() {
  std::vector<DWORD> taken;
  for (DWORD index = TlsAlloc(); index != TLS_OUT_OF_INDEXES; index = TlsAlloc()) taken.push_back(index);
  for (DWORD index : taken) TlsFree(index);
  return taken.size();
}
}  // namespace

// A cycle that keeps an index leaves one fewer free, so the count below shows a leak of every
// cycle at once; two hundred cycles also show one that leaks only now and then.
TEST(LoadCycles, TwoHundredLoadsAndUnloadsLoseNoThreadLocalStorageIndex) {
  TScopedTempDir appData(L"cycles");
  TScopedEnvironmentVariable localAppData(L"LOCALAPPDATA", appData.Path().c_str());
  const std::wstring plugin = DefaultPluginPath();
  // A grid for an element ID that is not one fails through a C++ exception, so each cycle runs
  // the run-time's exception and thread support; a Navigate without a browser fails without one.
  using TExecAction = int(__attribute__((regparm(3), stdcall))*)(int32_t, char**);
  const size_t before = FreeTlsIndexes();
  for (int cycle = 0; cycle < 200; ++cycle) {
    HMODULE module = LoadLibraryW(plugin.c_str());
    ASSERT_NE(module, nullptr) << "cycle " << cycle << ", error " << GetLastError();
    auto exec = reinterpret_cast<TExecAction>(reinterpret_cast<void*>(GetProcAddress(module, "nbExecAction")));
    ASSERT_NE(exec, nullptr);
    char name[] = "NoSuchRectangle", url[] = "about:blank", badId[] = "not an id", json[] = "{}", result[] = "";
    char* navigate[2] = {name, url};
    EXPECT_EQ(exec(2, navigate), 0) << "cycle " << cycle;
    char* grid[4] = {name, badId, json, result};
    EXPECT_EQ(exec(21, grid), 0) << "cycle " << cycle;
    ASSERT_TRUE(FreeLibrary(module));
  }
  EXPECT_EQ(FreeTlsIndexes(), before);
}
