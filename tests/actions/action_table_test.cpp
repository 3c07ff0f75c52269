// The action table read in-process: every row agrees with itself (types, editor fields, the
// words its combo offers), and each action's handler accepts exactly the words the editor
// offers for it, through the plug-in.
#include "actions/action_table.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include "browser_fixture.h"

using namespace browsertest;

TEST(ActionTable, RowsAgreeWithThemselves) {
  std::set<int32_t> ids;
  for (const TActionRow& row : ActionTable()) {
    SCOPED_TRACE(row.Name);
    if (row.Id == 0) {
      EXPECT_EQ(row.Types, std::vector<uint8_t>{ptHeader});
      EXPECT_EQ(row.Count, 0);
      EXPECT_EQ(row.Invoke, nullptr);
      EXPECT_EQ(row.EditorTitle, nullptr);
      continue;
    }
    EXPECT_TRUE(ids.insert(row.Id).second) << "id registered twice";
    EXPECT_EQ(row.Types.size(), static_cast<size_t>(row.Count));
    EXPECT_NE(row.Invoke, nullptr);
    EXPECT_EQ(FindAction(row.Id), &row);
    EXPECT_EQ(ActionId(row.Name), row.Id);
    if (!row.EditorTitle) {
      EXPECT_TRUE(row.Fields.empty());
      continue;
    }
    ASSERT_EQ(row.Fields.size(), static_cast<size_t>(row.Count));
    // An action on a browser names its Rectangle first, with the object picker.
    EXPECT_EQ(row.Types[0], ptObject);
    EXPECT_EQ(row.Fields[0].Kind, fkObject);
    size_t lastCombo = row.Fields.size();
    for (size_t i = 0; i < row.Fields.size(); ++i) {
      const TFieldSpec& field = row.Fields[i];
      ASSERT_NE(field.Caption, nullptr) << i;
      if (field.Kind != fkCombo) continue;
      EXPECT_GT(field.Options.Count, 0u) << i;
      lastCombo = i;
    }
    // The last combo offers exactly the words the row says the action accepts; every combo's
    // words are tried through the plug-in below (AcceptedWords).
    if (lastCombo < row.Fields.size()) {
      EXPECT_EQ(row.Fields[lastCombo].Options.Words, row.AcceptedWords.Words) << lastCombo;
      EXPECT_EQ(row.Fields[lastCombo].Options.Count, row.AcceptedWords.Count) << lastCombo;
    }
  }
  // The ids run 1, 2, 3, ... (the catalogue file records which action has which).
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(*ids.begin(), 1);
  EXPECT_EQ(*ids.rbegin(), static_cast<int32_t>(ids.size()));
}

TEST(ActionTable, LooksUpActionsOnly) {
  int32_t last = 0;
  for (const TActionRow& row : ActionTable()) last = std::max(last, row.Id);
  EXPECT_EQ(FindAction(0), nullptr);
  EXPECT_EQ(FindAction(last + 1), nullptr);
  EXPECT_EQ(ActionId("Served Web App"), 0);
  EXPECT_EQ(FindAction(-1), nullptr);
  EXPECT_EQ(ActionId("Initiation"), 0);      // a group header is no action
  EXPECT_EQ(ActionId("zkTamrelcreate"), 0);  // names are exact
  EXPECT_EQ(ActionId("tamrelGetZoom"), 15);
}

// Every action with a word parameter: each word its combo offers is accepted and others are
// refused, through the plug-in. The other parameters name the Rectangle, a variable or nothing.
class AcceptedWords : public BrowserTest {};

TEST_F(AcceptedWords, EveryOfferedWordIsAcceptedAndOthersAreRefused) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  int actionsWithWords = 0;
  for (const TActionRow& row : ActionTable()) {
    if (row.AcceptedWords.Count == 0) continue;
    SCOPED_TRACE(row.Name);
    ++actionsWithWords;
    std::vector<std::wstring> params;
    std::vector<size_t> comboIndexes;
    for (size_t i = 0; i < row.Types.size(); ++i) {
      params.push_back(row.Types[i] == ptObject ? L"Rect1" : row.Types[i] == ptVariable ? L"[Result]" : L"");
      if (i < row.Fields.size() && row.Fields[i].Kind == fkCombo) comboIndexes.push_back(i);
    }
    ASSERT_FALSE(comboIndexes.empty()) << "the words are offered by a combo field";
    ASSERT_EQ(row.Fields[comboIndexes.back()].Options.Count, row.AcceptedWords.Count);
    const bool answer = std::string(row.Name) == "zkTamrelHostReturn";
    // Each combo's words, the others left empty (their default).
    for (size_t wordIndex : comboIndexes) {
      for (const wchar_t* word : row.Fields[wordIndex].Options) {
        params[wordIndex] = word;
        // An answer needs a call that waits for it: the page calls, the answer names its id.
        if (answer) {
          ASSERT_EQ(Exec("zkTamrelHostFunction", {L"Rect1", L"f", L"Later", L""}), 1);
          engine::Client().PostWebMessage(1, PageToken() + L"call\nd\nf\n[]");
          DrainPostedMessages();
          const std::string id = FHost->Var("[HostCallId]");
          params[1] = std::wstring(id.begin(), id.end());
          params[2] = L"1";
        }
        FHost->Variables.erase("[LastError]");
        EXPECT_EQ(FHost->ExecW(row.Id, params), 1) << testhost::Utf8(word);
        EXPECT_FALSE(FHost->HasVar("[LastError]")) << testhost::Utf8(word) << ": " << LastError();
      }
      params[wordIndex] = L"NoSuchWord";
      EXPECT_EQ(FHost->ExecW(row.Id, params), 0);
      EXPECT_TRUE(FHost->HasVar("[LastError]"));
      params[wordIndex] = L"";
    }
  }
  EXPECT_GT(actionsWithWords, 0);
}
