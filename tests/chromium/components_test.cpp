// Tabulator, Quill and ECharts built through their actions in a page that loads the release
// folder's WebLibraries, checked in the page's DOM and in a picture of the page.
#include "chromium_fixture.h"

namespace chromiumtest {
namespace {

class Components : public ChromiumTest {
 protected:
  // Writes a page that loads the three libraries beside the release folder's WebLibraries
  // (removed with the test) and opens it in the Rectangle's new browser.
  void OpenComponentsPage(const std::string& rectangle) {
    char libraries[4096] = {};
    ASSERT_GT(GetEnvironmentVariableA("TAMREL_WEB_LIBRARIES", libraries, sizeof libraries), 0u)
        << "the test command names the release folder's WebLibraries";
    std::wstring folder = WindowsPathOf(libraries);
    ASSERT_FALSE(folder.empty());
    folder = folder.substr(0, folder.find_last_of(L'\\') + 1);  // the page lies beside WebLibraries
    FPage.Path = folder + L"chromium components " + std::to_wstring(GetCurrentProcessId()) + L".html";
    ASSERT_TRUE(
        testhost::WriteFileBytes(FPage.Path,
                                 "<!doctype html><html><head><meta charset=utf-8><title>components</title>"
                                 "<link rel=stylesheet href=\"WebLibraries/Tabulator/tabulator.min.css\">"
                                 "<link rel=stylesheet href=\"WebLibraries/Quill/quill.bubble.css\">"
                                 "<script src=\"WebLibraries/Tabulator/tabulator.min.js\"></script>"
                                 "<script src=\"WebLibraries/Quill/quill.js\"></script>"
                                 "<script src=\"WebLibraries/ECharts/dist/echarts.min.js\"></script>"
                                 "<style>body{margin:0;font:14px sans-serif}#grid{width:620px}#editor{height:80px}"
                                 "#chart{width:620px;height:220px}</style></head>"
                                 "<body><div id=grid></div><div id=editor></div><div id=chart></div></body></html>"));
    ReadyHost(rectangle, 640, 480);
    ASSERT_TRUE(Navigated(rectangle, [&] {
      ASSERT_EQ(ExecW(17, {testhost::Widen(rectangle), FPage.Path}), 1) << Host().Var("[LastError]");
    }));
    ASSERT_EQ(Eval(rectangle, "typeof Tabulator + typeof Quill + typeof echarts"), "\"functionfunctionobject\"");
  }
  // Runs a component action and waits for its result.
  std::string Build(int action, const std::string& rectangle, const std::string& container, const std::string& json) {
    static int counter = 0;
    const std::string variable = "[built" + std::to_string(++counter) + "]";
    if (Exec(action, {rectangle, container, json, variable}) != 1) return "(failed: " + Host().Var("[LastError]") + ")";
    if (!testhost::PumpUntil([&] { return Host().HasVar(variable); }, 20000)) return "(no result)";
    return Host().Var(variable);
  }

 private:
  struct TRemove {
    std::wstring Path;
    ~TRemove() {
      if (!Path.empty()) DeleteFileW(Path.c_str());
    }
  } FPage;
};

// PNG signature, then the IHDR chunk with width and height (big-endian).
bool PngSize(const std::string& png, unsigned* width, unsigned* height) {
  if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || png.compare(12, 4, "IHDR") != 0) return false;
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned>(static_cast<unsigned char>(png[at])) << 24) |
           (static_cast<unsigned>(static_cast<unsigned char>(png[at + 1])) << 16) |
           (static_cast<unsigned>(static_cast<unsigned char>(png[at + 2])) << 8) |
           static_cast<unsigned>(static_cast<unsigned char>(png[at + 3]));
  };
  *width = be32(16);
  *height = be32(20);
  return true;
}

