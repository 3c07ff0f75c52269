// Actions 9, 14 and 15: information words, zoom setting and zoom reading.
#include <cmath>
#include <limits>
#include "actions/zoom_percentage.h"
#include "browser_fixture.h"

using namespace browsertest;

namespace {
// Expected error for any action run on Rect1 after Create has returned 1 but before WaitReady has
// seen the browser ready.
const char kNotReady[] = "WebView2 is not ready yet.";
const char kNoCallback[] = "VisualNEO variable callback is unavailable.";

// A registered Rect1 whose WebView is created.
class ReadyBrowserTest : public BrowserTest {
 protected:
  // ReadyHost runs under ASSERT_NO_FATAL_FAILURE, so if it fails the test stops here instead of
  // running actions on a host that is not ready.
  void SetUp() override {
    BrowserTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(ReadyHost());
  }
  // Action 9 takes the rectangle, the information word and the variable name. The default variable
  // "Out" is the one the tests read back with SetsOf.
  int32_t Info(const std::wstring& word, const std::wstring& variable = L"Out") {
    return FHost->ExecW(9, {L"Rect1", word, variable});
  }
  // Action 14 gets the zoom text exactly as the host would pass it. All parsing and range checking
  // happens inside the plug-in.
  int32_t SetZoomText(const std::wstring& text) { return FHost->ExecW(14, {L"Rect1", text}); }
  // Action 15 writes the current zoom, as a whole percentage in text, into the named variable.
  int32_t ReadZoom(const std::wstring& variable = L"Zoom") { return FHost->ExecW(15, {L"Rect1", variable}); }
  int ErrorLines() const {
    int n = 0;
    // rfind with position 0 is a prefix test. The bool adds 0 or 1, so only lines that begin with
    // "ERROR: " are counted.
    for (const auto& t : LogTexts()) n += t.rfind("ERROR: ", 0) == 0;
    return n;
  }
};

// ---- information words ------------------------------------------------------------------------

struct TInfoCase {
  const char* Label;
  std::wstring Source, Title;
  bool CanGoBack, CanGoForward;
  std::wstring Word;
  // The expected bytes as the host receives them: é arrives as the single byte 0xE9, not as UTF-8.
  std::string Value;  // ANSI
};
// Prints only the label, so a failing case is named by it instead of by a dump of its wide
// strings.
void PrintTo(const TInfoCase& c, std::ostream* os) { *os << c.Label; }

class InformationWord : public ReadyBrowserTest, public ::testing::WithParamInterface<TInfoCase> {};

TEST_P(InformationWord, WritesTheValueOfTheFirstMatchingWord) {
  const TInfoCase& c = GetParam();
  // The state is set on the engine double's webview 1, the browser that belongs to Rect1 here,
  // before the word is asked for.
  engine::Client().SetSource(1, c.Source);
  engine::Client().SetTitle(1, c.Title);
  engine::SetHistory(1, c.CanGoBack, c.CanGoForward);
  EXPECT_EQ(Info(c.Word), 1);
  // SetsOf lists every write to the variable, so exactly one element shows the value was set once
  // per call.
  EXPECT_EQ(FHost->SetsOf("Out"), std::vector<std::string>{c.Value});
  // A successful read must leave "[LastError]" untouched.
  EXPECT_FALSE(FHost->HasVar("[LastError]"));
}

// Words match in any letter case. A source of exactly "about:blank", in any case, reads as an
// empty URL, but "about:blank#x" is reported as it is. Booleans come out as "True" and "False".
INSTANTIATE_TEST_SUITE_P(
    TState, InformationWord,
    ::testing::Values(
        TInfoCase{"Url", L"https://a.example/p?q=1", L"T", false, false, L"URL", "https://a.example/p?q=1"},
        TInfoCase{"UrlLowerCase", L"https://a.example/", L"T", false, false, L"url", "https://a.example/"},
        TInfoCase{"UrlMixedCase", L"file:///C:/x.html", L"T", false, false, L"uRl", "file:///C:/x.html"},
        TInfoCase{"BlankPageGivesEmptyUrl", L"about:blank", L"T", false, false, L"URL", ""},
        TInfoCase{"BlankPageInCapitals", L"ABOUT:Blank", L"T", false, false, L"URL", ""},
        TInfoCase{"BlankPageWithMoreIsAUrl", L"about:blank#x", L"T", false, false, L"URL", "about:blank#x"},
        TInfoCase{"Title", L"https://a.example/", L"Caf\u00e9 menu", false, false, L"TITLE", "Caf\xe9 menu"},
        TInfoCase{"EmptyTitle", L"https://a.example/", L"", false, false, L"title", ""},
        TInfoCase{"CanGoBackTrue", L"x:", L"", true, false, L"CAN_GO_BACK", "True"},
        TInfoCase{"CanGoBackFalse", L"x:", L"", false, true, L"can_go_back", "False"},
        TInfoCase{"CanGoForwardTrue", L"x:", L"", false, true, L"Can_Go_Forward", "True"},
        TInfoCase{"CanGoForwardFalse", L"x:", L"", true, false, L"CAN_GO_FORWARD", "False"},
        TInfoCase{"WebViewCreated", L"x:", L"", false, false, L"WEBVIEW_CREATED", "True"},
        TInfoCase{"WebViewCreatedLowerCase", L"x:", L"", false, false, L"webview_created", "True"}),
    [](const ::testing::TestParamInfo<TInfoCase>& info) { return std::string(info.param.Label); });

TEST_F(ReadyBrowserTest, UnknownInformationWordsFailWithTheWordAsPassed) {
  // Words are compared as passed, with no trimming. A blank before or after, the empty word, a
  // missing underscore and a non-ASCII first letter all miss.
  for (const std::wstring& word : {std::wstring(L" URL"), std::wstring(L"URL "), std::wstring(L""),
                                   std::wstring(L"CANGOBACK"), std::wstring(L"\u00dcRL")}) {
    EXPECT_EQ(Info(word), 0) << testhost::Utf8(word);
    EXPECT_EQ(LastError(), "Unsupported information type: " + testhost::Ansi(word));
  }
  // The log line shows two blanks, one after the colon and one from the word " URL" itself.
  EXPECT_TRUE(LogHas("ERROR: Unsupported information type:  URL"));
  // None of the failed calls writes the variable.
  EXPECT_FALSE(FHost->HasVar("Out"));
}

TEST_F(ReadyBrowserTest, VariableNamesAreHandedOverWithTheirBlanks) {
  engine::Client().SetSource(1, L"https://a.example/");
  // The variable name keeps its leading and trailing blanks when it is handed to the host's
  // callback.
  EXPECT_EQ(Info(L"URL", L" Page Url "), 1);
  EXPECT_EQ(FHost->SetsOf(" Page Url "), std::vector<std::string>{"https://a.example/"});
  EXPECT_FALSE(FHost->HasVar("Page Url"));
  // A factor of 1.25 reads back as "125".
  engine::Client().SetZoom(1, 1.25);
  EXPECT_EQ(ReadZoom(L"\tZ "), 1);
  EXPECT_EQ(FHost->SetsOf("\tZ "), std::vector<std::string>{"125"});
}

TEST_F(BrowserTest, InformationNeedsAReadyHost) {
  AddRectangle("Rect1");
  // Before Create there is no instance at all, and the error quotes the rectangle name.
  EXPECT_EQ(FHost->ExecW(9, {L"Rect1", L"URL", L"Out"}), 0);
  EXPECT_EQ(LastError(), "No WebView2 instance is attached to \"Rect1\".");
  ASSERT_EQ(Create(L"Rect1", L"https://start.example/"), 1);
  // Readiness is tested before the word: even an unknown word gets the readiness message.
  for (const wchar_t* word : {L"URL", L"TITLE", L"CAN_GO_BACK", L"CAN_GO_FORWARD", L"WEBVIEW_CREATED", L"NOPE"}) {
    // "RECT1" still finds Rect1, so the rectangle lookup ignores letter case. Every word,
    // including "NOPE", gets kNotReady.
    EXPECT_EQ(FHost->ExecW(9, {L"RECT1", word, L"Out"}), 0) << testhost::Utf8(word);
    EXPECT_EQ(LastError(), kNotReady);
  }
  EXPECT_FALSE(FHost->HasVar("Out"));
  ASSERT_TRUE(WaitReady(1));
  // Once ready, "rect1" in lower case works too.
  EXPECT_EQ(FHost->ExecW(9, {L"rect1", L"WEBVIEW_CREATED", L"Out"}), 1);
  EXPECT_EQ(FHost->ExecW(9, {L"Rect1", L"URL", L"Url"}), 1);
  EXPECT_EQ(FHost->Var("Out"), "True");
  EXPECT_EQ(FHost->Var("Url"), "https://start.example/");
}

// Without a set-variable callback the information action reports the callback first, the zoom
// reading the readiness first; neither can set "[LastError]", so only the log tells.
TEST_F(BrowserTest, TheTwoReadersTestCallbackAndReadinessInOppositeOrder) {
  // Destroys the fixture's host before the replacement is constructed.
  FHost.reset();
  FHost.reset(new testhost::TTestHost(testhost::EnginePluginPath()));
  // Registers without a set-variable callback.
  FHost->Register(true, /*setVariable=*/false);
  FHost->RegisterScriptProcessor();
  FHost->RegisterInterfaceAccess();
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1"), 1);

  EXPECT_EQ(FHost->ExecW(9, {L"Rect1", L"URL", L"Out"}), 0);
  EXPECT_EQ(FHost->ExecW(15, {L"Rect1", L"Zoom"}), 0);
  // The info read fails on the missing callback, while the zoom read fails on readiness first.
  // InOrder checks that the two log lines come in this order.
  EXPECT_TRUE(InOrder(LogTexts(), {"ERROR: " + std::string(kNoCallback), "ERROR: " + std::string(kNotReady)}));

  ASSERT_TRUE(WaitReady(1));
  // Once the browser is ready, the zoom read gets past readiness and fails on the callback
  // instead.
  EXPECT_EQ(FHost->ExecW(15, {L"Rect1", L"Zoom"}), 0);
  EXPECT_EQ(LogTexts().back(), "ERROR: " + std::string(kNoCallback));
  // Neither reader called SetVariable at any point.
  EXPECT_TRUE(FHost->CallsOf(testhost::TCallKind::SetVariable).empty());
}

// ---- zoom -------------------------------------------------------------------------------------

struct TZoomSetCase {
  const char* Label;
  std::wstring Text;  // parameter 2 as the host passes it
  int Percentage;     // 0: refused by the range test
};
void PrintTo(const TZoomSetCase& c, std::ostream* os) { *os << c.Label; }

class ZoomSetting : public ReadyBrowserTest, public ::testing::WithParamInterface<TZoomSetCase> {};

TEST_P(ZoomSetting, ReadsTheIntegerAndHandsOverTheFactor) {
  const TZoomSetCase& c = GetParam();
  const int32_t result = SetZoomText(c.Text);
  // The put_ZoomFactor calls recorded on webview 1, each with its argument as text.
  const auto puts = engine::Client().ArgsOf(L"put_ZoomFactor", 1);
  if (c.Percentage == 0) {
    EXPECT_EQ(result, 0);
    EXPECT_EQ(LastError(), "Zoom must be between 25 and 500 percent.");
    EXPECT_TRUE(LogHas("ERROR: Zoom must be between 25 and 500 percent."));
    EXPECT_TRUE(puts.empty());
    // A refused value leaves the double's factor at its starting 1.0.
    EXPECT_EQ(engine::Client().Zoom(1), 1.0);
    return;
  }
  EXPECT_EQ(result, 1);
  ASSERT_EQ(puts.size(), 1u);
  // Exact comparison: for example, 150 must hand over exactly 150 / 100.0 = 1.5.
  EXPECT_EQ(engine::Client().Zoom(1), c.Percentage / 100.0);
  EXPECT_TRUE(LogHas("Zoom set to " + std::to_string(c.Percentage) + "% for \"Rect1\""));
  EXPECT_FALSE(FHost->HasVar("[LastError]"));
}

// Traces of the cases: "24", "501" and "0" are refused. A leading blank is accepted, but a
// trailing blank, "%", an empty text or a fraction falls back to 100. The prefixes "$", "0x" and
// "x" mean hex: 0x96 = 9*16+6 = 150. "+7" parses to 7 and is then refused by the range. 2147483648
// is beyond int32 and gives 100. -2147483648 parses, then is refused.
INSTANTIATE_TEST_SUITE_P(
    TState, ZoomSetting,
    ::testing::Values(TZoomSetCase{"Decimal", L"150", 150}, TZoomSetCase{"LowestAccepted", L"25", 25},
                      TZoomSetCase{"HighestAccepted", L"500", 500}, TZoomSetCase{"BelowTheRange", L"24", 0},
                      TZoomSetCase{"AboveTheRange", L"501", 0}, TZoomSetCase{"Zero", L"0", 0},
                      TZoomSetCase{"LeadingBlank", L" 150", 150},
                      TZoomSetCase{"TrailingBlankGivesTheDefault", L"150 ", 100},
                      TZoomSetCase{"PercentSignGivesTheDefault", L"150%", 100},
                      TZoomSetCase{"EmptyGivesTheDefault", L"", 100},
                      TZoomSetCase{"FractionGivesTheDefault", L"1.5", 100}, TZoomSetCase{"DollarHex", L"$96", 150},
                      TZoomSetCase{"ZeroXHex", L"0x96", 150}, TZoomSetCase{"XHex", L"x96", 150},
                      TZoomSetCase{"SignedSmall", L"+7", 0}, TZoomSetCase{"SignedInRange", L"+200", 200},
                      TZoomSetCase{"BeyondTheSignedRangeGivesTheDefault", L"2147483648", 100},
                      TZoomSetCase{"LowestInteger", L"-2147483648", 0}),
    [](const ::testing::TestParamInfo<TZoomSetCase>& info) { return std::string(info.param.Label); });

TEST_F(ReadyBrowserTest, FactorIsThePercentageOverOneHundred) {
  ASSERT_EQ(SetZoomText(L"150"), 1);
  // The factor reaches the engine as the text "1.5", and reading it back gives "150".
  EXPECT_EQ(engine::Client().ArgsOf(L"put_ZoomFactor", 1), std::vector<std::wstring>{L"1.5"});
  ASSERT_EQ(ReadZoom(), 1);
  EXPECT_EQ(FHost->Var("Zoom"), "150");
  // The log line carries one percent sign.
  int zoomLines = 0;
  // Counts every line that mentions "Zoom set to", so a duplicated log line would fail the test.
  for (const auto& t : LogTexts()) zoomLines += t.find("Zoom set to") != std::string::npos;
  EXPECT_EQ(zoomLines, 1);
  EXPECT_TRUE(LogHas("Zoom set to 150% for \"Rect1\""));
}

TEST_F(BrowserTest, ZoomNeedsAReadyHost) {
  AddRectangle("Rect1");
  EXPECT_EQ(FHost->ExecW(14, {L"Rect1", L"150"}), 0);
  EXPECT_EQ(LastError(), "No WebView2 instance is attached to \"Rect1\".");
  // A trailing blank in the rectangle name is kept, so no instance is found and the quoted name
  // shows the blank.
  EXPECT_EQ(FHost->ExecW(15, {L"Rect1 ", L"Zoom"}), 0);
  EXPECT_EQ(LastError(), "No WebView2 instance is attached to \"Rect1 \".");
  ASSERT_EQ(Create(L"Rect1"), 1);
  // Readiness comes before the range test.
  EXPECT_EQ(FHost->ExecW(14, {L"Rect1", L"1000"}), 0);
  EXPECT_EQ(LastError(), kNotReady);
  EXPECT_EQ(FHost->ExecW(15, {L"Rect1", L"Zoom"}), 0);
  EXPECT_EQ(LastError(), kNotReady);
  EXPECT_FALSE(FHost->HasVar("Zoom"));
  ASSERT_TRUE(WaitReady(1));
  // 75 is in range, goes to the engine as factor 0.75, and reads back as "75".
  EXPECT_EQ(FHost->ExecW(14, {L"Rect1", L"75"}), 1);
  EXPECT_EQ(FHost->ExecW(15, {L"Rect1", L"Zoom"}), 1);
  EXPECT_EQ(FHost->Var("Zoom"), "75");
}

TEST_F(ReadyBrowserTest, ReadingRoundsToTheNearestAndAHalfToEven) {
  const struct {
    double Factor;
    const char* Text;
  } cases[] = {{1.125, "112"}, {1.375, "138"}, {0.125, "12"},   {0.375, "38"}, {1.0, "100"},
               {1.004, "100"}, {1.006, "101"}, {3.3333, "333"}, {0.25, "25"},  {5.0, "500"}};
  for (const auto& c : cases) {
    // SetZoom sets the double's factor directly, bypassing action 14 and its range check, so 0.125
    // can be read.
    engine::Client().SetZoom(1, c.Factor);
    ASSERT_EQ(ReadZoom(), 1) << c.Factor;
    // back() takes the latest write, because the variable is written once per loop pass.
    EXPECT_EQ(FHost->SetsOf("Zoom").back(), c.Text) << c.Factor;
  }
  // Every read in the loop logged no error.
  EXPECT_EQ(ErrorLines(), 0);
}

// Values the engine cannot report through the double: halves below zero and numbers that
// would overflow the conversion.
TEST(ZoomPercentage, RoundsHalvesToEvenAndStaysInRange) {
  // The conversion is called directly: -0.125 gives -12.5, which becomes -12 (even), and -0.375
  // gives -37.5, which becomes -38.
  EXPECT_EQ(ZoomFactorToPercentage(-0.125), -12);
  EXPECT_EQ(ZoomFactorToPercentage(-0.375), -38);
  EXPECT_EQ(ZoomFactorToPercentage(0.0), 0);
  EXPECT_EQ(ZoomFactorToPercentage(0.625), 62);  // 62.5
  EXPECT_EQ(ZoomFactorToPercentage(0.875), 88);  // 87.5
  // NaN gives 0, and infinities or huge magnitudes clamp to the int64 limits instead of
  // overflowing.
  EXPECT_EQ(ZoomFactorToPercentage(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(ZoomFactorToPercentage(std::numeric_limits<double>::infinity()), INT64_MAX);
  EXPECT_EQ(ZoomFactorToPercentage(-1e300), INT64_MIN);
}

}  // namespace
