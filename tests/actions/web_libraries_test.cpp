// Every ready browser serves the WebLibraries folder beside the plug-in on one fixed https host,
// readable by pages of every origin, so that file pages, served apps and pages set from HTML load
// the component libraries from the same address. On the engine double: the mapping call with its
// exact arguments at readiness, and the log lines when the folder or the runtime's support is
// missing.
#include "browser_fixture.h"

using namespace browsertest;

namespace {

constexpr wchar_t kMapping[] = L"SetVirtualHostNameToFolderMapping";
constexpr wchar_t kLibraryHost[] = L"tamreldesk-libraries.example";
constexpr int kAccessAllow = 1;

// The plug-in as a release lays it out: a copy of it in a folder of its own, with or without
// the WebLibraries folder beside it.
class WebLibrariesTest : public BrowserTest {
 protected:
  void StartRelease(bool withLibraries) {
    FRelease = testhost::MakeTempDir(L"release \u00e9");
    ASSERT_FALSE(FRelease.empty());
    FLibraries = FRelease + L"WebLibraries";
    if (withLibraries) {
      ASSERT_TRUE(CreateDirectoryW(FLibraries.c_str(), nullptr));
      ASSERT_TRUE(CreateDirectoryW((FLibraries + L"\\Quill").c_str(), nullptr));
      ASSERT_TRUE(testhost::WriteFileBytes(FLibraries + L"\\Quill\\quill.js", "window.Quill = {};"));
    }
    // The plug-in finds a loader only beside itself or its host program: a copy of the double
    // lies beside it, and the test talks to that copy.
    const std::wstring plugin = FRelease + L"zkTamrelDesk.nbp", loader = FRelease + L"WebView2Loader.dll";
    ASSERT_TRUE(CopyFileW(testhost::DefaultPluginPath().c_str(), plugin.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW((testhost::EngineDirectory() + L"WebView2Loader.dll").c_str(), loader.c_str(), FALSE));
    FHost.reset();  // the plug-in of the fixture goes first
    engine::UseEngineCopy(loader);
    ASSERT_TRUE(engine::Available());
    FHost.reset(new testhost::TTestHost(plugin));
    FHost->Start();
  }
  void TearDown() override {
    BrowserTest::TearDown();  // unloads the plug-in copy before its folder goes
    engine::UseEngineCopy(L"");
    // The double's copy stays loaded (it pins itself), so its file may stay behind.
    if (!FRelease.empty()) testhost::RemoveTree(FRelease);
  }

  // The mappings webview n asked for, as "host|folder|access".
  static std::vector<std::wstring> Mappings(int webview) {
    std::vector<std::wstring> out;
    for (const TEngineCall& c : engine::CallsOf(webview))
      if (c.Name == kMapping) out.push_back(c.Args);
    return out;
  }
  size_t LogCount(const std::string& prefix) const {
    size_t count = 0;
    for (const std::string& text : LogTexts())
      if (text.rfind(prefix, 0) == 0) ++count;
    return count;
  }

  std::wstring FRelease, FLibraries;
};

TEST_F(WebLibrariesTest, EveryReadyBrowserServesTheFolderToAllOriginsBeforeItsFirstPage) {
  ASSERT_NO_FATAL_FAILURE(StartRelease(true));
  const std::wstring mapping = std::wstring(kLibraryHost) + L"|" + FLibraries + L"|" + std::to_wstring(kAccessAllow);
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1", L"https://example.org/start"), 1);
  ASSERT_TRUE(WaitReady(1));
  DrainPostedMessages();
  EXPECT_EQ(Mappings(1), std::vector<std::wstring>{mapping});
  // The first page may already need the libraries.
  const std::vector<TEngineCall> calls = engine::CallsOf(1);
  const int mapped = FindCall(calls, kMapping), navigated = FindCall(calls, L"Navigate");
  ASSERT_GE(navigated, 0);
  EXPECT_LT(mapped, navigated);
  EXPECT_TRUE(
      LogHas(testhost::Utf8(L"Web libraries served at https://tamreldesk-libraries.example/ from " + FLibraries)));

  // Each browser has its own mappings; navigations and a served folder of the author's leave the
  // libraries' host alone.
  AddRectangle("Rect2");
  ASSERT_EQ(Create(L"Rect2"), 1);
  ASSERT_TRUE(WaitReady(2));
  DrainPostedMessages();
  EXPECT_EQ(Mappings(2), std::vector<std::wstring>{mapping});
  ASSERT_EQ(Exec("zkTamrelServeFolder", {L"Rect2", FLibraries, L"Quill\\quill.js", L"app.example"}), 1) << LastError();
  EXPECT_EQ(Mappings(2), (std::vector<std::wstring>{mapping, L"app.example|" + FLibraries + L"|0"}));
  EXPECT_EQ(engine::Client().VirtualHostFolder(2, kLibraryHost), FLibraries);
}

TEST_F(WebLibrariesTest, MissingFolderIsLoggedAndTheBrowserWorksWithoutIt) {
  ASSERT_NO_FATAL_FAILURE(StartRelease(false));
  ReadyHost();
  DrainPostedMessages();
  EXPECT_TRUE(Mappings(1).empty());
  EXPECT_TRUE(LogHas(testhost::Utf8(L"Web libraries not served: no folder " + FLibraries)));
  EXPECT_EQ(LogCount("Web libraries not served: "), 1u);
  ASSERT_EQ(Navigate(L"Rect1", L"https://example.org/"), 1);
  EXPECT_FALSE(FHost->HasVar("[LastError]"));
}

TEST_F(WebLibrariesTest, RuntimeWithoutTheInterfaceSkipsTheMappingWithOneLogLine) {
  ASSERT_NO_FATAL_FAILURE(StartRelease(true));
  engine::Client().SetVirtualHostMapping(FALSE, S_OK);
  ReadyHost();
  DrainPostedMessages();
  EXPECT_TRUE(Mappings(1).empty());
  EXPECT_EQ(LogCount("Web libraries not served: "), 1u);
  EXPECT_TRUE(LogHas("Web libraries not served: this WebView2 runtime has no ICoreWebView2_3 (HRESULT 0x80004002)."));
  // Nothing is reported to the publication: no action asked for the libraries.
  EXPECT_FALSE(FHost->HasVar("[LastError]"));
  ASSERT_EQ(Navigate(L"Rect1", L"https://example.org/"), 1);
}

TEST_F(WebLibrariesTest, RefusedMappingIsLoggedWithItsHresult) {
  ASSERT_NO_FATAL_FAILURE(StartRelease(true));
  engine::Client().SetVirtualHostMapping(TRUE, E_ACCESSDENIED);
  ReadyHost();
  DrainPostedMessages();
  EXPECT_EQ(Mappings(1).size(), 1u);
  EXPECT_TRUE(
      LogHas("Web libraries not served: SetVirtualHostNameToFolderMapping failed for tamreldesk-libraries.example "
             "(HRESULT 0x80070005)."));
  EXPECT_FALSE(FHost->HasVar("[LastError]"));
}

}  // namespace
