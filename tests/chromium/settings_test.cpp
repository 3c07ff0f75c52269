// zkTamrelSettings in a real browser: what a headless browser can show of the switches. With
// dialogs off the page's alert() returns at once, confirm() answers false and prompt() null,
// as WebView2 does without a dialog of its own; the page goes on.
#include "chromium_fixture.h"

namespace chromiumtest {
namespace {

class BrowserSettings : public ChromiumTest {};

TEST_F(BrowserSettings, DialogsOffAnswerThePageAtOnce) {
  ReadyHost("Settings");
  ASSERT_EQ(Exec(32, {"Settings", "dialogs=off, devtools=off, contextmenu=off, shortcuts=off, autofill=off"}), 1)
      << Host().Var("[LastError]");
  // A changed setting applies from the next navigation.
  ASSERT_TRUE(Navigated("Settings", [&] { ASSERT_EQ(Exec(3, {"Settings", "<title>dialogs</title>"}), 1); }));
  EXPECT_EQ(Eval("Settings", "[alert('a'), confirm('b'), prompt('c', 'd'), document.title]"),
            "[null,false,null,\"dialogs\"]");
}

}  // namespace
}  // namespace chromiumtest
