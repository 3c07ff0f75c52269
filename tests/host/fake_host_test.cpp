// The plug-in's code on a fake host, in this process: the Rectangle lookup and action 24 ask
// the host only through the host services.
#include "fake_host.h"
#include <gtest/gtest.h>
#include "actions/action_table.h"
#include "host/rectangle_lookup.h"
#include "support/errors.h"
#include "support/module.h"
#include "test_env.h"

using testhost::TFakeHost;

namespace {
std::wstring LookupFailure(const std::wstring& name) {
  try {
    GetRectangleHandle(name);
  } catch (const TTamrelError& e) {
    return e.Message();
  }
  return L"(found)";
}
}  // namespace

TEST(TFakeHost, RectangleLookupAsksThroughTheServices) {
  TFakeHost host;
  host.Rectangles["Rect1"] = "4660";
  host.Rectangles["Zero"] = "0";
  EXPECT_EQ(GetRectangleHandle(L"Rect1"), reinterpret_cast<HWND>(static_cast<intptr_t>(4660)));
  EXPECT_EQ(LookupFailure(L"Other"), L"VisualNEO could not locate Rectangle \"Other\".");
  EXPECT_EQ(LookupFailure(L"Zero"), L"Rectangle \"Zero\" was not found or has no window handle.");
  EXPECT_EQ(host.Calls, (std::vector<std::string>{"access 7 Rect1", "access 7 Other", "access 7 Zero"}));

  host.GivesInterfaceAccess = false;
  EXPECT_EQ(LookupFailure(L"Rect1"), L"The VisualNEO interface callback is not available.");
  EXPECT_EQ(host.Calls.size(), 3u);  // not asked at all
}

TEST(TFakeHost, AssetActionReportsMissingFilesToTheHost) {
  testhost::TScopedLocalAppData appData;
  TFakeHost host;
  // The test program's own folder has no WebLibraries: every file of the choice is missing.
  const HINSTANCE saved = PluginInstance;
  PluginInstance = nullptr;
  const TActionRow* action = FindAction(ActionId("tamrelPrepareAssets"));
  ASSERT_NE(action, nullptr);
  const bool result = action->Invoke({L" tabulator ", L"[Summary]"}).Succeeded();
  PluginInstance = saved;
  EXPECT_FALSE(result);
  EXPECT_EQ(host.Calls,
            (std::vector<std::string>{
                "set [Summary]=Registered 0 web asset file(s). Components=TABULATOR",
                "set [LastError]=One or more web assets could not be registered. Check the tamrelDesk log."}));

  // Without the add-file callback nothing is offered to the host either.
  host.Calls.clear();
  host.AddFiles = false;
  PluginInstance = nullptr;
  EXPECT_FALSE(action->Invoke({L"QUILL", L""}).Succeeded());
  PluginInstance = saved;
  EXPECT_EQ(host.Calls.size(), 1u);  // "[LastError]" only
}
