// What waits for the host is bounded: a page that sends faster than the publication's scripts
// end (a bridge script with a Delay) cannot make the plug-in hold more than the queue's limit.
// Beyond it a page's deliveries are dropped and counted; a script's result, the answer to a call
// of the publication's own, always has room.
#include <gtest/gtest.h>
#include "browser/host_delivery_queue.h"
#include "test_env.h"

namespace {
THostDelivery Message(const std::wstring& text) {
  THostDelivery delivery;
  delivery.SetVariable(L"[M]", text);
  return delivery;
}
THostDelivery Result(const std::wstring& json) {
  THostDelivery delivery;
  delivery.SetVariable(L"[R]", json, THostValueKind::JsonText);
  delivery.SetScriptResultVariable(L"[R]");
  return delivery;
}
}  // namespace

TEST(HostDeliveryQueue, BeyondItsLimitDropsAPagesDeliveriesAndSaysHowMany) {
  testhost::TScopedLocalAppData appData;
  THostDeliveryQueue queue(100);       // units of text: the names, values and scripts waiting
  const std::wstring forty(37, L'x');  // with "[M]": 40 units

  EXPECT_TRUE(queue.Push(Message(forty), L"Rect1"));                  // the first: its owner asks for delivery
  EXPECT_FALSE(queue.Push(Message(forty), L"Rect1"));                 // 80 wait
  EXPECT_FALSE(queue.Push(Message(forty), L"Rect1"));                 // 120 would: dropped
  EXPECT_FALSE(queue.Push(Message(forty), L"Rect1"));                 // dropped
  EXPECT_FALSE(queue.Push(Result(L"\"" + forty + L"\""), L"Rect1"));  // a result is kept all the same
  EXPECT_EQ(queue.Size(), 3u);
  EXPECT_EQ(appData.LogTexts(),
            (std::vector<std::string>{"Deliveries to Rectangle \"Rect1\" are dropped: more than 100 characters wait "
                                      "for the host already (its page sends faster than its scripts end)."}));

  while (!queue.Empty()) queue.Take();
  EXPECT_EQ(appData.LogTexts().back(), "2 deliveries to Rectangle \"Rect1\" were dropped while the host was busy.");
  // With room again, nothing is dropped.
  EXPECT_TRUE(queue.Push(Message(forty), L"Rect1"));
  EXPECT_EQ(queue.Size(), 1u);
  EXPECT_EQ(appData.LogTexts().size(), 2u);
}

TEST(HostDeliveryQueue, DroppingTheQueueAlsoCountsWhatWasDroppedBefore) {
  testhost::TScopedLocalAppData appData;
  THostDeliveryQueue queue(50);
  EXPECT_TRUE(queue.Push(Message(std::wstring(40, L'x')), L"Rect1"));
  EXPECT_FALSE(queue.Push(Message(std::wstring(40, L'y')), L"Rect1"));
  queue.Drop(L"Rect1", L"its browser was destroyed");
  const std::vector<std::string> log = appData.LogTexts();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "1 delivery to Rectangle \"Rect1\" dropped: its browser was destroyed.");
  EXPECT_EQ(log.back(), "1 delivery to Rectangle \"Rect1\" was dropped while the host was busy.");
}
