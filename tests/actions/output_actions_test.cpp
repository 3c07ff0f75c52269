// Actions 26 to 28 on the engine double: the exact PrintToPdf, print settings, CapturePreview and
// ShowPrintUI calls; outcomes in the variable through the delivery queue; failures known at once
// in "[LastError]" and the variable; a runtime without the later interfaces; completions that
// arrive after the browser was destroyed.
#include "host_output_fixture.h"

using namespace browsertest;

namespace {

// Fixture for the output actions: each test gets its own temporary folder, and the helpers run the
// three actions against Rectangle "Rect1".
class OutputActionsTest : public HostOutputTest {
 protected:
  // The base set-up runs first. The ASSERT stops the test if no folder was made, because every
  // path below appends a name straight to FFolder and so counts on it being a real folder that
  // ends with a separator.
  void SetUp() override {
    HostOutputTest::SetUp();
    FFolder = testhost::MakeTempDir(L"output");
    ASSERT_FALSE(FFolder.empty());
  }
  // CompleteOutput always answers index 0, so the loop empties the held queue front to back until
  // PendingOutputCount reaches zero, whatever order the test started the outputs in.
  void TearDown() override {
    // Completions a test held go out while its plug-in is loaded: the handlers are its objects.
    while (Engine().PendingOutputCount() > 0) Engine().CompleteOutput(0, E_ABORT, false);
    // The aborted completions are delivered through posted messages, so they are drained before
    // the base tear-down while the host still exists to receive them.
    DrainPostedMessages();
    HostOutputTest::TearDown();
    // The folder goes last, once every held completion has been answered and delivered.
    testhost::RemoveTree(FFolder);
  }
  // Parameters go as Rectangle, file, options, result variable. The return is the action's 1
  // (accepted) or 0 (refused at once).
  int32_t Pdf(const std::wstring& file, const std::wstring& options, const std::wstring& variable = L"[Pdf]") {
    return Exec("zkTamrelPrintToPDF", {L"Rect1", file, options, variable});
  }
  // Same pattern as Pdf, with the result in [Picture] by default.
  int32_t Capture(const std::wstring& file, const std::wstring& variable = L"[Picture]") {
    return Exec("zkTamrelCapture", {L"Rect1", file, variable});
  }
  // Print takes only the dialog name and has no result variable, so its outcome shows only in the
  // return value and "[LastError]".
  int32_t Print(const std::wstring& dialog) { return Exec("zkTamrelPrint", {L"Rect1", dialog}); }
  // A ready browser whose first page started loading.
  void ShowingHost() {
    // Capture refuses a browser that has not started loading a page, so tests that capture need
    // the loading event as well as a ready browser. The drain makes the host see that event before
    // the test acts.
    ReadyHost();
    Engine().FireContentLoading(1, false, 1);
    DrainPostedMessages();
  }
  // The print-settings setters called, in order ("put_Orientation 1").
  static std::vector<std::wstring> SettingsCalls() {
    // Keeps CreatePrintSettings and the put_ setters recorded with Webview 0, which leaves out any
    // setter recorded against browser 1.
    std::vector<std::wstring> out;
    for (const TEngineCall& c : engine::Calls())
      if (c.Name == L"CreatePrintSettings" || (c.Name.compare(0, 4, L"put_") == 0 && c.Webview == 0))
        out.push_back(c.Args.empty() ? c.Name : c.Name + L" " + c.Args);
    return out;
  }

  // Per-test temporary folder, removed in TearDown.
  std::wstring FFolder;
};

}  // namespace

// ---- PrintToPDF ------------------------------------------------------------------------------------

