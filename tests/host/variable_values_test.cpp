// The values handed to the host's variable callback: each is exactly its own text, whatever
// came before it, and a value set from within the callback does not disturb the one the host
// is still reading.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "host/host_callbacks.h"
#include "host/host_services.h"
#include "fake_host.h"

namespace {
struct TSeen {
  std::string Name, Value;
};
std::vector<TSeen> Seen;
bool Reenter = false;

void HOSTCALL RecordingSetVariable(const char* name, const char* value) {
  if (Reenter) {
    Reenter = false;
    HostServices().SetVariable(L"[inner]", std::wstring(3000, L'i'));  // before the host reads its value
  }
  Seen.push_back({name, value});
}

struct TCallbackInPlace {
  TSetVariableProc Saved = nullptr;
  TCallbackInPlace() {
    Seen.clear();
    Saved = ReplaceSetVariableCallback(&RecordingSetVariable);
  }
  ~TCallbackInPlace() { ReplaceSetVariableCallback(Saved); }
};
}  // namespace

TEST(VariableValues, EachValueIsItsOwnTextWhateverCameBefore) {
  const TCallbackInPlace callback;
  const std::wstring big(1 << 20, L'b');
  const std::vector<std::wstring> values = {big, L"xy", L"", big + L"\u00e9", L"caf\u00e9", big.substr(0, 70000)};
  for (const std::wstring& value : values) ASSERT_TRUE(HostServices().SetVariable(L"[v]", value));
  ASSERT_EQ(Seen.size(), values.size());
  EXPECT_EQ(Seen[0].Value, std::string(1 << 20, 'b'));
  EXPECT_EQ(Seen[1].Value, "xy");
  EXPECT_EQ(Seen[2].Value, "");
  EXPECT_EQ(Seen[3].Value, std::string(1 << 20, 'b') + "\xE9");
  EXPECT_EQ(Seen[4].Value, "caf\xE9");
  EXPECT_EQ(Seen[5].Value, std::string(70000, 'b'));
}

TEST(VariableValues, AValueSetFromWithinTheCallbackLeavesTheOuterValueWhole) {
  const TCallbackInPlace callback;
  Reenter = true;
  ASSERT_TRUE(HostServices().SetVariable(L"[outer]", std::wstring(5000, L'o')));
  ASSERT_EQ(Seen.size(), 2u);
  EXPECT_EQ(Seen[0].Name, "[inner]");
  EXPECT_EQ(Seen[0].Value, std::string(3000, 'i'));
  EXPECT_EQ(Seen[1].Name, "[outer]");
  EXPECT_EQ(Seen[1].Value, std::string(5000, 'o'));
  // And the next value is whole again.
  ASSERT_TRUE(HostServices().SetVariable(L"[after]", L"after"));
  EXPECT_EQ(Seen.back().Value, "after");
}

// A JSON value keeps the characters the code page lacks as JSON escapes; a plain text, which
// has no escapes, gets the code page's default character for them.
TEST(VariableValues, AJsonValueKeepsWhatTheCodePageLacksAsEscapes) {
  const TCallbackInPlace callback;
  const std::wstring json = L"{\"\u540d\":\"\u738b caf\u00e9 \U0001F600\"}";
  ASSERT_TRUE(HostServices().SetJsonVariable(L"[json]", json));
  ASSERT_TRUE(SetHostJsonVariable(L"[json2]", json));
  ASSERT_TRUE(HostServices().SetVariable(L"[text]", json));
  ASSERT_TRUE(HostServices().SetJsonVariable(L"[ascii]", L"{\"a\":1}"));
  ASSERT_EQ(Seen.size(), 4u);
  const std::string escaped = "{\"\\u540d\":\"\\u738b caf\xE9 \\ud83d\\ude00\"}";
  EXPECT_EQ(Seen[0].Name, "[json]");
  EXPECT_EQ(Seen[0].Value, escaped);
  EXPECT_EQ(Seen[1].Value, escaped);
  EXPECT_EQ(Seen[2].Value, "{\"?\":\"? caf\xE9 ??\"}");
  EXPECT_EQ(Seen[3].Value, "{\"a\":1}");
}

// Services other than the host's callbacks (a test's fake host) get the same text through
// their plain variable setter.
TEST(VariableValues, OtherServicesGetTheJsonValueAsTheHostWould) {
  testhost::TFakeHost host;
  ASSERT_TRUE(SetHostJsonVariable(L"[json]", L"[\"\u738b\",\"\u00e9\",\"\xD800\"]"));
  EXPECT_EQ(host.Calls, (std::vector<std::string>{"set [json]=[\"\\u738b\",\"\xE9\",\"\\ud800\"]"}));
  host.SetVariables = false;
  EXPECT_FALSE(SetHostJsonVariable(L"[json]", L"1"));
}
