// Actions 21 to 23: container ID and JSON checks, and the assembled scripts run through
// ExecuteJavaScript.
#include "actions/component_scripts.h"
#include "browser_fixture.h"

using namespace browsertest;

namespace {

// One component action: its number, the library name its ID message uses, the message for blank
// JSON, and the builder that gives the expected script for an ID and JSON, so tests compare
// against Build's output rather than fixed script text.
struct TComponent {
  const char* Label;
  int Action;
  const char* Library;       // as the ID message names it
  const char* JsonRequired;  // message for a blank JSON; null: blank allowed
  std::wstring (*Build)(const std::wstring& id, const std::wstring& json);
};
// Lets gtest print a parameter by its label instead of its raw bytes.
void PrintTo(const TComponent& c, std::ostream* os) { *os << c.Label; }

const TComponent kTabulator{"Tabulator", 21, "Tabulator", "Tabulator configuration JSON is required.",
                            &BuildTabulatorScript};
// Quill's JsonRequired is null: a blank JSON is allowed and gives empty options.
const TComponent kQuill{"Quill", 22, "Quill", nullptr, &BuildQuillScript};
const TComponent kECharts{"ECharts", 23, "ECharts", "ECharts option JSON is required.", &BuildEChartsScript};

// For Tabulator this gives "Tabulator container ID must contain only letters, digits, underscore,
// hyphen or colon."
std::string IdMessage(const TComponent& c) {
  return std::string(c.Library) + " container ID must contain only letters, digits, underscore, hyphen or colon.";
}

// The script texts passed to ExecuteScript on browser 1, in call order; empty when nothing ran.
std::vector<std::wstring> ScriptsRun() { return engine::Client().ArgsOf(L"ExecuteScript", 1); }

class ComponentTest : public BrowserTest {
 protected:
  void ReadyRect1() { ASSERT_NO_FATAL_FAILURE(ReadyHost()); }
  // The parameters go in the order name, container ID, JSON, result variable; the variable
  // defaults to empty.
  int32_t Run(const TComponent& c, const std::wstring& name, const std::wstring& id, const std::wstring& json,
              const std::wstring& variable = L"") {
    return FHost->ExecW(c.Action, {name, id, json, variable});
  }
  // Keeps only log lines that begin with "ERROR: " (rfind at position 0 is a prefix test).
  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> errors;
    for (const auto& t : LogTexts())
      if (t.rfind("ERROR: ", 0) == 0) errors.push_back(t);
    return errors;
  }
};

class EachComponent : public ComponentTest, public ::testing::WithParamInterface<TComponent> {};

// ---- container IDs ----------------------------------------------------------------------------

struct TIdCase {
  const char* Label;
  std::wstring Id;
  bool Valid;
};

// Length bounds are 128 accepted and 129 refused; blanks, dots, slashes, quotes, a tab and
// non-ASCII letters are each refused.
const TIdCase kIds[] = {
    {"Hyphen", L"grid-1", true},
    {"Underscore", L"chart_2", true},
    {"Colon", L"ns:editor", true},
    {"Mixed", L"aZ09_-:", true},
    {"OneLetter", L"x", true},
    {"LongestAccepted", std::wstring(128, L'a'), true},
    {"OneTooLong", std::wstring(129, L'a'), false},
    {"Empty", L"", false},
    {"Blank", L"grid 1", false},
    {"LeadingBlank", L" grid1", false},
    {"TrailingBlank", L"grid1 ", false},
    {"Dot", L"grid.1", false},
    {"Slash", L"grid/1", false},
    {"Backslash", L"grid\\1", false},
    {"DoubleQuote", L"grid\"1", false},
    {"SingleQuote", L"grid'1", false},
    {"NonAscii", L"gr\u00fcn", false},
    {"Tab", L"grid\t1", false},
};

// IsValidContainerId itself, as a table.
TEST(ContainerId, FollowsTheRule) {
  for (const TIdCase& c : kIds) EXPECT_EQ(IsValidContainerId(c.Id), c.Valid) << c.Label;
}

// A refused ID fails before the Rectangle is looked up (Rect9 has no browser host) and nothing
// runs; it is reported as every failure is, with an ERROR line and "[LastError]".
TEST_P(EachComponent, RefusedIdsFailBeforeTheRectangleAndAreLogged) {
  const TComponent& c = GetParam();
  ReadyRect1();
  std::vector<std::string> errors;
  for (const TIdCase& id : kIds) {
    if (id.Valid) continue;
    // Rect9 has no browser host, yet it gets the same ID message as Rect1, which shows the ID is
    // checked before the Rectangle is looked up.
    for (const wchar_t* name : {L"Rect1", L"Rect9"}) {
      EXPECT_EQ(Run(c, name, id.Id, L"{}"), 0) << id.Label;
      EXPECT_EQ(LastError(), IdMessage(c)) << id.Label;
      errors.push_back("ERROR: " + IdMessage(c));
    }
  }
  // The ID is checked before the JSON.
  EXPECT_EQ(Run(c, L"Rect1", L"a.b", L"  "), 0);
  EXPECT_EQ(LastError(), IdMessage(c));
  errors.push_back("ERROR: " + IdMessage(c));
  // One line per refused call.
  EXPECT_EQ(ErrorLines(), errors);
  // No refused call reached ExecuteScript.
  EXPECT_TRUE(ScriptsRun().empty());
}