TEST_F(OutputActionsTest, PdfWithoutOptionsUsesTheEngineDefaultsAndReportsTrue) {
  // The PDF action needs a showing page, not just a ready browser.
  ShowingHost();
  const std::wstring file = FFolder + L"report.pdf";
  const size_t mark = Mark();
  // Spaces around the file and the variable are trimmed: the engine gets the exact path, and the
  // result lands in [Pdf].
  ASSERT_EQ(Pdf(L"  " + file + L" ", L"", L" [Pdf] "), 1);
  // "|(null)" is how the double records a null settings argument, meaning the engine's own
  // defaults.
  EXPECT_EQ(Engine().ArgsOf(L"PrintToPdf", 1), std::vector<std::wstring>{file + L"|(null)"});
  EXPECT_TRUE(SettingsCalls().empty());   // no settings object is made for the defaults
  // The result reaches the variable only through the delivery queue, so nothing is set before the
  // drain.
  EXPECT_TRUE(HostOutput(mark).empty());  // nothing before the engine is done
  DrainPostedMessages();
  EXPECT_EQ(HostOutput(mark), std::vector<std::string>{"set [Pdf]=True"});
  // "%PDF-" is the standard PDF file header, which shows the double wrote a real file at that
  // path.
  EXPECT_EQ(testhost::ReadFileBytes(file).compare(0, 5, "%PDF-"), 0);
  EXPECT_TRUE(LogHas("PDF written: " + testhost::Ansi(file)));
}

namespace {
// One accepted options string. Setters lists the setter calls in order, and Settings is every
// field of the settings object, defaults included, as the double renders it.
struct TOptionsCase {
  const char* Label;
  const wchar_t* Options;
  std::vector<std::wstring> Setters;  // after CreatePrintSettings
  const wchar_t* Settings;            // as PrintToPdf received them
};
// Lets gtest print the case as its label instead of its raw bytes.
void PrintTo(const TOptionsCase& c, std::ostream* os) { *os << c.Label; }
class PdfOptions : public OutputActionsTest, public ::testing::WithParamInterface<TOptionsCase> {};
}  // namespace

TEST_P(PdfOptions, BecomePrintSettings) {
  const TOptionsCase& c = GetParam();
  ShowingHost();
  const std::wstring file = FFolder + L"options.pdf";
  // The options string is the only input that changes between cases.
  ASSERT_EQ(Pdf(file, c.Options), 1);
  // A settings object is always created first, then only the setters for values the options gave.
  std::vector<std::wstring> expected{L"CreatePrintSettings"};
  expected.insert(expected.end(), c.Setters.begin(), c.Setters.end());
  EXPECT_EQ(SettingsCalls(), expected);
  // The settings string lists every field, so it also shows the defaults left untouched.
  EXPECT_EQ(Engine().ArgsOf(L"PrintToPdf", 1), std::vector<std::wstring>{file + L"|" + c.Settings});
  DrainPostedMessages();
  EXPECT_EQ(FHost->Var("[Pdf]"), "True");
}

