// Publication files: the header lines, the scripts under their labels, and every file that
// cannot run, each with its line number; then the checks of script lines against a catalogue.
#include <gtest/gtest.h>
#include "catalogue.h"
#include "publication.h"
#include "run_publication.h"

namespace runner {
namespace {

TEST(Publication, ReadsWindowRectanglesAndScripts) {
  const std::string text =
      "\xEF\xBB\xBF. Sales dashboard\r\n"
      "Window \"Sales dashboard\" 1000 700\r\n"
      "Rectangle \"Dash\" 0 40 1000 660\r\n"
      "Rectangle \"Side\" 10 0 200 40\n"
      "\n"
      ":Startup\n"
      "zkTamrelCreate \"Dash\" \"\"\n"
      ". comment inside a script\n"
      "GoSub \"OnAnswer\"\n"
      ":OnAnswer\n"
      "SetVar \"[x]\" \"1\"";
  TPublication p;
  std::string error;
  ASSERT_TRUE(ParsePublication(text, p, error)) << error;
  EXPECT_EQ(p.Title, "Sales dashboard");
  EXPECT_EQ(p.Width, 1000);
  EXPECT_EQ(p.Height, 700);
  // Rectangle numbers are read as left, top, width and height, so "Dash" 0 40 1000 660 gives Top
  // 40 and Height 660, and "Side" 10 0 200 40 gives Left 10.
  ASSERT_EQ(p.Rectangles.size(), 2u);
  EXPECT_EQ(p.Rectangles[0].Name, "Dash");
  EXPECT_EQ(p.Rectangles[0].Top, 40);
  EXPECT_EQ(p.Rectangles[0].Height, 660);
  EXPECT_EQ(p.Rectangles[1].Left, 10);
  // Scripts are keyed by their label in upper case. The :Startup script stops at the next label,
  // so it holds two steps, not three.
  ASSERT_EQ(p.Scripts.size(), 2u);
  const auto& startup = p.Scripts.at("STARTUP");
  ASSERT_EQ(startup.size(), 2u);
  EXPECT_EQ(startup[0].Line, 7);
  EXPECT_EQ(startup[0].Name, "zkTamrelCreate");
  EXPECT_EQ(startup[1].Line, 9);
  ASSERT_EQ(p.Scripts.at("ONANSWER").size(), 1u);
  EXPECT_EQ(p.Scripts.at("ONANSWER")[0].Line, 11);
  // Rectangle lookup ignores letter case but not spaces: "dash" finds the first Rectangle, while
  // "Dash " with a trailing space finds none.
  EXPECT_EQ(FindRectangle(p, "dash"), &p.Rectangles[0]);
  EXPECT_EQ(FindRectangle(p, "Dash "), nullptr);
}

// Each file must fail, and its error must contain the expected text. Messages are matched as
// substrings, so a case may give only the start of a longer message. Rectangle names and labels
// count as duplicates regardless of letter case, and the line reported is the one holding the
// second occurrence.
TEST(Publication, FilesThatCannotRunSayWhereAndWhy) {
  const struct {
    const char* Text;
    const char* Message;
  } cases[] = {
      {"Window \"t\" 10 10\n", "the publication has no :Startup label"},
      {":Startup\nzkTamrelCreate \"Dash\n", "line 2: syntax error: parameter 1 has no closing double quote"},
      {"Window \"t\" 10\n:Startup\n", "line 1: Window takes 3 parameters"},
      {"Window \"t\" 0 10\n:Startup\n", "line 1: Window width and height must be whole numbers above 0"},
      {"Window \"t\" 10px 10\n:Startup\n", "line 1: Window width and height"},
      {"Rectangle \"R\" 0 0 10\n:Startup\n", "line 1: Rectangle takes 5 parameters"},
      {"Rectangle \"R\" 0 0 10 -5\n:Startup\n", "line 1: Rectangle position and size"},
      {"Rectangle \" \" 0 0 10 10\n:Startup\n", "line 1: a Rectangle needs a name"},
      {"Rectangle \"R\" 0 0 1 1\nRectangle \"r\" 0 0 1 1\n:Startup\n", "line 2: Rectangle \"r\" is defined twice"},
      {"zkTamrelCreate \"R\" \"\"\n:Startup\n", "line 1: only Window and Rectangle lines may come before"},
      {":Startup\n:Other\n:startup\n", "line 3: the label :startup is used twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    TPublication p;
    std::string error;
    EXPECT_FALSE(ParsePublication(c.Text, p, error));
    EXPECT_NE(error.find(c.Message), std::string::npos) << error;
  }
}

TEST(Publication, ScriptsHandedOverAtRunTimeAreReadLineByLine) {
  std::vector<TScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScriptText("SetVar \"[a]\" \"1\"\r\n\r\n. note\nGoSub \"X\"", steps, error)) << error;
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].Name, "SetVar");
  EXPECT_EQ(steps[1].Line, 4);
  EXPECT_FALSE(ParseScriptText("SetVar \"[a]\" \"1\"\n:Label", steps, error));
  EXPECT_NE(error.find("line 2: a label cannot stand"), std::string::npos) << error;
  EXPECT_FALSE(ParseScriptText("SetVar \"[a]", steps, error));
  EXPECT_NE(error.find("line 1: syntax error"), std::string::npos) << error;
}

