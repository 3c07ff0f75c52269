// The event-token holder: a subscription is removed exactly once, when its holder is reset,
// moved over or destroyed, and never when the engine refused it; the holder keeps its source
// referenced until then.
#include "webview2/event_token.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
struct Handler {};

struct Source {
  ULONG refs = 1;  // the test's own
  std::vector<std::string> calls;
  ULONG STDMETHODCALLTYPE AddRef() { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() { return --refs; }  // lives on the test's stack
  bool refuse = false;
  int64_t next = 40;
  HRESULT STDMETHODCALLTYPE add_Thing(Handler*, EventRegistrationToken* token) {
    if (refuse) return E_FAIL;
    token->value = ++next;
    calls.push_back("add " + std::to_string(token->value));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE remove_Thing(EventRegistrationToken token) {
    calls.push_back("remove " + std::to_string(token.value));
    return S_OK;
  }
};

TEventToken<Source> Subscribe(Source& source) {
  Handler handler;
  return SubscribeEvent(&source, &Source::add_Thing, &Source::remove_Thing, &handler);
}
}  // namespace

TEST(EventToken, RemovesItsSubscriptionOnceWhenResetMovedOrDestroyed) {
  Source source;
  {
    TEventToken<Source> first = Subscribe(source);   // 41
    TEventToken<Source> second = Subscribe(source);  // 42
    EXPECT_TRUE(first);
    first.reset();
    first.reset();                                  // nothing left to remove
    TEventToken<Source> third = Subscribe(source);  // 43
    third = std::move(second);                      // 43 goes, 42 moves over
    EXPECT_FALSE(second);
    EXPECT_TRUE(third);
  }  // 42 goes with its holder
  EXPECT_EQ(source.calls,
            (std::vector<std::string>{"add 41", "add 42", "remove 41", "add 43", "remove 43", "remove 42"}));
  EXPECT_EQ(source.refs, 1u);
}

TEST(EventToken, HoldsItsSourceUntilTheSubscriptionIsRemoved) {
  Source source;
  TEventToken<Source> first = Subscribe(source);
  TEventToken<Source> second = Subscribe(source);
  EXPECT_EQ(source.refs, 3u);
  TEventToken<Source> moved(std::move(first));  // the reference moves with the subscription
  EXPECT_EQ(source.refs, 3u);
  moved.reset();
  EXPECT_EQ(source.refs, 2u);
  second = TEventToken<Source>();
  EXPECT_EQ(source.refs, 1u);
  EXPECT_EQ(source.calls, (std::vector<std::string>{"add 41", "add 42", "remove 41", "remove 42"}));
}

TEST(EventToken, ARefusedSubscriptionIsNeverRemoved) {
  Source source;
  source.refuse = true;
  {
    TEventToken<Source> token = Subscribe(source);
    EXPECT_FALSE(token);
    EXPECT_EQ(source.refs, 1u);
  }
  EXPECT_TRUE(source.calls.empty());
}