// Millimetres become inches by dividing by 25.4, so 10 mm gives 0.393701 and A4 (210 x 297) gives
// 8.26772 x 11.6929. Four margins are read top right bottom left: "10 20 30 40" gives top
// 0.393701, right 0.787402, bottom 1.1811, left 1.5748. Setters always go Orientation, Scale,
// size, Top, Bottom, Left, Right, backgrounds, headers, whatever order the options came in.
// Switches set to no or off, like "landscape=no", make no setter call. Names and values ignore
// case and the spaces around "=".
INSTANTIATE_TEST_SUITE_P(
    Options, PdfOptions,
    ::testing::Values(
        TOptionsCase{
            "Everything",
            L"landscape, background=yes, scale=0.5, paper=A4, margins=10, headers",
            {L"put_Orientation 1", L"put_ScaleFactor 0.5", L"put_PageWidth 8.26772", L"put_PageHeight 11.6929",
             L"put_MarginTop 0.393701", L"put_MarginBottom 0.393701", L"put_MarginLeft 0.393701",
             L"put_MarginRight 0.393701", L"put_ShouldPrintBackgrounds 1", L"put_ShouldPrintHeaderAndFooter 1"},
            L"orientation=1;scale=0.5;width=8.26772;height=11.6929;margins=0.393701,0.393701,0.393701,0.393701;"
            L"backgrounds=1;headerFooter=1"},
        TOptionsCase{"FourMarginsTopRightBottomLeft",
                     L"MARGINS = 10 20 30 40",
                     {L"put_MarginTop 0.393701", L"put_MarginBottom 1.1811", L"put_MarginLeft 1.5748",
                      L"put_MarginRight 0.787402"},
                     L"orientation=0;scale=1;width=8.5;height=11;margins=0.393701,1.1811,1.5748,0.787402;"
                     L"backgrounds=0;headerFooter=0"},
        TOptionsCase{"PaperInMillimetres",
                     L"paper=100 x 200",
                     {L"put_PageWidth 3.93701", L"put_PageHeight 7.87402"},
                     L"orientation=0;scale=1;width=3.93701;height=7.87402;margins=0.4,0.4,0.4,0.4;backgrounds=0;"
                     L"headerFooter=0"},
        TOptionsCase{"DecimalsWithAPoint",
                     L"scale=.75, margins=2.5",
                     {L"put_ScaleFactor 0.75", L"put_MarginTop 0.0984252", L"put_MarginBottom 0.0984252",
                      L"put_MarginLeft 0.0984252", L"put_MarginRight 0.0984252"},
                     L"orientation=0;scale=0.75;width=8.5;height=11;margins=0.0984252,0.0984252,0.0984252,0.0984252;"
                     L"backgrounds=0;headerFooter=0"},
        TOptionsCase{
            "NamedPapersIgnoreCase",
            L"paper=legal, landscape=no, background=off",
            {L"put_PageWidth 8.5", L"put_PageHeight 14"},
            L"orientation=0;scale=1;width=8.5;height=14;margins=0.4,0.4,0.4,0.4;backgrounds=0;headerFooter=0"}),
    [](const ::testing::TestParamInfo<TOptionsCase>& info) { return std::string(info.param.Label); });

namespace {
// One refused options string. Message is the exact text expected in both "[LastError]" and the
// result variable.
struct TRefusedCase {
  const char* Label;
  const wchar_t* Options;
  std::string Message;
};
void PrintTo(const TRefusedCase& c, std::ostream* os) { *os << c.Label; }
class RefusedPdfOptions : public OutputActionsTest, public ::testing::WithParamInterface<TRefusedCase> {};
}  // namespace

// Bad options are caught before any engine call, so neither CreatePrintSettings nor PrintToPdf is
// recorded.
TEST_P(RefusedPdfOptions, FailAtOnceWithTheReasonAndCallNothing) {
  const TRefusedCase& c = GetParam();
  ShowingHost();
  const size_t mark = Mark();
  EXPECT_EQ(Pdf(FFolder + L"x.pdf", c.Options), 0);
  EXPECT_EQ(LastError(), c.Message);
  // The result variable is set before "[LastError]", and the check includes that order.
  EXPECT_EQ(HostOutput(mark), (std::vector<std::string>{"set [Pdf]=" + c.Message, "set [LastError]=" + c.Message}));
  EXPECT_TRUE(LogHas("ERROR: " + c.Message));
  EXPECT_EQ(CountCalls(engine::Calls(), L"PrintToPdf"), 0);
  EXPECT_EQ(CountCalls(engine::Calls(), L"CreatePrintSettings"), 0);
}

// Scale must be a plain decimal from 0.1 to 2: "1e0" is refused even though its value is 1.
// Margins accept one number or four, so two are refused. A switch accepts only yes or no words.
INSTANTIATE_TEST_SUITE_P(
    Options, RefusedPdfOptions,
    ::testing::Values(
        TRefusedCase{"UnknownName", L"landscape, colour=red",
                     "Unknown PDF option \"colour\". Known options: landscape, background, scale, paper, margins, "
                     "headers."},
        TRefusedCase{"ScaleOutOfRange", L"scale=3", "PDF option scale takes a number from 0.1 to 2, not \"3\"."},
        TRefusedCase{"NotADecimalNumber", L"scale=1e0", "PDF option scale takes a number from 0.1 to 2, not \"1e0\"."},
        TRefusedCase{"UnknownPaper", L"paper=B5",
                     "Unknown paper \"B5\": use A3, A4, A5, Letter, Legal or width x height in millimetres."},
        TRefusedCase{"TwoMargins", L"margins=1 2",
                     "PDF option margins takes one number or four (top right bottom left) in millimetres, not \"1 "
                     "2\"."},
        TRefusedCase{"NoSwitchWord", L"landscape=maybe", "PDF option landscape takes yes or no, not \"maybe\"."}),
    [](const ::testing::TestParamInfo<TRefusedCase>& info) { return std::string(info.param.Label); });

