// Navigations the engine refuses, and HTML over WebView2's size limit: a refused request is a
// failure of its action (or, delivered at readiness, a log line), never a silent success.
#include "browser/html_limit.h"
#include "browser_fixture.h"

using namespace browsertest;

namespace {
std::vector<std::string> ErrorLines(const std::vector<std::string>& texts) {
  std::vector<std::string> errors;
  for (const auto& t : texts)
    if (t.rfind("ERROR: ", 0) == 0) errors.push_back(t);
  return errors;
}

struct TRefusedCase {
  const char* Label;
  const char* Action;
  std::wstring Text;  // the URL or HTML
  TEngineStep Step;
  HRESULT Hr;
  const wchar_t* Call;  // the engine call that refuses
  std::string Message;
};
void PrintTo(const TRefusedCase& c, std::ostream* os) { *os << c.Label; }

class RefusedNavigation : public BrowserTest, public ::testing::WithParamInterface<TRefusedCase> {};
}  // namespace

TEST_P(RefusedNavigation, OnAReadyHostFailsTheActionWithTheCallAndItsHresult) {
  const TRefusedCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  engine::FailStep(c.Step, c.Hr);

  EXPECT_EQ(Exec(c.Action, {L"Rect1", c.Text}), 0);
  // The request did reach the engine, which refused it.
  EXPECT_EQ(engine::Client().ArgsOf(c.Call, 1), std::vector<std::wstring>{c.Text});
  EXPECT_EQ(LastError(), c.Message);
  EXPECT_EQ(ErrorLines(LogTexts()), std::vector<std::string>{"ERROR: " + c.Message});

  // Accepted, the same request succeeds: the refusal alone made the action fail.
  engine::FailStep(c.Step, S_OK);
  EXPECT_EQ(Exec(c.Action, {L"Rect1", c.Text}), 1);
  EXPECT_EQ(engine::Client().CountOf(c.Call, 1), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Browser, RefusedNavigation,
    ::testing::Values(TRefusedCase{"NavigateInvalidUri", "zkTamrelNavigate", L"not a uri", engineStepNavigate,
                                   E_INVALIDARG, L"Navigate", "Navigate failed (HRESULT 0x80070057)."},
                      TRefusedCase{"NavigateAfterTheBrowserProcessFailed", "zkTamrelNavigate", L"https://gone.example/",
                                   engineStepNavigate, HRESULT_FROM_WIN32(ERROR_INVALID_STATE), L"Navigate",
                                   "Navigate failed (HRESULT 0x8007139F)."},
                      TRefusedCase{"SetHTML", "zkTamrelSetHTML", L"<p>refused</p>", engineStepNavigateToString, E_FAIL,
                                   L"NavigateToString", "NavigateToString failed (HRESULT 0x80004005)."}),
    [](const ::testing::TestParamInfo<TRefusedCase>& info) { return std::string(info.param.Label); });

namespace {
struct TDeliveryCase {
  const char* Label;
  const char* Action;
  std::wstring Text;
  TEngineStep Step;
  const wchar_t* Call;
  std::string Line;
};
void PrintTo(const TDeliveryCase& c, std::ostream* os) { *os << c.Label; }
class RefusedDelivery : public BrowserTest, public ::testing::WithParamInterface<TDeliveryCase> {};
}  // namespace

TEST_P(RefusedDelivery, AtReadinessIsLoggedAndThePendingSlotIsEmptied) {
  const TDeliveryCase& c = GetParam();
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1"), 1);
  ASSERT_EQ(Exec(c.Action, {L"Rect1", c.Text}), 1);  // queued: nothing to refuse yet
  engine::FailStep(c.Step, E_INVALIDARG);
  ASSERT_TRUE(WaitReady(1));
  DrainPostedMessages();

  EXPECT_EQ(engine::Client().ArgsOf(c.Call, 1), std::vector<std::wstring>{c.Text});
  EXPECT_TRUE(LogHas(c.Line)) << c.Line;
  // The refused request is not kept for a second try: a later request goes out alone.
  engine::FailStep(c.Step, S_OK);
  ASSERT_EQ(Navigate(L"Rect1", L"https://next.example/"), 1);
  EXPECT_EQ(CountCalls(engine::CallsOf(1), L"Navigate") + CountCalls(engine::CallsOf(1), L"NavigateToString"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Browser, RefusedDelivery,
    ::testing::Values(TDeliveryCase{"Url", "zkTamrelNavigate", L"https://pending.example/", engineStepNavigate,
                                    L"Navigate",
                                    "Pending navigation not delivered: Navigate failed (HRESULT 0x80070057)."},
                      TDeliveryCase{"Html", "zkTamrelSetHTML", L"<p>pending</p>", engineStepNavigateToString,
                                    L"NavigateToString",
                                    "Pending navigation not delivered: NavigateToString failed (HRESULT 0x80070057)."}),
    [](const ::testing::TestParamInfo<TDeliveryCase>& info) { return std::string(info.param.Label); });

// ---- the size limit of HTML texts ----------------------------------------------------------------

namespace {
struct TLimitCase {
  const char* Label;
  wchar_t Letter;  // repeated `count` times
  size_t Count;
  bool Ready;
  std::string Message;  // empty: accepted
};
void PrintTo(const TLimitCase& c, std::ostream* os) { *os << c.Label; }
class HtmlLimit : public BrowserTest, public ::testing::WithParamInterface<TLimitCase> {};

std::string TooLarge(size_t bytes) {
  return "HTML is too large for WebView2: " + std::to_string(bytes) +
         " bytes in UTF-8, more than the limit of 2097152 bytes (2 MB).";
}
}  // namespace

TEST_P(HtmlLimit, IsMeasuredInUtf8BytesReadyOrNot) {
  const TLimitCase& c = GetParam();
  const std::wstring html(c.Count, c.Letter);
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1", L"https://before.example/"), 1);
  if (c.Ready) {
    ASSERT_TRUE(WaitReady(1));
  }

  const int32_t result = SetHTML(L"Rect1", html);
  if (!c.Ready) {
    ASSERT_TRUE(WaitReady(1));
  }
  DrainPostedMessages();
  const std::vector<std::wstring> shown = engine::Client().ArgsOf(L"NavigateToString", 1);
  if (c.Message.empty()) {
    EXPECT_EQ(result, 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].size(), c.Count);
    return;
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(LastError(), c.Message);
  EXPECT_TRUE(LogHas("ERROR: " + c.Message));
  // Refused before the engine; a request queued before it stays and is delivered.
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(engine::Client().ArgsOf(L"Navigate", 1), std::vector<std::wstring>{L"https://before.example/"});
}

INSTANTIATE_TEST_SUITE_P(
    Browser, HtmlLimit,
    ::testing::Values(TLimitCase{"AsciiAtTheLimitQueued", L'a', 2097152, false, ""},
                      TLimitCase{"AsciiOverTheLimitQueued", L'a', 2097153, false, TooLarge(2097153)},
                      TLimitCase{"AsciiOverTheLimitReady", L'a', 2097153, true, TooLarge(2097153)},
                      // An accented letter is two bytes in UTF-8 but one UTF-16 unit.
                      TLimitCase{"AccentedAtTheLimitReady", L'\u00e9', 1048576, true, ""},
                      TLimitCase{"AccentedOverTheLimitQueued", L'\u00e9', 1048577, false, TooLarge(2097154)},
                      TLimitCase{"AccentedOverTheLimitReady", L'\u00e9', 1048577, true, TooLarge(2097154)}),
    [](const ::testing::TestParamInfo<TLimitCase>& info) { return std::string(info.param.Label); });

// The measure agrees with Windows' own UTF-8 conversion, surrogates included.
TEST(HtmlLimitMeasure, CountsTheBytesWindowsConvertsTo) {
  const std::wstring texts[] = {
      L"",
      L"plain <p>ascii</p>",
      L"\u00e9t\u00e9 \u20ac \u4e2d",
      L"\U0001F600 pair",
      std::wstring(1, wchar_t(0xD83D)) + L"x",                               // unpaired high surrogate
      L"x" + std::wstring(1, wchar_t(0xDE00)),                               // unpaired low surrogate
      std::wstring(2, wchar_t(0xD83D)) + std::wstring(1, wchar_t(0xDE00))};  // high, then a pair
  for (const std::wstring& text : texts) {
    const int windows =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(Utf8Length(text), static_cast<size_t>(windows)) << testhost::Utf8(text);
  }
}