TEST_F(Components, BuiltFromJsonInThePageAndThePicture) {
  AddRectangle("Blank", 640, 480);
  OpenComponentsPage("Parts");

  const struct {
    int Action;
    const char* Container;
    std::string TJson;
    const char* Result;
  } cases[] = {
      {21, "grid",
       R"({"data":[{"name":"Ada","age":36},{"name":"Linus","age":54},{"name":"Grace","age":85}],)"
       R"("columns":[{"title":"Name","field":"name"},{"title":"Age","field":"age"}]})",
       "\"OK:Tabulator\""},
      {22, "editor", "{\"placeholder\":\"Write here\"}", "\"OK:Quill\""},
      {23, "chart",
       R"({"animation":false,"xAxis":{"type":"category","data":["a","b","c"]},"yAxis":{"type":"value"},)"
       R"("series":[{"type":"bar","data":[3,1,2]}]})",
       "\"OK:ECharts\""},
  };
  for (const auto& c : cases) EXPECT_EQ(Build(c.Action, "Parts", c.Container, c.TJson), c.Result) << c.Container;
  // Tabulator may draw its rows a moment after it was built.
  EXPECT_TRUE(testhost::PumpUntil(
      [&] { return Eval("Parts", "document.querySelectorAll('#grid .tabulator-row').length") == "3"; }, 20000));
  EXPECT_EQ(Eval("Parts", "document.querySelector('#grid .tabulator-row').textContent.indexOf('Ada') >= 0"), "true");
  EXPECT_EQ(Eval("Parts", "document.querySelector('#editor .ql-editor').getAttribute('data-placeholder')"),
            "\"Write here\"");
  EXPECT_EQ(Eval("Parts",
                 "!!document.querySelector('#chart canvas') && "
                 "echarts.getInstanceByDom(document.getElementById('chart')).getOption().series[0].data.length"),
            "3");

  // The picture has the browser's size and holds far more than an empty page does.
  TTempFolder pictures;
  const std::wstring built = pictures.Path() + L"components.png", blank = pictures.Path() + L"blank.png";
  ASSERT_EQ(engine::CapturePng(Host().Rectangles["Parts"], built), S_OK);
  const std::string png = testhost::ReadFileBytes(built);
  unsigned width = 0, height = 0;
  ASSERT_TRUE(PngSize(png, &width, &height));
  EXPECT_EQ(width, 640u);
  EXPECT_EQ(height, 480u);
  ASSERT_EQ(Exec(1, {"Blank", ""}), 1);
  FCreated.push_back("Blank");
  ASSERT_TRUE(WaitReady("Blank"));
  ASSERT_EQ(Eval("Blank", "1"), "1");
  ASSERT_EQ(engine::CapturePng(Host().Rectangles["Blank"], blank), S_OK);
  const std::string empty = testhost::ReadFileBytes(blank);
  ASSERT_TRUE(PngSize(empty, &width, &height));
  EXPECT_GT(png.size(), empty.size() * 4) << "components " << png.size() << " bytes, empty page " << empty.size();
  EXPECT_EQ(engine::CapturePng(GetDesktopWindow(), built), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
}

// The options are JavaScript, one expression read apart from the action's own script: a
// formatter function works; options that close the call and add statements are refused before
// any of their code runs, and so are options that do not parse, in the result and the log.
TEST_F(Components, OptionsAreOneExpressionReadApartFromTheActionsScript) {
  OpenComponentsPage("Opts");
  ASSERT_EQ(Exec(19, {"Opts", "[console]", ""}), 1);
  EXPECT_EQ(Build(23, "Opts", "chart",
                  "{animation: false, xAxis: {type: 'category', data: ['a', 'b']}, yAxis: {},"
                  " series: [{type: 'bar', data: [4, 7], label: {show: true, formatter: function (p) {"
                  " window.__formatted = (window.__formatted || 0) + 1; return p.value + ' h'; }}}]}"),
            "\"OK:ECharts\"");
  EXPECT_TRUE(testhost::PumpUntil([&] { return Eval("Opts", "window.__formatted >= 2") == "true"; }, 20000));

  const struct {
    int Action;
    const char* Container;
    const char* Options;
  } breakouts[] = {
      {21, "grid", "{}),(window.__ran=1),({}"},
      {22, "editor", "{};window.__ran=1"},
      {22, "editor", "{};return 'forged'"},
      {23, "chart", "{}, true); window.__ran=1; chart.setOption({}"},
  };
  for (const auto& b : breakouts) {
    EXPECT_EQ(Build(b.Action, "Opts", b.Container, b.Options).rfind("\"ERROR: invalid options: ", 0), 0u) << b.Options;
  }
  EXPECT_EQ(Eval("Opts", "typeof window.__ran"), "\"undefined\"");
  // A component's result is JSON too: what the code page lacks arrives as an escape.
  EXPECT_EQ(Build(22, "Opts", "editor", "(function () { throw new Error('caf\\u00e9 \\u738b'); })()"),
            "\"ERROR: options failed: Error: caf\xE9 \\u738b\"");
  EXPECT_EQ(Eval("Opts", "document.getElementById('grid').childElementCount"), "0");

  const size_t mark = Mark();
  EXPECT_EQ(Build(21, "Opts", "grid", "{\"data\":[}"), "\"ERROR: invalid options: SyntaxError: Unexpected token '}'\"");
  ASSERT_TRUE(testhost::PumpUntil([&] { return !SetsSince("[console]", mark).empty(); }, 20000));
  const std::string line = SetsSince("[console]", mark)[0];
  EXPECT_EQ(line.rfind("{\"level\":\"error\",\"message\":\"zkTamrelTabulator: ERROR: invalid options: SyntaxError: "
                       "Unexpected token '}'\"",
                       0),
            0u)
      << line;
}

}  // namespace
}  // namespace chromiumtest
