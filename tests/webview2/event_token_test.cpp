// The event-token holder: a subscription is removed exactly once, when its holder is reset,
// moved over or destroyed, and never when the engine refused it; the holder keeps its source
// referenced until then.
#include "webview2/event_token.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
struct THandler {};

struct TSource {
  ULONG Refs = 1;  // the test's own
  std::vector<std::string> Calls;
  ULONG STDMETHODCALLTYPE AddRef() { return ++Refs; }
  ULONG STDMETHODCALLTYPE Release() { return --Refs; }  // lives on the test's stack
  bool Refuse = false;
  int64_t Next = 40;
  HRESULT STDMETHODCALLTYPE AddThing(THandler*, EventRegistrationToken* token) {
    if (Refuse) return E_FAIL;
    token->value = ++Next;
    Calls.push_back("add " + std::to_string(token->value));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE RemoveThing(EventRegistrationToken token) {
    Calls.push_back("remove " + std::to_string(token.value));
    return S_OK;
  }
};

TEventToken<TSource> Subscribe(TSource& source) {
  THandler handler;
  return SubscribeEvent(&source, &TSource::AddThing, &TSource::RemoveThing, &handler);
}
}  // namespace

TEST(EventToken, RemovesItsSubscriptionOnceWhenResetMovedOrDestroyed) {
  TSource source;
  {
    TEventToken<TSource> first = Subscribe(source);   // 41
    TEventToken<TSource> second = Subscribe(source);  // 42
    EXPECT_TRUE(first);
    first.Reset();
    first.Reset();                                   // nothing left to remove
    TEventToken<TSource> third = Subscribe(source);  // 43
    third = std::move(second);                       // 43 goes, 42 moves over
    EXPECT_FALSE(second);
    EXPECT_TRUE(third);
  }  // 42 goes with its holder
  EXPECT_EQ(source.Calls,
            (std::vector<std::string>{"add 41", "add 42", "remove 41", "add 43", "remove 43", "remove 42"}));
  EXPECT_EQ(source.Refs, 1u);
}

TEST(EventToken, HoldsItsSourceUntilTheSubscriptionIsRemoved) {
  TSource source;
  TEventToken<TSource> first = Subscribe(source);
  TEventToken<TSource> second = Subscribe(source);
  EXPECT_EQ(source.Refs, 3u);
  TEventToken<TSource> moved(std::move(first));  // the reference moves with the subscription
  EXPECT_EQ(source.Refs, 3u);
  moved.Reset();
  EXPECT_EQ(source.Refs, 2u);
  second = TEventToken<TSource>();
  EXPECT_EQ(source.Refs, 1u);
  EXPECT_EQ(source.Calls, (std::vector<std::string>{"add 41", "add 42", "remove 41", "remove 42"}));
}

TEST(EventToken, ARefusedSubscriptionIsNeverRemoved) {
  TSource source;
  source.Refuse = true;
  {
    TEventToken<TSource> token = Subscribe(source);
    EXPECT_FALSE(token);
    EXPECT_EQ(source.Refs, 1u);
  }
  EXPECT_TRUE(source.Calls.empty());
}