// Changes the process's current directory, which the relative PDF path is resolved against.
TEST_F(OutputActionsTest, PdfPathIsTakenRelativeToTheCurrentDirectoryAndItsFolderMustExist) {
  ShowingHost();
  ASSERT_TRUE(SetCurrentDirectoryW(FFolder.c_str()));
  ASSERT_EQ(Pdf(L"relative.pdf", L""), 1);
  EXPECT_EQ(Engine().ArgsOf(L"PrintToPdf", 1), std::vector<std::wstring>{FFolder + L"relative.pdf|(null)"});
  DrainPostedMessages();
  EXPECT_EQ(FHost->Var("[Pdf]"), "True");

  // A missing folder is refused at once, before the engine is called.
  EXPECT_EQ(Pdf(FFolder + L"missing\\report.pdf", L""), 0);
  EXPECT_EQ(LastError(), "The folder of " + testhost::Ansi(FFolder) + "missing\\report.pdf does not exist.");
  // A blank name trims to "", and the message quotes it as such.
  EXPECT_EQ(Pdf(L"  ", L""), 0);
  EXPECT_EQ(LastError(), "A PDF needs a file name: \"\".");
  // Neither refusal reached the engine: only the first, relative call was made.
  EXPECT_EQ(Engine().ArgsOf(L"PrintToPdf", 1).size(), 1u);
}

// From the messages checked here, the flags passed to SetLaterInterfaces are ICoreWebView2_7,
// ICoreWebView2_16 and ICoreWebView2Environment6, in that order. 0x80004002 is E_NOINTERFACE.
TEST_F(OutputActionsTest, PdfOnARuntimeWithoutTheInterfacesFailsClearly) {
  ShowingHost();
  Engine().SetLaterInterfaces(false, true, true);
  EXPECT_EQ(Pdf(FFolder + L"a.pdf", L""), 0);
  EXPECT_EQ(LastError(),
            "This WebView2 runtime cannot print to PDF (no ICoreWebView2_7, HRESULT 0x80004002): update it.");
  // A failure known at once is written to the result variable as well as to "[LastError]".
  EXPECT_EQ(FHost->Var("[Pdf]"), LastError());
  // With ICoreWebView2_7 but without ICoreWebView2Environment6 only the defaults can be printed.
  Engine().SetLaterInterfaces(true, true, false);
  EXPECT_EQ(Pdf(FFolder + L"b.pdf", L"landscape"), 0);
  EXPECT_EQ(LastError(),
            "This WebView2 runtime cannot take print settings (no ICoreWebView2Environment6, HRESULT 0x80004002): "
            "update it, or leave the options empty.");
  EXPECT_EQ(CountCalls(engine::Calls(), L"PrintToPdf"), 0);
  // Without the environment interface the defaults still work, because they need no settings
  // object.
  ASSERT_EQ(Pdf(FFolder + L"c.pdf", L""), 1);
  DrainPostedMessages();
  EXPECT_EQ(FHost->Var("[Pdf]"), "True");
}

// FailOutputCall makes the named engine call return the given HRESULT, and S_OK restores normal
// behaviour.
TEST_F(OutputActionsTest, PdfCallsTheEngineRefusesFailWithTheirNames) {
  ShowingHost();
  Engine().FailOutputCall(engineOutputCreatePrintSettings, E_OUTOFMEMORY);
  EXPECT_EQ(Pdf(FFolder + L"a.pdf", L"landscape"), 0);
  EXPECT_EQ(LastError(), "CreatePrintSettings failed (HRESULT 0x8007000E).");
  Engine().FailOutputCall(engineOutputCreatePrintSettings, S_OK);
  // 0.1 is the lower bound and is accepted.
  EXPECT_EQ(Pdf(FFolder + L"a.pdf", L"scale=0.1"), 1);  // the double takes 0.1 to 2, as the runtime
  DrainPostedMessages();
  // PrintToPdf refused at call time fails the action synchronously, with the path quoted in the
  // message.
  Engine().FailOutputCall(engineOutputPrintToPdf, E_INVALIDARG);
  EXPECT_EQ(Pdf(FFolder + L"b.pdf", L""), 0);
  EXPECT_EQ(LastError(), "The browser refused the PDF path " + testhost::Ansi(FFolder) + "b.pdf (HRESULT 0x80070057).");
  EXPECT_EQ(FHost->Var("[Pdf]"), LastError());
}

