// The web libraries beside the plug-in on their fixed https address, on the real engine: a served
// web app (an https origin, which may not load file: URLs), a file page and a page set from HTML
// all load Tabulator, Quill and ECharts from it and build a grid, an editor and a chart. The
// libraries' host lets every origin read its files (access ALLOW); a served folder of the
// author's lets only its own pages (access DENY).
#include "chromium_fixture.h"

namespace chromiumtest {
namespace {

const char kLibraries[] = "https://tamreldesk-libraries.example/";

// A page that loads the three libraries from their address and reports through the bridge.
std::string ComponentsPage() {
  const std::string base = kLibraries;
  return "<!doctype html><html><head><meta charset=utf-8><title>libraries</title>"
         "<link rel=stylesheet href=\"" +
         base + "Tabulator/tabulator.min.css\"><link rel=stylesheet href=\"" + base +
         "Quill/quill.bubble.css\">"
         "<script src=\"" +
         base + "Tabulator/tabulator.min.js\"></script><script src=\"" + base +
         "Quill/quill.js\"></script><script src=\"" + base +
         "ECharts/dist/echarts.min.js\"></script>"
         "<style>#chart{width:400px;height:200px}</style></head>"
         "<body><div id=grid></div><div id=editor></div><div id=chart></div></body></html>";
}

class WebLibraries : public ChromiumTest {
 protected:
  void SetUp() override {
    ReadyHost("Libs");
    ASSERT_EQ(Exec(6, {"Libs", "[libs]", ""}), 1);  // pages report through the bridge
  }

  // Builds the three components in the loaded page; their actions' answers, in order.
  std::vector<std::string> Built() {
    static int round = 0;
    ++round;
    const struct {
      int Action;
      const char* Container;
      const char* TJson;
    } parts[] = {
        {21, "grid", R"({"data":[{"item":"Pens","stock":3}],"columns":[{"title":"Item","field":"item"}]})"},
        {22, "editor", ""},
        {23, "chart",
         R"({"animation":false,"xAxis":{"type":"category","data":["a","b"]},"yAxis":{},)"
         R"("series":[{"type":"bar","data":[3,1]}]})"},
    };
    std::vector<std::string> results;
    for (const auto& part : parts) {
      const std::string variable = "[lib_" + std::string(part.Container) + std::to_string(round) + "]";
      if (Exec(part.Action, {"Libs", part.Container, part.TJson, variable}) != 1) {
        results.push_back("(failed: " + Host().Var("[LastError]") + ")");
        continue;
      }
      results.push_back(testhost::PumpUntil([&] { return Host().HasVar(variable); }, 20000) ? Host().Var(variable)
                                                                                            : "(no result)");
    }
    return results;
  }
  // Runs `start` and waits for the page's next report through the bridge.
  std::string Report(const std::function<void()>& start) { return NextValueOf("[libs]", start); }

  // The status of a fetch of `url` by the loaded page, or how it was refused.
  std::string Fetched(const std::string& url) {
    return Report([&] {
      ASSERT_EQ(Exec(4, {"Libs",
                         "fetch('" + url +
                             "').then((r) => window.tamrelDesk.postMessage('status ' + r.status),"
                             " (e) => window.tamrelDesk.postMessage('refused ' + e.name))",
                         ""}),
                1);
    });
  }

  const std::vector<std::string> FKAllBuilt{"\"OK:Tabulator\"", "\"OK:Quill\"", "\"OK:ECharts\""};
  TTempFolder FFolder;
};

TEST_F(WebLibraries, ServedAppFilePageAndHtmlPageBuildTheComponentsFromTheLibrariesAddress) {
  FFolder.Write(L"app\\index.html", ComponentsPage());
  FFolder.Write(L"page.html", ComponentsPage());

  ASSERT_TRUE(Navigated("Libs", [&] {
    ASSERT_EQ(ExecW(25, {L"Libs", FFolder.Path() + L"app", L"", L"shop.example"}), 1) << Host().Var("[LastError]");
  }));
  EXPECT_EQ(Info("Libs", "URL"), "https://shop.example/index.html");
  EXPECT_EQ(Built(), FKAllBuilt) << "served app";

  ASSERT_TRUE(Navigated("Libs", [&] {
    ASSERT_EQ(ExecW(17, {L"Libs", FFolder.Path() + L"page.html"}), 1) << Host().Var("[LastError]");
  }));
  EXPECT_EQ(Info("Libs", "URL").rfind("file:///", 0), 0u);
  EXPECT_EQ(Built(), FKAllBuilt) << "file page";

  ASSERT_TRUE(Navigated("Libs", [&] { ASSERT_EQ(Exec(3, {"Libs", ComponentsPage()}), 1); }));
  EXPECT_EQ(Built(), FKAllBuilt) << "page set from HTML";
}

TEST_F(WebLibraries, EveryOriginMayFetchTheLibrariesButOnlyItsOwnPagesAServedFolder) {
  FFolder.Write(L"app\\index.html", "<!doctype html><title>app</title>");
  FFolder.Write(L"app\\plain.js", "window.tamrelDesk.postMessage('plain script ran');");
  const std::string tag =
      "<script src=\"https://own.example/plain.js\" "
      "onerror=\"window.tamrelDesk.postMessage('refused to another origin')\"></script>";
  FFolder.Write(L"page.html", "<!doctype html><body>" + tag + "</body>");
  const std::string quill = std::string(kLibraries) + "Quill/quill.js";

  // The served app's own origin differs from the libraries': the fetch is a CORS request.
  ASSERT_TRUE(Navigated("Libs", [&] {
    ASSERT_EQ(ExecW(25, {L"Libs", FFolder.Path() + L"app", L"", L"own.example"}), 1) << Host().Var("[LastError]");
  }));
  EXPECT_EQ(Fetched(quill), "status 200");
  EXPECT_EQ(Fetched("/plain.js"), "status 200");
  EXPECT_EQ(Fetched(std::string(kLibraries) + "Quill/missing.js"), "status 404");

  // A file page (origin "null", no referrer) may read the libraries, not the app's folder.
  EXPECT_EQ(Report([&] {
              ASSERT_EQ(ExecW(17, {L"Libs", FFolder.Path() + L"page.html"}), 1);
            }),
            "refused to another origin");
  EXPECT_EQ(Fetched(quill), "status 200");
  EXPECT_EQ(Fetched("https://own.example/plain.js"), "refused TypeError");

  // A page set from HTML likewise.
  EXPECT_EQ(Report([&] {
              ASSERT_EQ(Exec(3, {"Libs", "<!doctype html><body>" + tag + "</body>"}), 1);
            }),
            "refused to another origin");
  EXPECT_EQ(Fetched(quill), "status 200");
}

}  // namespace
}  // namespace chromiumtest