TEST_P(EachComponent, AcceptedIdsRunTheAssembledScript) {
  const TComponent& c = GetParam();
  ReadyRect1();
  std::vector<std::wstring> expected;
  for (const TIdCase& id : kIds) {
    if (!id.Valid) continue;
    EXPECT_EQ(Run(c, L"Rect1", id.Id, L"{\"a\":1}"), 1) << id.Label;
    // The expected scripts are collected in the same order as the accepted IDs run.
    expected.push_back(c.Build(id.Id, L"{\"a\":1}"));
  }
  EXPECT_EQ(ScriptsRun(), expected);
  EXPECT_FALSE(FHost->HasVar("[LastError]"));
}

// ---- JSON -------------------------------------------------------------------------------------

TEST_P(EachComponent, BlankJsonIsRefusedOrGivesEmptyOptions) {
  const TComponent& c = GetParam();
  ReadyRect1();
  std::vector<std::string> errors;
  // Three blank forms are tried: empty, spaces only, and tab, carriage return and newline.
  for (const std::wstring& blank : {std::wstring(L""), std::wstring(L"   "), std::wstring(L"\t\r\n")}) {
    if (c.JsonRequired) {
      // Rect9 is used here on purpose: the JSON message appears even without a host, so the JSON
      // check also comes before the lookup.
      EXPECT_EQ(Run(c, L"Rect9", L"box", blank), 0);
      EXPECT_EQ(LastError(), c.JsonRequired);
      errors.push_back(std::string("ERROR: ") + c.JsonRequired);
    } else {
      EXPECT_EQ(Run(c, L"Rect1", L"box", blank), 1);
    }
  }
  // A refused JSON is logged once per call; accepted blank options log no error.
  EXPECT_EQ(ErrorLines(), errors);
  if (c.JsonRequired) {
    EXPECT_TRUE(ScriptsRun().empty());
  } else {
    // For Quill a blank JSON turns into "{}" in the assembled script, which the search for
    // )("{}");if(options.error) confirms.
    const std::wstring script = c.Build(L"box", L"");
    EXPECT_NE(script.find(L")(\"{}\");if(options.error)"), std::wstring::npos);
    // All three blank forms give the same script.
    EXPECT_EQ(ScriptsRun(), std::vector<std::wstring>(3, script));
  }
}

// The JSON goes in as passed, blanks included, and is not validated here (the page reads it).
TEST_P(EachComponent, JsonIsInsertedUntrimmedAndUnparsed) {
  const TComponent& c = GetParam();
  ReadyRect1();
  // The leading and trailing blanks and the invalid object text must appear in the script exactly
  // as given.
  const std::wstring json = L" {data:[1,2], oops: } ";
  EXPECT_EQ(Run(c, L"Rect1", L"ns:box", json), 1);
  ASSERT_EQ(ScriptsRun().size(), 1u);
  EXPECT_EQ(ScriptsRun()[0], c.Build(L"ns:box", json));
  EXPECT_NE(ScriptsRun()[0].find(json), std::wstring::npos);
}

// ---- through ExecuteJavaScript ----------------------------------------------------------------

TEST_P(EachComponent, ResultReachesTheResultVariable) {
  const TComponent& c = GetParam();
  ReadyRect1();
  // The staged result is a JSON string such as "OK:Quill", quotes included.
  const std::wstring ok = std::wstring(L"\"OK:") + testhost::Widen(c.Library) + L"\"";
  engine::Client().SetScriptResult(S_OK, ok.c_str());
  // The variable name " Result " is passed with blanks around it, and the value is stored under
  // "Result".
  EXPECT_EQ(Run(c, L"Rect1", L"box", L"{}", L" Result "), 1);
  // The result comes back through posted messages, so the variable is set only once these are
  // drained.
  DrainPostedMessages();
  // The variable receives the result text unchanged, quotes included, converted to UTF-8.
  EXPECT_EQ(FHost->SetsOf("Result"), std::vector<std::string>{testhost::Utf8(ok)});
}

// Without a host, and then with a host not yet ready, the call fails before any script is
// assembled or queued.
TEST_P(EachComponent, HostFailuresAreReportedByTheScriptAction) {
  const TComponent& c = GetParam();
  AddRectangle("Rect1");
  EXPECT_EQ(Run(c, L"Rect1", L"box", L"{}"), 0);
  EXPECT_EQ(LastError(), "No WebView2 instance is attached to \"Rect1\".");
  EXPECT_TRUE(LogHas("ERROR: No WebView2 instance is attached to \"Rect1\"."));
  ASSERT_EQ(Create(L"Rect1"), 1);
  EXPECT_EQ(Run(c, L"Rect1", L"box", L"{}", L"Result"), 0);
  EXPECT_EQ(LastError(), "WebView2 is still initializing; retry JavaScript after it is ready.");
  EXPECT_TRUE(LogHas("ERROR: WebView2 is still initializing; retry JavaScript after it is ready."));
  // Once the host becomes ready, still no script has run: the refused call was not kept for later.
  ASSERT_TRUE(WaitReady(1));
  EXPECT_TRUE(ScriptsRun().empty());
  EXPECT_FALSE(FHost->HasVar("Result"));
}

INSTANTIATE_TEST_SUITE_P(Components, EachComponent, ::testing::Values(kTabulator, kQuill, kECharts),
                         [](const ::testing::TestParamInfo<TComponent>& info) {
                           return std::string(info.param.Label);
                         });

}  // namespace
