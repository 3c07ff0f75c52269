#include "actions/component_scripts.h"

#include "support/text.h"

namespace {

constexpr size_t kMaxContainerIdLength = 128;

bool IsContainerIdChar(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' || c == L'-' ||
         c == L':';
}

}  // namespace

bool IsValidContainerId(const std::wstring& id) {
  if (id.empty() || id.size() > kMaxContainerIdLength) return false;
  for (wchar_t c : id) {
    if (!IsContainerIdChar(c)) return false;
  }
  return true;
}

namespace {

// The options as a JavaScript string literal of ASCII only: the page gets the author's text as
// data, never pasted into the plug-in's code.
std::wstring ScriptStringLiteral(const std::wstring& text) {
  std::wstring out = L"\"";
  for (const wchar_t c : text) {
    if (c == L'"' || c == L'\\') {
      out += L'\\';
      out += c;
    } else if (c >= 0x20 && c < 0x7F) {
      out += c;
    } else {
      out += L"\\u";
      AppendHexDigits(out, static_cast<unsigned>(c), 4, false);
    }
  }
  return out + L"\"";
}

// Reads the options text in the page: a JSON text through JSON.parse (no code runs, and a
// page whose security policy forbids compiling strings accepts it too); any other text must be
// one JavaScript expression. It is compiled twice before any of it runs: as the operand of a
// return statement, whose syntax error is the message the author sees, and as the default
// value of a parameter. The Function constructor parses the parameter list on its own, so a
// text that closes the parenthesis it stands in, or adds statements, fails there; only then
// is the expression evaluated, in a function of its own. The answer is {value} or {error},
// and the error text is the plug-in's own, with the engine's message.
const wchar_t kReadOptions[] =
    L"function(text){try{return {value:JSON.parse(text)};}catch(e){}var read;"
    L"try{read=Function(\"return (\"+text+\"\\n);\");}catch(e){return {error:\"ERROR: invalid options: \"+e};}"
    L"try{Function(\"a = \"+text+\"\\n\",\"\");}"
    L"catch(e){return {error:\"ERROR: invalid options: not one JavaScript expression\"};}"
    L"try{return {value:read()};}catch(e){var m;try{m=String(e);}catch(x){m=\"an exception\";}"
    L"return {error:\"ERROR: options failed: \"+m};}}";

// Reads the options into `options`; a refusal is written to the console (and so to the log)
// under the action's name and is the script's result.
std::wstring OptionsPart(const wchar_t* action, const std::wstring& text) {
  return std::wstring(L"var options=(") + kReadOptions + L")(" + ScriptStringLiteral(text) +
         L");if(options.error){try{console.error(\"" + action +
         L": \"+options.error);}catch(e){}return options.error;}";
}

}  // namespace

// Each script is one line: its pieces joined with nothing between them. The options are read
// after the library and container checks and before anything of the page changes, so options
// that are refused leave an existing component as it was.
std::wstring BuildTabulatorScript(const std::wstring& id, const std::wstring& configJson) {
  return std::wstring(
             L"(function(){if(typeof window.Tabulator!==\"function\")return \"ERROR: Tabulator library not "
             L"loaded\";var el=document.getElementById(\"") +
         id + L"\");if(!el)return \"ERROR: container not found\";" + OptionsPart(L"zkTamrelTabulator", configJson) +
         L"window.tamrelDesk=window.tamrelDesk||{};window.tamrelDesk.tables=window.tamrelDesk.tables||{};" +
         L"if(window.tamrelDesk.tables[\"" + id + L"\"]){window.tamrelDesk.tables[\"" + id + L"\"].destroy();}" +
         L"window.tamrelDesk.tables[\"" + id +
         L"\"]=new window.Tabulator(el,options.value);return \"OK:Tabulator\";})()";
}

std::wstring BuildQuillScript(const std::wstring& id, const std::wstring& optionsJson) {
  const std::wstring options = Trim(optionsJson).empty() ? std::wstring(L"{}") : optionsJson;
  return std::wstring(
             L"(function(){if(typeof window.Quill!==\"function\")return \"ERROR: Quill library not loaded\";var "
             L"el=document.getElementById(\"") +
         id + L"\");if(!el)return \"ERROR: container not found\";" + OptionsPart(L"zkTamrelQuillEditor", options) +
         L"window.tamrelDesk=window.tamrelDesk||{};window.tamrelDesk.editors=window.tamrelDesk.editors||{};" +
         L"if(window.tamrelDesk.editors[\"" + id + L"\"]){el.innerHTML=\"\";}" + L"var opts=options.value;" +
         L"window.tamrelDesk.editors[\"" + id + L"\"]=new window.Quill(el,opts);return \"OK:Quill\";})()";
}

std::wstring BuildEChartsScript(const std::wstring& id, const std::wstring& optionJson) {
  return std::wstring(
             L"(function(){if(!window.echarts)return \"ERROR: ECharts library not loaded\";var "
             L"el=document.getElementById(\"") +
         id + L"\");if(!el)return \"ERROR: container not found\";" + OptionsPart(L"zkTamrelECharts", optionJson) +
         L"window.tamrelDesk=window.tamrelDesk||{};window.tamrelDesk.charts=window.tamrelDesk.charts||{};" +
         L"var chart=window.tamrelDesk.charts[\"" + id + L"\"];if(chart){chart.dispose();}" +
         L"chart=window.echarts.init(el);chart.setOption(options.value,true);" + L"window.tamrelDesk.charts[\"" + id +
         L"\"]=chart;" +
         L"if(!window.tamrelDesk.resizeBound){window.addEventListener(\"resize\",function(){Object.keys(window."
         L"tamrelDesk.charts||{}).forEach(function(k){window.tamrelDesk.charts[k].resize();});});window.tamrelDesk."
         L"resizeBound=true;}" +
         L"return \"OK:ECharts\";})()";
}
