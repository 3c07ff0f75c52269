// zkTamrelPermissions on the engine double: a browser with rules subscribes PermissionRequested
// and puts exactly the state its rule gives (allow 1, deny 2, ask 0: the runtime's prompt),
// leaves unlisted kinds alone unless "*" rules them, waits for readiness, ends with the browser,
// refuses wrong rules before anything is subscribed and logs each decision once per kind and
// origin.
#include "host_output_fixture.h"

using namespace browsertest;

namespace {
// COREWEBVIEW2_PERMISSION_KIND values the cases use.
constexpr int32_t kMicrophone = 1, kCamera = 2, kGeolocation = 3, kNotifications = 4, kClipboardRead = 6,
                  kWindowManagement = 12, kUnknown = 0;
const wchar_t kPage[] = L"https://app.example/page.html";

class Permissions : public HostOutputTest {
 protected:
  // The result is the action's own: the tests read 1 as accepted and 0 as refused, with the reason
  // in LastError.
  int32_t Rules(const std::wstring& name, const std::wstring& text) {
    return Exec("zkTamrelPermissions", {name, text});
  }
  // The decision the plug-in left on one request of webview 1 (-1: none arrived).
  int32_t Decide(int32_t kind, const std::wstring& uri = kPage) {
    // The index names this request for PermissionDecision. Draining first lets a decision that is
    // made on a posted message be in place when it is read.
    const int32_t index = engine::Client().RequestPermission(1, uri, kind);
    DrainPostedMessages();
    return engine::Client().PermissionDecision(1, index);
  }
  // The state calls on webview 1, in order.
  std::vector<std::wstring> StateCalls() {
    std::vector<std::wstring> out;
    for (const TEngineCall& call : engine::CallsOf(1))
      if (call.Name == L"put_State") out.push_back(call.Args);
    return out;
  }
};

// TState is what Decide reads back. An empty Puts means that the plug-in left the request alone;
// TState is then 0, as in the cases without a matching rule.
struct TDecisionCase {
  const char* Label;
  std::wstring Rules;
  int32_t Kind;
  int32_t TState;                  // what the engine decided
  std::vector<std::wstring> Puts;  // the put_State calls
};
// Google Test prints a failing parameter with this, so the case's label is printed instead of its
// bytes.
void PrintTo(const TDecisionCase& c, std::ostream* os) { *os << c.Label; }

class EachDecision : public Permissions, public ::testing::WithParamInterface<TDecisionCase> {};

TEST_P(EachDecision, PutsTheStateOfItsRule) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  ASSERT_EQ(Rules(L"Rect1", GetParam().Rules), 1) << LastError();
  EXPECT_EQ(Decide(GetParam().Kind), GetParam().TState);
  EXPECT_EQ(StateCalls(), GetParam().Puts);
}

// The cases show that entries may be split by commas or semicolons, that kinds and values ignore
// case ("WindowManagement=Deny"), that a later entry for a kind overrides an earlier one, that "*"
// covers only kinds that are not named, including unknown kind 0, and that empty rules put
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Rules, EachDecision,
    ::testing::Values(TDecisionCase{"CameraAllowed", L"camera=allow", kCamera, 1, {L"1"}},
                      TDecisionCase{"MicrophoneDenied", L"microphone=deny", kMicrophone, 2, {L"2"}},
                      TDecisionCase{"GeolocationAsked", L"geolocation=ask, *=deny", kGeolocation, 0, {L"0"}},
                      TDecisionCase{"UnlistedWithoutStarUntouched", L"camera=allow", kNotifications, 0, {}},
                      TDecisionCase{"UnlistedFollowsStar", L"camera=allow, *=deny", kClipboardRead, 2, {L"2"}},
                      TDecisionCase{"UnknownKindFollowsStar", L"*=allow", kUnknown, 1, {L"1"}},
                      TDecisionCase{"LastNamedKind", L"WindowManagement=Deny", kWindowManagement, 2, {L"2"}},
                      TDecisionCase{"LaterEntryWins", L"camera=deny; camera=allow", kCamera, 1, {L"1"}},
                      TDecisionCase{"EmptyRulesLeaveItToTheBrowser", L"", kCamera, 0, {}}));

// Rules given before readiness are accepted at once, but PermissionRequested is only subscribed
// when the browser becomes ready, and then exactly once.
TEST_F(Permissions, GivenBeforeReadinessTheyWaitAndApplyWhenReady) {
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1"), 1);
  ASSERT_EQ(Rules(L"Rect1", L"camera=allow"), 1);
  EXPECT_EQ(FindCall(engine::CallsOf(1), L"add_PermissionRequested"), -1);
  ASSERT_TRUE(WaitReady(1));
  EXPECT_EQ(CountCalls(engine::CallsOf(1), L"add_PermissionRequested"), 1);
  EXPECT_EQ(Decide(kCamera), 1);
  EXPECT_TRUE(LogHas("Permissions of Rectangle \"Rect1\" kept until ready: camera=allow"));
  EXPECT_TRUE(LogHas("Permissions of Rectangle \"Rect1\" applied now that its browser is ready."));
}

