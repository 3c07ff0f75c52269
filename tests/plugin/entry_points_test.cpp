// The host's view of the plug-in: the three texts of nbInitPlugIn, the catalogue that
// nbRegisterPlugIn registers (held to the catalogue file docs/actions.txt), and the register
// convention of every entry point.
#include <gtest/gtest.h>
#include <algorithm>
#include "actions_catalogue.h"
#include "test_env.h"
#include "test_host.h"

using namespace testhost;

TEST(InitPlugIn, HandsOverTheThreeTextsAndReleasesHeldBuffersFirst) {
  TTestHost host;
  char* title = TTestHost::HostBuffer("old title");
  char* author = TTestHost::HostBuffer("old author");
  char* description = TTestHost::HostBuffer("old description");
  char* const old[3] = {title, author, description};
  host.Init(42, &title, &author, &description);

  EXPECT_STREQ(title, "zkTamrelDesk");
  EXPECT_STRNE(author, "");
  EXPECT_STRNE(author, "old author");
  EXPECT_STREQ(description, "WebView2-based HTML, JavaScript and web-component host for Rectangle objects.");
  for (char* p : old) EXPECT_TRUE(host.FreedByPlugin(p));
  // The three new buffers are the host's now, GlobalAlloc blocks it can free.
  EXPECT_EQ(host.LiveBuffers(), 3);
  for (char* p : {title, author, description}) EXPECT_GT(GlobalSize(p), strlen(p));
  host.FreeHostBuffer(title);
  host.FreeHostBuffer(author);
  host.FreeHostBuffer(description);
  EXPECT_EQ(host.LiveBuffers(), 0);
  EXPECT_EQ(host.UnbalancedCalls, 0);
}

TEST(InitPlugIn, NullVariablesGetFreshBuffers) {
  TTestHost host;
  char *title = nullptr, *author = nullptr, *description = nullptr;
  host.Init(0, &title, &author, &description);
  ASSERT_NE(title, nullptr);
  ASSERT_NE(author, nullptr);
  ASSERT_NE(description, nullptr);
  host.FreeHostBuffer(title);
  host.FreeHostBuffer(author);
  host.FreeHostBuffer(description);
}

namespace {
// What nbRegisterPlugIn handed the host, as catalogue entries.
std::vector<catalogue::TEntry> Registered(const std::vector<THostCall>& added) {
  std::vector<catalogue::TEntry> entries;
  for (const THostCall& c : added) {
    catalogue::TEntry e;
    e.Id = c.Id;
    e.Name = c.Text;
    e.Hint = c.Text2;
    e.Count = c.Count;
    if (c.Id != 0)
      for (uint8_t type : c.Types) e.Parameters.push_back(catalogue::TParameter{type, false, {}});
    entries.push_back(e);
  }
  return entries;
}
}  // namespace

// The catalogue file is the record of what publications depend on: each id, name, hint and
// parameter type, in this order. A change of the action table shows here until the file is
// written again, and so in its diff.
TEST(RegisterPlugIn, RegistersExactlyTheCatalogueFileInItsOrder) {
  std::vector<catalogue::TEntry> file;
  std::string error;
  ASSERT_TRUE(catalogue::ReadCheckedIn(file, error)) << error;
  TScopedLocalAppData appData;
  TTestHost host;
  host.Register();
  const auto added = host.CallsOf(TCallKind::AddAction);
  const std::string diff =
      catalogue::LineDiff(catalogue::RegistrationLines(file), catalogue::RegistrationLines(Registered(added)));
  EXPECT_TRUE(diff.empty()) << catalogue::CheckedInPath() << " (-) differs from what the plug-in registers (+):\n"
                            << diff << "After a deliberate change of the action table, write the file again with "
                            << catalogue::kRegenerate << " and check its diff in.";
  EXPECT_EQ(host.UnbalancedCalls, 0);
}

TEST(RegisterPlugIn, EachEntryCarriesItsTypesWithTheirHighIndexAndCount) {
  TScopedLocalAppData appData;
  TTestHost host;
  host.Register();
  const auto added = host.CallsOf(TCallKind::AddAction);
  ASSERT_FALSE(added.empty());
  for (size_t i = 0; i < added.size(); ++i) {
    const auto& got = added[i];
    SCOPED_TRACE("entry " + std::to_string(i + 1) + " " + got.Text);
    EXPECT_EQ(got.High, static_cast<int32_t>(got.Types.size()) - 1);
    if (got.Id == 0) {
      // A group header carries one type byte 0 and no hint, but a parameter count of 0.
      EXPECT_EQ(got.Types, std::vector<uint8_t>{0});
      EXPECT_EQ(got.Text2, "");
      EXPECT_EQ(got.Count, 0);
    } else {
      EXPECT_EQ(got.Count, static_cast<int32_t>(got.Types.size()));
      EXPECT_GT(got.Count, 0);
    }
  }
  EXPECT_EQ(added.front().Id, 0) << "the list begins with a group header";
}

TEST(RegisterPlugIn, EveryActionIdIsRegisteredExactlyOnceWithoutGaps) {
  TScopedLocalAppData appData;
  TTestHost host;
  host.Register();
  std::vector<int32_t> ids;
  for (const auto& c : host.CallsOf(TCallKind::AddAction)) {
    ASSERT_GE(c.Id, 0);
    if (c.Id != 0) ids.push_back(c.Id);
  }
  ASSERT_FALSE(ids.empty());
  std::sort(ids.begin(), ids.end());
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], static_cast<int32_t>(i + 1)) << "ids run 1, 2, 3, ...";
}

TEST(Message, NoCodeButTwoChangesAnythingAndTwoWithoutBrowsersIsQuiet) {
  TScopedLocalAppData appData;
  TTestHost host;
  host.Start();
  const size_t before = host.Calls.size();
  const std::string logBefore = appData.Log();  // registration logs the loader dependency
  for (int32_t code : {0, 1, 3, -1, 99, 2, 2}) host.Message(code);
  EXPECT_EQ(host.Calls.size(), before);
  EXPECT_EQ(appData.Log(), logBefore);
  EXPECT_EQ(host.UnbalancedCalls, 0);
}