// With manual outputs the engine holds each completion until CompleteOutput releases it.
TEST_F(OutputActionsTest, SecondPdfWhileOneRunsFailsAndTheFirstStillCompletes) {
  ShowingHost();
  Engine().SetManualOutputs(true);
  ASSERT_EQ(Pdf(FFolder + L"first.pdf", L"", L"[First]"), 1);
  // Only one PDF per Rectangle can be in flight. The second is refused without an engine call, and
  // the first is left untouched.
  EXPECT_EQ(Pdf(FFolder + L"second.pdf", L"", L"[Second]"), 0);
  const std::string busy =
      "Another PDF of Rectangle \"Rect1\" is still being written; wait for its result before the next one.";
  EXPECT_EQ(LastError(), busy);
  EXPECT_EQ(FHost->Var("[Second]"), busy);
  EXPECT_EQ(Engine().ArgsOf(L"PrintToPdf", 1).size(), 1u);
  // Arguments are queue index, HRESULT and the engine's success flag.
  ASSERT_TRUE(Engine().CompleteOutput(0, S_OK, true));
  DrainPostedMessages();
  EXPECT_EQ(FHost->Var("[First]"), "True");
  // Once the first is done the next one goes out.
  ASSERT_EQ(Pdf(FFolder + L"third.pdf", L"", L"[Third]"), 1);
  // The third PDF is held, as the first one was.
  EXPECT_EQ(Engine().PendingOutputCount(), 1);
}

// Each case starts a PDF and fails it from the engine's completion, not from the call itself.
TEST_F(OutputActionsTest, PdfFailuresTheEngineReportsLaterReachTheVariableAndTheLog) {
  ShowingHost();
  Engine().SetManualOutputs(true);
  const std::wstring file = FFolder + L"late.pdf";
  const std::string path = testhost::Ansi(file);
  struct {
    HRESULT Hr;
    bool Ok;
    std::string Outcome;
  } const cases[] = {
      {S_OK, false, "The PDF file " + path + " was not written: the browser is busy with another print."},
      {E_ACCESSDENIED, false, "The PDF file " + path + " was not written (HRESULT 0x80070005)."},
  };
  for (const auto& c : cases) {
    const size_t mark = Mark();
    ASSERT_EQ(Pdf(file, L""), 1);
    ASSERT_TRUE(Engine().CompleteOutput(0, c.Hr, c.Ok));
    DrainPostedMessages();
    EXPECT_EQ(HostOutput(mark), std::vector<std::string>{"set [Pdf]=" + c.Outcome});
    EXPECT_TRUE(LogHas("PDF of Rectangle \"Rect1\" failed: " + c.Outcome));
  }
  // Neither failed completion left a file behind.
  EXPECT_EQ(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);
}

// Both outputs are held, then the browser is destroyed before either completion is released.
TEST_F(OutputActionsTest, CompletionsAfterTheBrowserWasDestroyedReachNothing) {
  ShowingHost();
  Engine().SetManualOutputs(true);
  ASSERT_EQ(Pdf(FFolder + L"gone.pdf", L"", L"[Gone]"), 1);
  ASSERT_EQ(Capture(FFolder + L"gone.png", L"[GonePicture]"), 1);
  ASSERT_EQ(Destroy(L"Rect1"), 1);
  ASSERT_TRUE(Engine().CompleteOutput(0, S_OK, true));
  ASSERT_TRUE(Engine().CompleteOutput(0, S_OK, true));
  DrainPostedMessages();
  // Dropped results set no variable; each is only logged, with its variable named.
  EXPECT_FALSE(FHost->HasVar("[Gone]"));
  EXPECT_FALSE(FHost->HasVar("[GonePicture]"));
  EXPECT_TRUE(LogHas("PDF result for [Gone] dropped: its browser was destroyed."));
  EXPECT_TRUE(LogHas("Picture result for [GonePicture] dropped: its browser was destroyed."));
  // After destruction and both completions, the double holds no live engine objects.
  EXPECT_EQ(engine::LiveObjects(), 0);
}