TEST_F(Permissions, WithoutRulesNothingIsSubscribed) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  EXPECT_EQ(FindCall(engine::CallsOf(1), L"add_PermissionRequested"), -1);
  // Text of only a space is accepted (1), yet, like no rules at all, it subscribes nothing.
  ASSERT_EQ(Rules(L"Rect1", L" "), 1);
  EXPECT_EQ(FindCall(engine::CallsOf(1), L"add_PermissionRequested"), -1);
}

// The second rules replace the first rather than merging with them: camera falls back to 0 with no
// put, while there is still only one subscription.
TEST_F(Permissions, NewRulesReplaceTheOldOnesOnOneSubscription) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  ASSERT_EQ(Rules(L"Rect1", L"camera=allow"), 1);
  ASSERT_EQ(Rules(L"Rect1", L"microphone=deny"), 1);
  EXPECT_EQ(CountCalls(engine::CallsOf(1), L"add_PermissionRequested"), 1);
  EXPECT_EQ(Decide(kCamera), 0);
  EXPECT_EQ(Decide(kMicrophone), 2);
}

// Destroy unsubscribes. The browser that is created again on the same Rectangle, webview 2, gets
// no subscription, so rules do not carry over to a new browser.
TEST_F(Permissions, DestroyEndsThem) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  ASSERT_EQ(Rules(L"Rect1", L"*=allow"), 1);
  ASSERT_EQ(Destroy(L"Rect1"), 1);
  EXPECT_EQ(CountCalls(engine::CallsOf(1), L"remove_PermissionRequested"), 1);
  ASSERT_EQ(Create(L"Rect1"), 1);
  ASSERT_TRUE(WaitReady(2));
  EXPECT_EQ(FindCall(engine::CallsOf(2), L"add_PermissionRequested"), -1);
}

TEST_F(Permissions, EachDecisionIsLoggedOncePerKindAndOrigin) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  ASSERT_EQ(Rules(L"Rect1", L"camera=allow, geolocation=ask, *=deny"), 1);
  Decide(kCamera);
  Decide(kCamera, L"https://app.example/other.html");
  Decide(kCamera, L"https://elsewhere.example/");
  Decide(kGeolocation);
  Decide(kMicrophone);
  const std::string camera = "Permission camera for https://app.example in Rectangle \"Rect1\": allowed.";
  int cameraLines = 0;
  for (const std::string& line : LogTexts())
    if (line.find(camera) != std::string::npos) ++cameraLines;
  EXPECT_EQ(cameraLines, 1);
  EXPECT_TRUE(LogHas("Permission camera for https://elsewhere.example in Rectangle \"Rect1\": allowed."));
  EXPECT_TRUE(
      LogHas("Permission geolocation for https://app.example in Rectangle \"Rect1\": left to the browser's prompt."));
  EXPECT_TRUE(LogHas("Permission microphone for https://app.example in Rectangle \"Rect1\": denied."));
}

TEST_F(Permissions, TheLogOfDecisionsIsBounded) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  ASSERT_EQ(Rules(L"Rect1", L"*=deny"), 1);
  // There are 205 distinct origins, so each request is a new kind-and-origin pair: 200 are logged,
  // then one notice replaces the rest.
  for (int i = 0; i < 205; ++i)
    engine::Client().RequestPermission(1, L"https://site" + std::to_wstring(i) + L".example/", kCamera);
  DrainPostedMessages();
  int lines = 0;
  for (const std::string& line : LogTexts())
    if (line.find("Permission camera for https://site") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 200);
  EXPECT_TRUE(LogHas("Permissions of Rectangle \"Rect1\": further decisions are not logged."));
  EXPECT_EQ(StateCalls().size(), 205u);  // every request is still decided
}

struct TRefusalCase {
  const char* Label;
  std::wstring Text;
  std::string Message;
};
void PrintTo(const TRefusalCase& c, std::ostream* os) { *os << c.Label; }

class RefusedRules : public Permissions, public ::testing::WithParamInterface<TRefusalCase> {};

// A refused text returns 0 and sets LastError. In "UnknownKind" a valid camera=allow comes before
// the bad entry, and still nothing is subscribed.
TEST_P(RefusedRules, SubscribeNothing) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  EXPECT_EQ(Rules(L"Rect1", GetParam().Text), 0);
  EXPECT_EQ(LastError(), GetParam().Message);
  EXPECT_EQ(FindCall(engine::CallsOf(1), L"add_PermissionRequested"), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedRules,
    ::testing::Values(
        TRefusalCase{"UnknownKind", L"camera=allow, webcam=allow",
                     "Unknown permission \"webcam\". Known permissions: microphone, camera, geolocation, "
                     "notifications, othersensors, clipboardread, multipleautomaticdownloads, filereadwrite, "
                     "autoplay, localfonts, midisysex, windowmanagement, and * for every other."},
        TRefusalCase{"NoValue", L"camera",
                     "The permission camera is allow, deny or ask, not \"\": write camera=allow, camera=deny or "
                     "camera=ask."},
        TRefusalCase{"OtherValue", L"*=block",
                     "The permission * is allow, deny or ask, not \"block\": write *=allow, *=deny or *=ask."}));

TEST_F(Permissions, ARectangleWithoutABrowserFails) {
  EXPECT_EQ(Rules(L"Nobody", L"camera=allow"), 0);
  EXPECT_EQ(LastError(), "No WebView2 instance is attached to \"Nobody\".");
}

}  // namespace
