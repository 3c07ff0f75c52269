// How one line of an action script is read: names, quoted and bare parameters, doubled
// quotes, comments, labels, and the lines that are not script lines.
#include <gtest/gtest.h>
#include "script_line.h"

namespace runner {
namespace {

// The expected result of reading one line: its kind, its name (the action or label name) and its
// parameters. Name and parameters are empty for blank and comment lines.
struct TGoodLine {
  const char* Text;
  TLineKind Kind;
  const char* Name;
  std::vector<std::string> Params;
};

// Leading and trailing spaces and tabs and a final carriage return are dropped, and bare words
// count as parameters. Inside quotes a doubled quote stands for one quote, and a period or colon
// does not make the line a comment or label: "\"\"\"\"" reads as a single quote.
TEST(ScriptLine, ReadsLinesAsTheHostWritesThem) {
  const TGoodLine cases[] = {
      {"", TLineKind::Blank, "", {}},
      {"   \t ", TLineKind::Blank, "", {}},
      {". a comment with \"quotes\"", TLineKind::Comment, "", {}},
      {"   .indented comment", TLineKind::Comment, "", {}},
      {":Startup", TLineKind::Label, "Startup", {}},
      {"  :On_Answer2  ", TLineKind::Label, "On_Answer2", {}},
      {"zkTamrelBack \"Dash\"", TLineKind::Action, "zkTamrelBack", {"Dash"}},
      {"zkTamrelCreate \"Dash\" \"\"", TLineKind::Action, "zkTamrelCreate", {"Dash", ""}},
      {"  zkTamrelCreate   \"My Rect\"\t\"about:blank\"  ",
       TLineKind::Action,
       "zkTamrelCreate",
       {"My Rect", "about:blank"}},
      {"Delay 200", TLineKind::Action, "Delay", {"200"}},
      {"Rectangle \"Dash\" 0 10 640 480", TLineKind::Action, "Rectangle", {"Dash", "0", "10", "640", "480"}},
      {"SetVar \"[q]\" \"say \"\"hi\"\"\"", TLineKind::Action, "SetVar", {"[q]", "say \"hi\""}},
      {"SetVar \"[q]\" \"\"\"\"", TLineKind::Action, "SetVar", {"[q]", "\""}},
      {"X \"a [b] . : c\"", TLineKind::Action, "X", {"a [b] . : c"}},
      {"NoParams", TLineKind::Action, "NoParams", {}},
      {"SetVar \"[v]\" \"text\"\r", TLineKind::Action, "SetVar", {"[v]", "text"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const TParsedLine line = ParseLine(c.Text);
    EXPECT_EQ(line.Kind, c.Kind) << line.Error;
    EXPECT_EQ(line.Name, c.Name);
    EXPECT_EQ(line.Params, c.Params);
  }
}

// Parameters are numbered from 1. In "SetVar \"[a]\"\"b\"x" the doubled quote belongs to the first
// parameter, which reads as [a]"b and closes before the x, so parameter 1 is the one with text
// after its closing quote.
TEST(ScriptLine, RejectsWhatIsNotAScriptLine) {
  const struct {
    const char* Text;
    const char* Message;
  } cases[] = {
      {"zkTamrelCreate \"Dash", "parameter 1 has no closing double quote"},
      {"zkTamrelCreate \"Dash\" \"x", "parameter 2 has no closing double quote"},
      {"SetVar \"[a]\"\"b\"x", "parameter 1 is followed by text after its closing double quote"},
      {"SetVar \"[a]\"x", "parameter 1 is followed by text after its closing double quote"},
      {"SetVar [a]\"b\"", "parameter 1 has a double quote inside a word"},
      {"\"quoted\" name", "an action name must begin with a letter"},
      {"1Action", "an action name must begin with a letter"},
      {"Set-Var \"a\"", "an action name may hold only letters, digits and underscores"},
      {":", "a label needs a name after the colon"},
      {": Startup", "a label needs a name after the colon"},
      {":Start up", "a label name may hold only letters, digits and underscores"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const TParsedLine line = ParseLine(c.Text);
    EXPECT_EQ(line.Kind, TLineKind::Error);
    EXPECT_NE(line.Error.find(c.Message), std::string::npos) << line.Error;
  }
}

// Each parameter list must survive formatting and reading back unchanged: empty parameters, a lone
// quote, inner quotes, doubled spaces and braces.
TEST(ScriptLine, FormatsLinesBackSoThatTheyReadTheSame) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {""}, {"Dash", "about:blank"}, {"[q]", "say \"hi\""}, {"\""}, {"a  b", "{'x':[1,2]}"}};
  for (const auto& params : cases) {
    // The name "Act" is fixed, so only the parameters are compared after the text is read back.
    const std::string text = FormatLine("Act", params);
    SCOPED_TRACE(text);
    const TParsedLine line = ParseLine(text);
    EXPECT_EQ(line.Kind, TLineKind::Action);
    EXPECT_EQ(line.Params, params);
  }
}

}  // namespace
}  // namespace runner