// Builds a publication with one Rectangle and a :Sub label, plus a small catalogue. Of the four
// entries added here, the first test expects three to count as actions and one as a group.
class CheckStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(ParsePublication("Rectangle \"Dash\" 0 0 10 10\n:Startup\n:Sub\n", FPublication, error)) << error;
    FCatalogue.Add(0, "Initiation", 0, {0});
    FCatalogue.Add(1, "zkTamrelCreate", 2, {8, 1});
    FCatalogue.Add(4, "zkTamrelExecuteJS", 3, {8, 1, 6});
    FCatalogue.Add(24, "tamrelPrepareAssets", 2, {1, 6});
  }
  std::string Check(const std::string& name, const std::vector<std::string>& params) {
    return CheckStep(TScriptStep{1, name, params}, FCatalogue, FPublication);
  }
  TPublication FPublication;
  TCatalogue FCatalogue;
};

// Action names and Rectangle names match regardless of case, and a bracketed variable in the
// Rectangle place is left to be checked at run time. SetVar, GoSub and Screenshot pass without
// being in the catalogue, and GoSub "sub" finds :Sub.
TEST_F(CheckStepTest, KnownActionsWithTheirCountsAndRectanglesPass) {
  EXPECT_EQ(FCatalogue.ActionCount(), 3);
  EXPECT_EQ(FCatalogue.GroupCount(), 1);
  EXPECT_EQ(Check("zkTamrelCreate", {"Dash", ""}), "");
  EXPECT_EQ(Check("ZKTAMRELCREATE", {"dash", "x"}), "");
  EXPECT_EQ(Check("zkTamrelCreate", {"[WhichRect]", ""}), "");  // checked when it runs
  EXPECT_EQ(Check("tamrelPrepareAssets", {"ALL", ""}), "");
  EXPECT_EQ(Check("SetVar", {"[a]", "b"}), "");
  EXPECT_EQ(Check("GoSub", {"sub"}), "");
  EXPECT_EQ(Check("Screenshot", {"Dash", "a.png"}), "");
}

// Built-in lines have their own parameter counts, and a Screenshot Rectangle is checked like an
// action's. The message for an unknown Rectangle lists the Rectangles the publication does define.
TEST_F(CheckStepTest, UnknownActionsWrongCountsAndUnknownRectanglesAreNamed) {
  const struct {
    const char* Name;
    std::vector<std::string> Params;
    const char* Message;
  } cases[] = {
      {"zkTamrelCreat", {"Dash", ""}, "unknown action \"zkTamrelCreat\""},
      {"zkTamrelCreate", {"Dash"}, "zkTamrelCreate takes 2 parameters, not 1"},
      {"zkTamrelExecuteJS", {"Dash", "1", "[r]", "x"}, "zkTamrelExecuteJS takes 3 parameters, not 4"},
      {"zkTamrelCreate", {"Nowhere", ""}, "unknown Rectangle \"Nowhere\": the publication defines only \"Dash\""},
      {"zkTamrelExecuteJS", {"Dash ", "1", ""}, "unknown Rectangle \"Dash \""},
      {"Screenshot", {"Side", "a.png"}, "unknown Rectangle \"Side\""},
      {"SetVar", {"[a]"}, "SetVar takes 2 parameters, not 1: SetVar \"[variable]\" \"text\""},
      {"Delay", {}, "Delay takes 1 parameter, not 0"},
      {"WaitFor", {"[a]"}, "WaitFor takes 2 parameters, not 1"},
      {"Expect", {"[a]", "b", "c"}, "Expect takes 2 parameters, not 3"},
      {"GoSub", {"Missing"}, "GoSub to a label the publication does not have: :Missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    const std::string problem = Check(c.Name, c.Params);
    EXPECT_NE(problem.find(c.Message), std::string::npos) << problem;
  }
}

// A match covers the whole text, not a part of it, and a star may stand for nothing. "abcabcX"
// against "*abcX" only matches if the star takes the first "abc" rather than stopping at it.
TEST(Expect, StarsStandForAnyRunOfCharacters) {
  const struct {
    const char* Actual;
    const char* Expected;
    bool Match;
  } cases[] = {
      {"150", "150", true},
      {"150", "15", false},
      {"15", "150", false},
      {"", "", true},
      {"", "*", true},
      {"x", "", false},
      {"file:///Z:/a/b/index.html", "file:///*/b/index.html", true},
      {"file:///Z:/a/b/index.htm", "file:///*/b/index.html", false},
      {"\"OK:Tabulator\"", "\"OK:*\"", true},
      {"abcabcX", "*abcX", true},
      {"abab", "a*b*b", true},
      {"aXb", "a*c", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Actual) + " vs " + c.Expected);
    EXPECT_EQ(MatchesExpected(c.Actual, c.Expected), c.Match);
  }
}

}  // namespace
}  // namespace runner
