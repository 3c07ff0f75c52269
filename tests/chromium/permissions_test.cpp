// zkTamrelPermissions in a real browser: a page's request raises PermissionRequested, the rule
// decides, and the page's own call and navigator.permissions.query see the decision. A served
// host gives the page the secure origin these features need.
#include "chromium_fixture.h"

namespace chromiumtest {
namespace {

class PagePermissions : public ChromiumTest {
 protected:
  void SetUp() override {
    ReadyHost("Perm");
    FFolder.Write(L"site\\index.html", "<!doctype html><title>permissions</title><p>asks</p>");
  }
  void Serve() {
    ASSERT_TRUE(Navigated("Perm", [&] {
      ASSERT_EQ(ExecW(25, {L"Perm", FFolder.Path() + L"site", L"", L"perm.example"}), 1) << Host().Var("[LastError]");
    }));
  }
  // Runs script, which ends by calling done(text) (also later), and returns that text.
  std::string PageSays(const std::string& script) {
    Eval("Perm", "window.__said = null; (function (done) {" + script + "})(function (t) { window.__said = t; }); 1");
    std::string said = "null";
    testhost::PumpUntil(
        [&] {
          said = Eval("Perm", "window.__said");
          return said != "null";
        },
        10000);
    return said;
  }
  bool LogHas(const std::string& line) const {
    for (const std::string& text : Session->AppData->LogTexts())
      if (text == line) return true;
    return false;
  }

  TTempFolder FFolder;
};

TEST_F(PagePermissions, ThePageSeesTheDecisions) {
  ASSERT_EQ(Exec(34, {"Perm", "geolocation=deny, notifications=allow"}), 1) << Host().Var("[LastError]");
  Serve();
  EXPECT_EQ(PageSays("navigator.geolocation.getCurrentPosition(function () { done('position'); },"
                     " function (e) { done('error ' + e.code); }, {timeout: 5000});"),
            "\"error 1\"");  // PERMISSION_DENIED
  EXPECT_EQ(PageSays("navigator.permissions.query({name: 'geolocation'}).then(function (s) { done(s.state); });"),
            "\"denied\"");
  EXPECT_EQ(PageSays("Notification.requestPermission().then(done);"), "\"granted\"");
  EXPECT_EQ(PageSays("navigator.permissions.query({name: 'notifications'}).then(function (s) { done(s.state); });"),
            "\"granted\"");
  EXPECT_TRUE(LogHas("Permission geolocation for https://perm.example in Rectangle \"Perm\": denied."));
  EXPECT_TRUE(LogHas("Permission notifications for https://perm.example in Rectangle \"Perm\": allowed."));
}

}  // namespace
}  // namespace chromiumtest
