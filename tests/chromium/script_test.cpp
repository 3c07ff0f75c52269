// ExecuteJS on the real engine: the JSON text WebView2 gives for each kind of result.
#include "chromium_fixture.h"

namespace chromiumtest {
namespace {

// Every test of this fixture starts with a host made ready under the name "Js", which each Eval
// and Exec below addresses.
class Scripts : public ChromiumTest {
 protected:
  void SetUp() override { ReadyHost("Js"); }
};

// Each case pairs a script with the exact JSON text expected back; for example 1 / 0 gives
// Infinity, which JSON cannot hold, so "null", and undefined, a function, a cyclic object and a
// thrown error also come back as "null", while a Promise comes back as "{}".
TEST_F(Scripts, ResultsAsJson) {
  const struct {
    std::wstring Script;
    std::wstring TJson;
  } cases[] = {
      {L"'Gr\u00fc\u00dfe, \u00e9t\u00e9'", L"\"Gr\u00fc\u00dfe, \u00e9t\u00e9\""},
      {L"'say \"hi\" \\\\ back'", L"\"say \\\"hi\\\" \\\\ back\""},
      {L"'line1\\nline2\\ttab'", L"\"line1\\nline2\\ttab\""},
      {L"''", L"\"\""},
      {L"42", L"42"},
      {L"-2.5e-3", L"-0.0025"},
      {L"0.1 + 0.2", L"0.30000000000000004"},
      {L"1 / 0", L"null"},
      {L"-0", L"0"},
      {L"true", L"true"},
      {L"1 > 2", L"false"},
      {L"null", L"null"},
      {L"({b: 1, a: 'x', n: {z: [true]}})", L"{\"b\":1,\"a\":\"x\",\"n\":{\"z\":[true]}}"},
      {L"[1, 'two', null, undefined]", L"[1,\"two\",null,null]"},
      {L"undefined", L"null"},
      {L"(function () {})", L"null"},
      {L"var o = {}; o.self = o; o", L"null"},
      {L"throw new Error('boom')", L"null"},
      {L"Promise.resolve(5)", L"{}"},
      {L"new Date(0)", L"\"1970-01-01T00:00:00.000Z\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testhost::Utf8(c.Script));
    // The expected text goes through the same testhost::Ansi conversion as the script, so cases
    // with accented letters compare in one encoding.
    EXPECT_EQ(Eval("Js", testhost::Ansi(c.Script)), testhost::Ansi(c.TJson));
  }
}

TEST_F(Scripts, TwoScriptsInFlightLandInTheirOwnVariables) {
  // Both start before either completes: the second is slower to compute than the first.
  ASSERT_EQ(Exec(4, {"Js", "'first'", "[r1]"}), 1);
  // The loop of 3e6 additions makes this script finish after the first one, so the test passes
  // only if each result goes to the variable given with its own call.
  ASSERT_EQ(Exec(4, {"Js", "var s = 0; for (var i = 0; i < 3e6; ++i) s += i; 'second ' + (s > 0)", "[r2]"}), 1);
  ASSERT_TRUE(testhost::PumpUntil([&] { return Host().HasVar("[r1]") && Host().HasVar("[r2]"); }, 20000));
  // Results are stored as JSON text, so the strings keep their quotes.
  EXPECT_EQ(Host().Var("[r1]"), "\"first\"");
  EXPECT_EQ(Host().Var("[r2]"), "\"second true\"");
}

}  // namespace
}  // namespace chromiumtest