// ---- Capture -------------------------------------------------------------------------------------

TEST_F(OutputActionsTest, CaptureWritesWhatTheEngineGaveInTheFormatOfTheExtension) {
  // Format "0" goes with .png and "1" with .jpg or .jpeg. The extension's case is ignored, as
  // "page.JPEG" shows.
  ShowingHost();
  const struct {
    const wchar_t* Name;
    const wchar_t* Format;
    const char* Bytes;
  } cases[] = {{L"page.png", L"0", "engine double picture png"},
               {L"page.jpg", L"1", "engine double picture jpeg"},
               {L"page.JPEG", L"1", "engine double picture jpeg"}};
  for (const auto& c : cases) {
    const size_t mark = Mark();
    // The count taken before the capture proves each capture makes exactly one new CapturePreview
    // call.
    const size_t calls = Engine().ArgsOf(L"CapturePreview", 1).size();
    ASSERT_EQ(Capture(FFolder + c.Name), 1);
    EXPECT_EQ(Engine().ArgsOf(L"CapturePreview", 1).size(), calls + 1);
    EXPECT_EQ(Engine().ArgsOf(L"CapturePreview", 1).back(), std::wstring(c.Format) + L"|stream");
    DrainPostedMessages();
    EXPECT_EQ(HostOutput(mark), std::vector<std::string>{"set [Picture]=True"});
    // The file holds exactly the bytes the double produced for that format.
    EXPECT_EQ(testhost::ReadFileBytes(FFolder + c.Name), c.Bytes);
  }
  // An existing file is replaced.
  ASSERT_EQ(Capture(FFolder + L"page.png"), 1);
  DrainPostedMessages();
  EXPECT_EQ(testhost::ReadFileBytes(FFolder + L"page.png"), "engine double picture png");
}

TEST_F(OutputActionsTest, CaptureRefusesOtherExtensionsAndAPageNotYetLoading) {
  // A ready browser whose page has not started loading, so capture is refused.
  ReadyHost();
  const std::string notYet =
      "Nothing to capture yet: the browser of Rectangle \"Rect1\" has not started loading a page.";
  EXPECT_EQ(Capture(FFolder + L"early.png"), 0);
  EXPECT_EQ(LastError(), notYet);
  EXPECT_EQ(FHost->Var("[Picture]"), notYet);
  Engine().FireContentLoading(1, false, 1);
  DrainPostedMessages();
  EXPECT_EQ(Capture(FFolder + L"page.bmp"), 0);
  EXPECT_EQ(LastError(), "A picture is written as PNG or JPEG: name the file .png, .jpg or .jpeg, not \".bmp\".");
  // A name without an extension is refused with an empty extension quoted.
  EXPECT_EQ(Capture(FFolder + L"page"), 0);
  EXPECT_EQ(LastError(), "A picture is written as PNG or JPEG: name the file .png, .jpg or .jpeg, not \"\".");
  // None of the refusals reached the engine.
  EXPECT_EQ(Engine().ArgsOf(L"CapturePreview", 1).size(), 0u);
}

