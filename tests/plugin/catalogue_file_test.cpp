// The catalogue file's reader and writer, on which the registration, editor and runner checks
// rely: the checked-in file is exactly what the writer writes, a file that does not say what
// it should is refused with its line, and a difference is shown line by line.
#include <gtest/gtest.h>
#include "actions_catalogue.h"

TEST(CatalogueFile, TheCheckedInFileReadsBackAsWritten) {
  std::string text, error;
  ASSERT_TRUE(catalogue::ReadCheckedInText(text, error)) << error;
  std::vector<catalogue::TEntry> entries;
  ASSERT_TRUE(catalogue::Parse(text, entries, error)) << error;
  EXPECT_EQ(catalogue::Format(entries), text) << "edited by hand? write it with " << catalogue::kRegenerate;
  // Every part of an entry is read: a combo's words, a memo's height, an action without editor.
  bool words = false, memo = false, withoutEditor = false;
  for (const catalogue::TEntry& e : entries) {
    withoutEditor |= e.Id != 0 && !e.HasEditor;
    for (const catalogue::TParameter& p : e.Parameters) {
      words |= !p.Field.Choices.empty();
      memo |= p.Field.Kind == "memo" && p.Field.Height > 28;
    }
  }
  EXPECT_TRUE(words);
  EXPECT_TRUE(memo);
  EXPECT_TRUE(withoutEditor);
}

TEST(CatalogueFile, ATextThatSaysSomethingElseIsRefusedWithItsLine) {
  const std::string action = "group G\naction 3 zkX 1\n  hint h\n";
  const struct {
    const char* Name;
    std::string Text;
    const char* Error;
  } cases[] = {
      {"Empty", "# nothing\n", "line 1: no actions"},
      {"TooFewParameters", action, "line 3: the last action has fewer parameters"},
      {"UnknownLine", action + "  parameter 1 1 text\n  colour red\n", "line 5: unknown line \"colour\""},
      {"WrongTypeWord", action + "  parameter 1 6 text\n", "line 4: type 6 is \"variable\""},
      {"NumberedFromOne", action + "  parameter 2 1 text\n", "line 4: parameters are numbered from 1"},
      {"BadFieldKind", action + "  parameter 1 1 text\n    field list 28 Words\n", "line 5: a field line is"},
      {"ChoicesWithoutCombo", action + "  parameter 1 1 text\n    field text 28 A\n      choices A B\n",
       "line 6: choices belong to a combo field"},
      {"HintOutsideAction", "group G\n  hint h\n", "line 2: \"hint\" outside an action"},
      {"ActionWithoutCount", "action 3 zkX\n", "line 1: an action line is"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<catalogue::TEntry> entries;
    std::string error;
    EXPECT_FALSE(catalogue::Parse(c.Text, entries, error));
    EXPECT_EQ(error.rfind(c.Error, 0), 0u) << error;
  }
}

TEST(CatalogueFile, DifferencesAreShownLineByLineWithContext) {
  const std::vector<std::string> was = {"a", "b", "c", "d", "e", "f", "g"};
  EXPECT_EQ(catalogue::LineDiff(was, was), "");
  EXPECT_EQ(catalogue::LineDiff(was, {"a", "b", "C", "d", "e", "f", "g", "h"}),
            "...\n  b\n- c\n+ C\n  d\n...\n  g\n+ h\n");
  EXPECT_EQ(catalogue::LineDiff({"x"}, {}), "- x\n");
}
