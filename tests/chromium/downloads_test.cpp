// zkTamrelDownloads in a real browser: a download that a served page starts lands in the chosen
// folder with its content (a taken name gets a number), the variable receives its JSON line;
// with block nothing is saved.
#include "chromium_fixture.h"

#include <fstream>
#include <sstream>

namespace chromiumtest {
namespace {

std::string ReadAll(const std::wstring& path) {
  std::ifstream in(testhost::Ansi(path), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class PageDownloads : public ChromiumTest {
 protected:
  void SetUp() override {
    ReadyHost("Down");
    FSite.Write(L"site\\index.html",
                "<!doctype html><title>downloads</title><a href=\"report.txt\" download>report</a>");
    FSite.Write(L"site\\report.txt", "the quarterly figures\n");
  }
  void Serve() {
    ASSERT_TRUE(Navigated("Down", [&] {
      ASSERT_EQ(ExecW(25, {L"Down", FSite.Path() + L"site", L"", L"down.example"}), 1) << Host().Var("[LastError]");
    }));
  }
  // Clicks the page's link and returns what the variable receives.
  std::string Download() {
    return NextValueOf("[Saved]", [&] { ASSERT_EQ(Exec(4, {"Down", "document.querySelector('a').click()", ""}), 1); });
  }

  TTempFolder FSite;
  TTempFolder FTarget;
};

TEST_F(PageDownloads, LandInTheFolderWithTheirContent) {
  ASSERT_EQ(ExecW(35, {L"Down", FTarget.Path(), L"[Saved]", L""}), 1) << Host().Var("[LastError]");
  Serve();
  std::wstring folderJson;
  for (wchar_t c : FTarget.Path()) folderJson += c == L'\\' ? std::wstring(L"\\\\") : std::wstring(1, c);
  EXPECT_EQ(Download(), "{\"url\":\"https://down.example/report.txt\",\"file\":\"" + testhost::Ansi(folderJson) +
                            "report.txt\",\"state\":\"completed\",\"bytes\":22,\"reason\":\"\"}");
  EXPECT_EQ(ReadAll(FTarget.Path() + L"report.txt"), "the quarterly figures\n");
  // The name is taken now: the next one gets a number.
  EXPECT_NE(Download().find("report (1).txt"), std::string::npos);
  EXPECT_EQ(ReadAll(FTarget.Path() + L"report (1).txt"), "the quarterly figures\n");
}

TEST_F(PageDownloads, BlockLeavesNothing) {
  ASSERT_EQ(ExecW(35, {L"Down", L"block", L"[Saved]", L""}), 1) << Host().Var("[LastError]");
  Serve();
  EXPECT_EQ(Download(),
            "{\"url\":\"https://down.example/report.txt\",\"file\":\"\",\"state\":\"blocked\",\"bytes\":0,"
            "\"reason\":\"\"}");
  // Nothing stays in the folder the browser saves to before a file is moved either.
  testhost::PumpFor(500);
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((Current().UserDataFolder() + L"\\tamrel-downloads\\*").c_str(), &found);
  int files = 0;
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  EXPECT_EQ(files, 0);
}

}  // namespace
}  // namespace chromiumtest