TEST_F(OutputActionsTest, CaptureFailuresOfTheEngineAreReported) {
  ShowingHost();
  // A refused CapturePreview fails at once, with the call named.
  Engine().FailOutputCall(engineOutputCapturePreview, E_UNEXPECTED);
  EXPECT_EQ(Capture(FFolder + L"a.png"), 0);
  EXPECT_EQ(LastError(), "CapturePreview failed (HRESULT 0x8000FFFF).");
  Engine().FailOutputCall(engineOutputCapturePreview, S_OK);
  Engine().SetManualOutputs(true);
  ASSERT_EQ(Capture(FFolder + L"b.png"), 1);
  // The engine's later failure goes to the variable and the log instead, and no file is written.
  ASSERT_TRUE(Engine().CompleteOutput(0, E_FAIL, false));
  DrainPostedMessages();
  const std::string outcome = "The picture " + testhost::Ansi(FFolder) + "b.png was not taken (HRESULT 0x80004005).";
  EXPECT_EQ(FHost->Var("[Picture]"), outcome);
  EXPECT_TRUE(LogHas("Picture of Rectangle \"Rect1\" failed: " + outcome));
  EXPECT_EQ(GetFileAttributesW((FFolder + L"b.png").c_str()), INVALID_FILE_ATTRIBUTES);
}

// ---- Print ---------------------------------------------------------------------------------------

TEST_F(OutputActionsTest, PrintOpensTheChosenDialog) {
  ShowingHost();
  // "browser" maps to 0 and "system" to 1, trimmed and ignoring case. An empty name falls back to
  // the browser dialog.
  ASSERT_EQ(Print(L"browser"), 1);
  ASSERT_EQ(Print(L" SYSTEM "), 1);
  ASSERT_EQ(Print(L""), 1);
  EXPECT_EQ(Engine().ArgsOf(L"ShowPrintUI", 1), (std::vector<std::wstring>{L"0", L"1", L"0"}));
  // PrintDialogs is the double's record of which dialog each call opened.
  EXPECT_EQ(Engine().PrintDialogs(1), (std::vector<int32_t>{0, 1, 0}));
  EXPECT_EQ(Print(L"fax"), 0);
  EXPECT_EQ(LastError(), "Unknown print dialog \"fax\": use browser or system.");
  Engine().FailOutputCall(engineOutputShowPrintUi, E_FAIL);
  EXPECT_EQ(Print(L"system"), 0);
  EXPECT_EQ(LastError(), "ShowPrintUI failed (HRESULT 0x80004005).");
}

TEST_F(OutputActionsTest, PrintWithoutICoreWebView2_16FallsBackToThePagesPrint) {
  ShowingHost();
  // The second flag off removes ICoreWebView2_16 only.
  Engine().SetLaterInterfaces(true, false, true);
  // The action still succeeds, running window.print() as a page script instead of ShowPrintUI.
  ASSERT_EQ(Print(L"system"), 1);
  EXPECT_EQ(Engine().ArgsOf(L"ShowPrintUI", 1).size(), 0u);
  EXPECT_EQ(Engine().ArgsOf(L"ExecuteScript", 1), std::vector<std::wstring>{L"window.print();"});
  EXPECT_TRUE(
      LogHas("This WebView2 runtime has no ICoreWebView2_16 (ShowPrintUI): Rectangle \"Rect1\" prints "
             "through the page's window.print() instead."));
}

TEST_F(OutputActionsTest, EveryOutputActionNeedsAReadyBrowser) {
  // Create returns before the browser is ready, so every action below runs during initialization.
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1"), 1);
  EXPECT_EQ(Pdf(FFolder + L"a.pdf", L""), 0);
  EXPECT_EQ(LastError(), "WebView2 is still initializing; print after it is ready.");
  EXPECT_EQ(Capture(FFolder + L"a.png"), 0);
  // Capture has its own wording; PDF and Print share the "print after it is ready" text.
  EXPECT_EQ(LastError(), "WebView2 is still initializing; capture after it is ready.");
  EXPECT_EQ(Print(L"browser"), 0);
  EXPECT_EQ(LastError(), "WebView2 is still initializing; print after it is ready.");
  // A Rectangle with no browser is refused by name before any readiness check can apply.
  EXPECT_EQ(Exec("zkTamrelCapture", {L"Nowhere", FFolder + L"a.png", L""}), 0);
  EXPECT_EQ(LastError(), "No WebView2 instance is attached to \"Nowhere\".");
  // Waiting for readiness lets initialization finish before TearDown runs.
  ASSERT_TRUE(WaitReady(1));
}
