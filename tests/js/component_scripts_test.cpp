// The component scripts as texts: the ID rule, where the ID and the options land, and the exact
// assembled scripts. What the scripts do in a page is tested in Chromium (components.test.mjs).
#include <gtest/gtest.h>

#include <string>

#include "actions/component_scripts.h"

namespace {

struct TIdCase {
  std::wstring Id;
  bool Valid;
};

TEST(ContainerId, AcceptsOnlyShortAsciiNamesWithoutTrimming) {
  const TIdCase cases[] = {
      {L"grid-1", true},
      {L"chart_2", true},
      {L"ns:editor", true},
      {L"AZaz09_-:", true},
      {std::wstring(128, L'x'), true},
      {std::wstring(129, L'x'), false},
      {L"", false},
      {L" grid", false},
      {L"grid ", false},
      {L"a b", false},
      {L"a.b", false},
      {L"a/b", false},
      {L"a\\b", false},
      {L"a\"b", false},
      {L"a'b", false},
      {L"a\tb", false},
      {L"caf\u00e9", false},
      {L"\uFF21", false},  // full-width A
      {std::wstring(L"a\0b", 3), false},
      {L"a<b", false},
  };
  for (const TIdCase& c : cases) {
    EXPECT_EQ(IsValidContainerId(c.Id), c.Valid) << "id of length " << c.Id.size();
  }
}

// The reader of the options, as every script carries it (what it does in a page is tested in
// components.test.mjs), and the part that hands its refusal to the console and the result.
const std::wstring kReader =
    L"function(text){try{return {value:JSON.parse(text)};}catch(e){}var read;"
    L"try{read=Function(\"return (\"+text+\"\\n);\");}catch(e){return {error:\"ERROR: invalid options: \"+e};}"
    L"try{Function(\"a = \"+text+\"\\n\",\"\");}"
    L"catch(e){return {error:\"ERROR: invalid options: not one JavaScript expression\"};}"
    L"try{return {value:read()};}catch(e){var m;try{m=String(e);}catch(x){m=\"an exception\";}"
    L"return {error:\"ERROR: options failed: \"+m};}}";

std::wstring Options(const std::wstring& action, const std::wstring& literal) {
  return L"var options=(" + kReader + L")(" + literal + L");if(options.error){try{console.error(\"" + action +
         L": \"+options.error);}catch(e){}return options.error;}";
}

TEST(ComponentScripts, AreAssembledExactly) {
  EXPECT_EQ(BuildTabulatorScript(L"grid-1", L"{\"data\":[]}"),
            L"(function(){if(typeof window.Tabulator!==\"function\")return \"ERROR: Tabulator library not loaded\";"
            L"var el=document.getElementById(\"grid-1\");if(!el)return \"ERROR: container not found\";" +
                Options(L"zkTamrelTabulator", L"\"{\\\"data\\\":[]}\"") +
                L"window.tamrelDesk=window.tamrelDesk||{};window.tamrelDesk.tables=window.tamrelDesk.tables||{};"
                L"if(window.tamrelDesk.tables[\"grid-1\"]){window.tamrelDesk.tables[\"grid-1\"].destroy();}"
                L"window.tamrelDesk.tables[\"grid-1\"]=new window.Tabulator(el,options.value);"
                L"return \"OK:Tabulator\";})()");
  EXPECT_EQ(BuildQuillScript(L"ns:editor", L"{\"theme\":\"bubble\"}"),
            L"(function(){if(typeof window.Quill!==\"function\")return \"ERROR: Quill library not loaded\";"
            L"var el=document.getElementById(\"ns:editor\");if(!el)return \"ERROR: container not found\";" +
                Options(L"zkTamrelQuillEditor", L"\"{\\\"theme\\\":\\\"bubble\\\"}\"") +
                L"window.tamrelDesk=window.tamrelDesk||{};window.tamrelDesk.editors=window.tamrelDesk.editors||{};"
                L"if(window.tamrelDesk.editors[\"ns:editor\"]){el.innerHTML=\"\";}"
                L"var opts=options.value;"
                L"window.tamrelDesk.editors[\"ns:editor\"]=new window.Quill(el,opts);return \"OK:Quill\";})()");
  EXPECT_EQ(
      BuildEChartsScript(L"chart_2", L"{\"series\":[]}"),
      L"(function(){if(!window.echarts)return \"ERROR: ECharts library not loaded\";"
      L"var el=document.getElementById(\"chart_2\");if(!el)return \"ERROR: container not found\";" +
          Options(L"zkTamrelECharts", L"\"{\\\"series\\\":[]}\"") +
          L"window.tamrelDesk=window.tamrelDesk||{};window.tamrelDesk.charts=window.tamrelDesk.charts||{};"
          L"var chart=window.tamrelDesk.charts[\"chart_2\"];if(chart){chart.dispose();}"
          L"chart=window.echarts.init(el);chart.setOption(options.value,true);"
          L"window.tamrelDesk.charts[\"chart_2\"]=chart;"
          L"if(!window.tamrelDesk.resizeBound){window.addEventListener(\"resize\",function(){"
          L"Object.keys(window.tamrelDesk.charts||{}).forEach(function(k){window.tamrelDesk.charts[k].resize();});"
          L"});window.tamrelDesk.resizeBound=true;}"
          L"return \"OK:ECharts\";})()");
}

// The options reach the page as data: a string literal of ASCII whose value is the text as
// given, blanks included; quotes, backslashes and every other character are escaped.
TEST(ComponentScripts, CarryTheOptionsAsAnAsciiStringLiteral) {
  const std::wstring json = L" \r\n{\"name\":\"Zo\u00eb \U0001F600\\\\\"}\t\u2028</script> ";
  const std::wstring literal =
      L"\" \\u000d\\u000a{\\\"name\\\":\\\"Zo\\u00eb \\ud83d\\ude00\\\\\\\\\\\"}\\u0009\\u2028</script> \"";
  const std::wstring breakout = L"{}),(window.__ran=1),({}";
  const struct {
    const wchar_t* Action;
    std::wstring (*Build)(const std::wstring&, const std::wstring&);
  } builders[] = {{L"zkTamrelTabulator", &BuildTabulatorScript},
                  {L"zkTamrelQuillEditor", &BuildQuillScript},
                  {L"zkTamrelECharts", &BuildEChartsScript}};
  for (const auto& b : builders) {
    const std::wstring script = b.Build(L"g", json);
    EXPECT_NE(script.find(Options(b.Action, literal)), std::wstring::npos) << testing::PrintToString(b.Action);
    for (const wchar_t c : script) ASSERT_TRUE(c >= 0x20 && c < 0x7F) << static_cast<unsigned>(c);
    EXPECT_NE(b.Build(L"g", breakout).find(Options(b.Action, L"\"" + breakout + L"\"")), std::wstring::npos);
  }
}

TEST(ComponentScripts, QuillOptionsBlankAfterTrimmingBecomeAnEmptyObject) {
  for (const std::wstring& blank :
       {std::wstring(), std::wstring(L" \t\r\n"), std::wstring(L"\x01\x1F ", 3), std::wstring(1, L'\0')}) {
    EXPECT_NE(BuildQuillScript(L"q", blank).find(Options(L"zkTamrelQuillEditor", L"\"{}\"")), std::wstring::npos);
  }
  // Code 33 and above count as text: a lone "!" reaches the page, where it fails to parse.
  EXPECT_NE(BuildQuillScript(L"q", L" ! ").find(Options(L"zkTamrelQuillEditor", L"\" ! \"")), std::wstring::npos);
}

}  // namespace
