// Focus and keys on the real engine: the Rectangle receiving the focus gives it to the page
// (GotFocus, document.hasFocus()), a listed shortcut is taken from the page and reaches the
// host, other keys reach the page through the DevTools Input domain.
#include "actions/action_table.h"
#include "chromium_control.h"
#include "chromium_fixture.h"

namespace chromiumtest {
namespace {

const char kKeyPage[] =
    "<!doctype html><body>keys<script>addEventListener('keydown', function (e) { "
    "tamrelDesk.postMessage('key ' + (e.ctrlKey ? 'Ctrl+' : '') + e.key); });</script></body>";

class FocusKeys : public ChromiumTest {
 protected:
  HWND Rectangle(const std::string& name) { return Current().Rectangles[name]->Hwnd(); }
};

TEST_F(FocusKeys, TheRectangleReceivingTheFocusGivesItToThePage) {
  ReadyHost("Focus");
  ASSERT_EQ(Exec(ActionId("zkTamrelOnEvent"), {"Focus", "GotFocus", EventVariable("Focus"), "On focus"}), 1);
  // A window of the thread that is shown can take the focus.
  ShowWindow(Rectangle("Focus"), SW_SHOWNOACTIVATE);
  const size_t mark = Mark();
  SetFocus(Rectangle("Focus"));
  ASSERT_TRUE(WaitForEvent("Focus", "GotFocus", mark));
  EXPECT_EQ(EventsSince("Focus", mark).front(), (TEvent{"GotFocus", ""}));
  EXPECT_EQ(ScriptRunsSince(mark), std::vector<std::string>{"On focus"});
  EXPECT_EQ(Eval("Focus", "document.hasFocus()"), "true");
  ShowWindow(Rectangle("Focus"), SW_HIDE);
}

TEST_F(FocusKeys, AListedShortcutIsTakenFromThePageAndOtherKeysReachIt) {
  ReadyHost("Keys");
  ASSERT_EQ(Exec(ActionId("zkTamrelBridge"), {"Keys", "[said_Keys]", ""}), 1);
  TTempFolder folder;
  ASSERT_TRUE(NavigateTo("Keys", FileUrl(folder.Write(L"keys.html", kKeyPage))));
  ASSERT_EQ(Exec(ActionId("zkTamrelShortcuts"), {"Keys", "Ctrl+S, F5", "[key_Keys]", ""}), 1);

  const size_t mark = Mark();
  EXPECT_EQ(engine::PressKey(Rectangle("Keys"), 'S', chromiumKeyCtrl), S_FALSE);
  EXPECT_EQ(Host().Var("[key_Keys]"), "Ctrl+S");
  EXPECT_EQ(engine::PressKey(Rectangle("Keys"), VK_F5, 0), S_FALSE);
  EXPECT_EQ(Host().Var("[key_Keys]"), "F5");
  EXPECT_EQ(NextValueOf("[said_Keys]", [&] { engine::PressKey(Rectangle("Keys"), 'B', chromiumKeyCtrl); }),
            "key Ctrl+b");
  EXPECT_EQ(NextValueOf("[said_Keys]", [&] { engine::PressKey(Rectangle("Keys"), VK_F6, 0); }), "key F6");
  EXPECT_EQ(NextValueOf("[said_Keys]", [&] { engine::PressKey(Rectangle("Keys"), 'S', 0); }), "key s");
  // The taken keys never reached the page: it reported only the three others, in order.
  EXPECT_EQ(SetsSince("[said_Keys]", mark), (std::vector<std::string>{"key Ctrl+b", "key F6", "key s"}));
}

}  // namespace
}  // namespace chromiumtest
