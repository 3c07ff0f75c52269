// Page messages on their way to the host: console output (the browser's own token, which only
// its page scripts know, then the JSON) goes to the debug variable and script, everything else,
// whatever it looks like, to the bridge.
#include "host_output_fixture.h"

using namespace browsertest;

namespace {
struct TMessageCase {
  const char* Label;
  std::wstring Message;  // "{token}" stands for the browser's token, "{lower}" for it in lower case
  bool Console;
  std::wstring Delivered;  // the console line, or the bridge message
};
void PrintTo(const TMessageCase& c, std::ostream* os) { *os << c.Label; }

class WebMessage : public HostOutputTest, public ::testing::WithParamInterface<TMessageCase> {};

const wchar_t kConsoleJson[] =
    L"{\"level\":\"log\",\"message\":\"hi 1\",\"time\":\"2024-01-01T00:00:00.000Z\",\"url\":\"x\"}";
}  // namespace

TEST_P(WebMessage, GoesToTheConsoleOrTheBridge) {
  const TMessageCase& c = GetParam();
  // Created under one spelling, configured under another: log lines name the Rectangle as created.
  ReadyHost(L"MyRect");
  ASSERT_EQ(Bridge(L"MYRECT", L" [Msg] ", L"BridgeScript"), 1);
  ASSERT_EQ(DebugConsole(L"myrect", L"\t[Console]\n", L"ConsoleScript"), 1);
  const size_t mark = Mark();
  const size_t logMark = LogTexts().size();

  const auto fill = [token = PageToken()](std::wstring text) {
    std::wstring lower = token;
    for (wchar_t& c : lower) c = static_cast<wchar_t>(towlower(c));
    if (const size_t at = text.find(L"{token}"); at != std::wstring::npos) text.replace(at, 7, token);
    if (const size_t at = text.find(L"{lower}"); at != std::wstring::npos) text.replace(at, 7, lower);
    return text;
  };
  const std::wstring message = fill(c.Message);
  Engine().PostWebMessage(1, message);
  DrainPostedMessages();

  const std::string delivered = testhost::Ansi(fill(c.Delivered));
  if (c.Console) {
    EXPECT_EQ(HostOutput(mark), (std::vector<std::string>{"set [Console]=" + delivered, "run ConsoleScript"}));
    EXPECT_EQ(LogSince(logMark),
              std::vector<std::string>{"JavaScript console [MyRect]: " + testhost::Utf8(fill(c.Delivered))});
  } else {
    EXPECT_EQ(HostOutput(mark), (std::vector<std::string>{"set [Msg]=" + delivered, "run BridgeScript"}));
    EXPECT_EQ(LogSince(logMark), std::vector<std::string>{"Web message received from Rectangle \"MyRect\"; length=" +
                                                          std::to_string(message.size())});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, WebMessage,
    ::testing::Values(TMessageCase{"ConsoleLine", std::wstring(L"{token}") + kConsoleJson, true, kConsoleJson},
                      TMessageCase{"ExactlyTheToken", L"{token}", true, L""},
                      // Only the exact token marks the plug-in's own messages.
                      TMessageCase{"TokenInLowerCase", L"{lower}{}", false, L"{lower}{}"},
                      TMessageCase{"TokenOnlyInTheMiddle", L"x{token}{}", false, L"x{token}{}"},
                      TMessageCase{"TokenAfterABlank", L" {token}{}", false, L" {token}{}"},
                      // What marked console lines before is a page's text like any other.
                      TMessageCase{"TheOldConsolePrefix", L"__TAMREL_CONSOLE__{}", false, L"__TAMREL_CONSOLE__{}"},
                      TMessageCase{"AnotherToken", L"__TAMREL_0123456789ABCDEF0123456789ABCDEF__{}", false,
                                   L"__TAMREL_0123456789ABCDEF0123456789ABCDEF__{}"},
                      TMessageCase{"PlainText", L"hello from the page", false, L"hello from the page"},
                      TMessageCase{"JsonLikeText", L"{\"a\":[1,2]}", false, L"{\"a\":[1,2]}"},
                      TMessageCase{"ZeroLength", L"", false, L""},
                      // Length in UTF-16 code units: the emoji counts two.
                      TMessageCase{"NonAsciiText", L"caf\u00e9 \U0001F600", false, L"caf\u00e9 \U0001F600"}),
    [](const ::testing::TestParamInfo<TMessageCase>& info) { return std::string(info.param.Label); });

TEST_F(HostOutputTest, BridgeMessageTextNeverReachesTheLog) {
  ReadyHost();
  ASSERT_EQ(Bridge(L"Rect1", L"[Msg]", L""), 1);
  Engine().PostWebMessage(1, L"password=secret-7731");
  DrainPostedMessages();
  EXPECT_EQ(FHost->Var("[Msg]"), "password=secret-7731");
  EXPECT_TRUE(LogHas("Web message received from Rectangle \"Rect1\"; length=20"));
  EXPECT_EQ(FAppData->Log().find("secret-7731"), std::string::npos);
}

TEST_F(HostOutputTest, NonStringMessagesAreIgnored) {
  ReadyHost();
  ASSERT_EQ(Bridge(L"Rect1", L"[Msg]", L"BridgeScript"), 1);
  ASSERT_EQ(DebugConsole(L"Rect1", L"[Console]", L"ConsoleScript"), 1);
  const size_t mark = Mark();
  const size_t logMark = LogTexts().size();
  Engine().PostWebMessage(1, L"{\"n\":1}", false);
  Engine().PostWebMessage(1, L"\"__TAMREL_CONSOLE__{}\"", false);
  DrainPostedMessages();
  EXPECT_TRUE(HostOutput(mark).empty());
  // Ignored, but not without a word: the line names the reason and the remedy.
  const std::string ignored =
      "Web message from Rectangle \"Rect1\" ignored: it is not a string (post "
      "JSON.stringify(value) to send other values).";
  EXPECT_EQ(LogSince(logMark), (std::vector<std::string>{ignored, ignored}));
}

TEST_F(HostOutputTest, UnconfiguredMessagesAreOnlyLogged) {
  ReadyHost();
  const size_t mark = Mark();
  Engine().PostWebMessage(1, L"to nobody");
  Engine().PostWebMessage(1, ConsoleMessage(L"{}"));
  DrainPostedMessages();
  EXPECT_TRUE(HostOutput(mark).empty());
  EXPECT_TRUE(InOrder(LogTexts(),
                      {"Web message received from Rectangle \"Rect1\"; length=9", "JavaScript console [Rect1]: {}"}));
}

// Either host callback may be missing; the other still works.
namespace {
enum class TSource { Event, Bridge, Console };
struct TMissingCase {
  const char* Label;
  TSource Source;
  bool SetVariable, RunScript;  // which callbacks the host handed over
};
void PrintTo(const TMissingCase& c, std::ostream* os) { *os << c.Label; }
class MissingCallback : public HostOutputTest, public ::testing::WithParamInterface<TMissingCase> {};
}  // namespace

TEST_P(MissingCallback, TheOtherCallbackStillWorks) {
  const TMissingCase& c = GetParam();
  ReadyHost();
  ASSERT_EQ(OnEvent(L"Rect1", L"SourceChanged", L"[Out]", L"Script"), 1);
  ASSERT_EQ(Bridge(L"Rect1", L"[Out]", L"Script"), 1);
  ASSERT_EQ(DebugConsole(L"Rect1", L"[Out]", L"Script"), 1);
  FHost->Register(true, c.SetVariable);
  FHost->RegisterScriptProcessor(c.RunScript);
  const size_t mark = Mark();

  switch (c.Source) {
    case TSource::Event: Engine().FireSourceChanged(1, true); break;
    case TSource::Bridge: Engine().PostWebMessage(1, L"msg"); break;
    case TSource::Console: Engine().PostWebMessage(1, ConsoleMessage(L"{}")); break;
  }
  DrainPostedMessages();

  const std::vector<std::string> out = HostOutput(mark);
  size_t sets = 0, runs = 0;
  for (const std::string& o : out) (o.rfind("run ", 0) == 0 ? runs : sets) += 1;
  EXPECT_EQ(sets, c.SetVariable ? (c.Source == TSource::Event ? 3u : 1u) : 0u);
  EXPECT_EQ(runs, c.RunScript ? 1u : 0u);
  // The log line does not depend on the callbacks.
  const std::string expectedLog = c.Source == TSource::Event ? "Browser event: SourceChanged | IsNewDocument=True; URL="
                                  : c.Source == TSource::Bridge
                                      ? "Web message received from Rectangle \"Rect1\"; length=3"
                                      : "JavaScript console [Rect1]: {}";
  EXPECT_TRUE(LogHas(expectedLog));
}

INSTANTIATE_TEST_SUITE_P(Callbacks, MissingCallback,
                         ::testing::Values(TMissingCase{"EventWithoutSetVariable", TSource::Event, false, true},
                                           TMissingCase{"EventWithoutRunScript", TSource::Event, true, false},
                                           TMissingCase{"BridgeWithoutSetVariable", TSource::Bridge, false, true},
                                           TMissingCase{"BridgeWithoutRunScript", TSource::Bridge, true, false},
                                           TMissingCase{"ConsoleWithoutSetVariable", TSource::Console, false, true},
                                           TMissingCase{"ConsoleWithoutRunScript", TSource::Console, true, false},
                                           TMissingCase{"ConsoleWithoutEither", TSource::Console, false, false}),
                         [](const ::testing::TestParamInfo<TMissingCase>& info) {
                           return std::string(info.param.Label);
                         });

// Text from the page cannot add lines of its own to the log; the host variables get it unchanged.
TEST_F(HostOutputTest, PageTextWithLineBreaksStaysOnOneLogLine) {
  ReadyHost();
  ASSERT_EQ(DebugConsole(L"Rect1", L"[Console]", L""), 1);
  ASSERT_EQ(OnEvent(L"Rect1", L"TitleChanged", L"[Ev]", L""), 1);
  const size_t logMark = LogTexts().size();
  Engine().PostWebMessage(1, ConsoleMessage(L"one\r\nERROR: forged\nthree"));
  Engine().SetTitle(1, L"Title\r\nERROR: forged");
  Engine().FireDocumentTitleChanged(1);
  DrainPostedMessages();
  EXPECT_EQ(LogSince(logMark), (std::vector<std::string>{"JavaScript console [Rect1]: one\\r\\nERROR: forged\\nthree",
                                                         "Browser event: TitleChanged | Title\\r\\nERROR: forged"}));
  EXPECT_EQ(FHost->Var("[Console]"), "one\r\nERROR: forged\nthree");
  EXPECT_EQ(FHost->Var("[Ev]"), "Title\r\nERROR: forged");
}

// A NUL inside a page message ends the text the host can receive: the log says how much of it
// the host got.
TEST_F(HostOutputTest, AMessageWithANulSaysTheHostGetsOnlyThePartBeforeIt) {
  ReadyHost();
  ASSERT_EQ(Bridge(L"Rect1", L"[Msg]", L"OnMsg"), 1);
  const size_t mark = Mark();
  const size_t logMark = LogTexts().size();
  Engine().PostWebMessage(1, std::wstring(L"hello\0world!", 12));
  Engine().PostWebMessage(1, L"a \\u0000 written out");  // no NUL, only its JSON spelling
  DrainPostedMessages();
  EXPECT_EQ(HostOutput(mark),
            (std::vector<std::string>{"set [Msg]=hello", "run OnMsg", "set [Msg]=a \\u0000 written out", "run OnMsg"}));
  EXPECT_EQ(LogSince(logMark),
            (std::vector<std::string>{"Web message received from Rectangle \"Rect1\"; length=12; the host receives "
                                      "only the 5 characters before a NUL",
                                      "Web message received from Rectangle \"Rect1\"; length=20"}));
}

// A page's text is cut in the log line, with its length noted; the host variables get all of it.
TEST_F(HostOutputTest, LongPageTextIsCutInTheLogLineButNotInTheVariable) {
  ReadyHost();
  ASSERT_EQ(DebugConsole(L"Rect1", L"[Console]", L""), 1);
  ASSERT_EQ(OnEvent(L"Rect1", L"TitleChanged", L"[Ev]", L""), 1);
  const size_t logMark = LogTexts().size();
  const std::wstring breaks(1000000, L'\n');
  const std::wstring title = L"T" + std::wstring(4999, L'x');
  Engine().PostWebMessage(1, ConsoleMessage(breaks));
  Engine().SetTitle(1, title);
  Engine().FireDocumentTitleChanged(1);
  DrainPostedMessages();
  std::string escaped;
  for (int i = 0; i < 2000; ++i) escaped += "\\n";
  EXPECT_EQ(LogSince(logMark),
            (std::vector<std::string>{
                "JavaScript console [Rect1]: " + escaped + " ... (1000000 characters, cut at 2000)",
                "Browser event: TitleChanged | T" + std::string(1999, 'x') + " ... (5000 characters, cut at 2000)"}));
  EXPECT_EQ(FHost->Var("[Console]"), std::string(1000000, '\n'));
  EXPECT_EQ(FHost->Var("[Ev]"), testhost::Utf8(title));
}
