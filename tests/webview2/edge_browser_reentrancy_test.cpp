// The browser control on its own (linked into the test program, on the engine double): its state
// as its events see it, and the object that takes its events may destroy the very browser whose
// completion or event it handles, and nothing of the destroyed browser is touched afterwards. The browsers live in
// storage that is filled with garbage when they are destroyed, so a later touch of any member fails at once.
#include <cstring>
#include <functional>
#include <new>
#include "webview2/edge_browser.h"
#include "webview2/webview2_loader.h"
#include "browser_fixture.h"

using namespace browsertest;

namespace {
// The events of the browser under test: each call is shown to observe by its name, and the one
// named in killOn frees the browser from inside the call.
class TTestEvents final : public IBrowserEvents {
 public:
  std::function<void(const std::string&)> observe;
  std::function<void()> kill;
  std::string killOn;
  HRESULT created = E_PENDING;

  void HandleCreateWebViewCompleted(HRESULT result) override {
    created = result;
    Seen("CreateWebViewCompleted");
  }
  void HandleInitScriptRegistered(HRESULT) override { Seen("InitScriptRegistered"); }
  void HandleWebMessageReceived(ICoreWebView2WebMessageReceivedEventArgs*) override { Seen("WebMessageReceived"); }
  void HandleExecuteScriptCompleted(HRESULT, LPCWSTR, const std::wstring&) override { Seen("ExecuteScript"); }
  void HandleNavigationStarting(ICoreWebView2NavigationStartingEventArgs*) override { Seen("NavigationStarting"); }
  void HandleNavigationCompleted(ICoreWebView2NavigationCompletedEventArgs*) override { Seen("NavigationCompleted"); }
  void HandleContentLoading(ICoreWebView2ContentLoadingEventArgs*) override { Seen("ContentLoading"); }
  void HandleDocumentTitleChanged(IUnknown*) override { Seen("DocumentTitleChanged"); }
  void HandleSourceChanged(ICoreWebView2SourceChangedEventArgs*) override { Seen("SourceChanged"); }
  void HandleProcessFailed(ICoreWebView2ProcessFailedEventArgs*) override { Seen("ProcessFailed"); }
  void HandleMoveFocusRequested(ICoreWebView2MoveFocusRequestedEventArgs*) override { Seen("MoveFocusRequested"); }
  void HandleGotFocus() override { Seen("GotFocus"); }
  void HandleLostFocus() override { Seen("LostFocus"); }
  void HandleAcceleratorKeyPressed(ICoreWebView2AcceleratorKeyPressedEventArgs*) override {
    Seen("AcceleratorKeyPressed");
  }

 private:
  void Seen(const std::string& name) {
    if (observe) observe(name);
    if (name == killOn && kill) kill();
  }
};

class EdgeBrowserReentrancy : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine::Available());
    // The browser control runs in this program, whose folder holds no loader: the double is
    // made its loader by its full path (kept for the rest of the program).
    static const bool loaded = TryLoadWebView2Loader(testhost::EngineDirectory() + L"WebView2Loader.dll");
    ASSERT_TRUE(loaded);
    engine::Reset();
    appData_.reset(new testhost::ScopedLocalAppData());
    rect_.reset(new testhost::RectangleWindow(300, 200));
  }
  void TearDown() override {
    if (browser_) Destroy(browser_);
    for (auto* block : storage_) ::operator delete(block);
    DrainPostedMessages();
    rect_.reset();
    appData_.reset();
  }

  // A browser in the Rectangle, created through the engine; returns its webview number.
  TEdgeBrowser* NewBrowser() {
    void* block = ::operator new(sizeof(TEdgeBrowser));
    storage_.push_back(block);
    events_.kill = [this] { DestroyFromEvent(); };
    return browser_ = new (block) TEdgeBrowser(events_);
  }
  void Destroy(TEdgeBrowser* browser) {
    browser->~TEdgeBrowser();
    std::memset(static_cast<void*>(browser), 0xCC, sizeof(TEdgeBrowser));
    if (browser == browser_) browser_ = nullptr;
  }

  int CreateReady() {
    NewBrowser();
    browser_->SetParentWindow(rect_->hwnd());
    browser_->UserDataFolder = appData_->dir() + L"ud";
    browser_->InitScript.SetText(L"window.x=1;");
    events_.created = E_PENDING;
    browser_->CreateWebView();
    EXPECT_TRUE(testhost::PumpUntil([&] { return events_.created != E_PENDING; }));
    EXPECT_EQ(events_.created, S_OK);
    DrainPostedMessages();
    return engine::WebViewCount();
  }
  // What the events do when they are told to free the browser they are called for.
  void DestroyFromEvent() {
    ASSERT_NE(browser_, nullptr);
    Destroy(browser_);
    ++destroyed_;
  }

  TTestEvents events_;  // outlives every browser of the test
  TEdgeBrowser* browser_ = nullptr;
  std::vector<void*> storage_;  // freed only at the end of the test
  int destroyed_ = 0;
  std::unique_ptr<testhost::ScopedLocalAppData> appData_;
  std::unique_ptr<testhost::RectangleWindow> rect_;
};

const char* StateName(TBrowserControlState state) {
  switch (state) {
    case TBrowserControlState::None: return "None";
    case TBrowserControlState::Creating: return "Creating";
    case TBrowserControlState::Created: return "Created";
    case TBrowserControlState::Ready: return "Ready";
    case TBrowserControlState::Failed: return "Failed";
  }
  return "?";
}

// The state and the two readiness questions of a browser, as one line.
std::string StateLine(const TEdgeBrowser& browser) {
  return std::string(StateName(browser.BrowserControlState())) + (browser.WebViewCreated() ? " created" : "") +
         (browser.InitScriptSettled() ? " settled" : "");
}

struct StateCase {
  const char* label;
  int failStep;                   // -1: none
  std::vector<std::string> seen;  // each call of the events with the state it found
};

struct EventCase {
  const char* event;  // the call of the events that frees the browser
  std::function<void(TEdgeBrowser&, int webview)> trigger;
};
}  // namespace

using EdgeBrowserState = EdgeBrowserReentrancy;

// Created: the WebView is there, but a navigation must wait for the document script's answer,
// a refusal included. A creation that stops short never becomes created.
TEST_F(EdgeBrowserState, ReadinessFollowsTheCreationThenTheDocumentScript) {
  const StateCase cases[] = {
      {"Ready", -1, {"CreateWebViewCompleted Created created", "InitScriptRegistered Ready created settled"}},
      {"DocumentScriptRefused",
       ENGINE_STEP_DOCUMENT_SCRIPT_COMPLETION,
       {"CreateWebViewCompleted Created created", "InitScriptRegistered Ready created settled"}},
      {"EnvironmentFailed", ENGINE_STEP_ENVIRONMENT_COMPLETION, {"CreateWebViewCompleted Failed"}},
      {"SettingsMissing", ENGINE_STEP_GET_SETTINGS, {"CreateWebViewCompleted Creating"}},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.label);
    engine::Reset();
    if (c.failStep >= 0) engine::FailStep(static_cast<EngineStep>(c.failStep), E_FAIL);
    NewBrowser();
    EXPECT_EQ(StateLine(*browser_), "None");
    browser_->SetParentWindow(rect_->hwnd());
    browser_->UserDataFolder = appData_->dir() + L"ud";
    browser_->InitScript.SetText(L"window.x=1;");
    std::vector<std::string> seen;
    events_.observe = [&](const std::string& name) { seen.push_back(name + " " + StateLine(*browser_)); };
    browser_->CreateWebView();
    EXPECT_EQ(StateLine(*browser_), "Creating");
    EXPECT_TRUE(testhost::PumpUntil([&] { return seen.size() >= c.seen.size(); }));
    DrainPostedMessages();
    events_.observe = nullptr;
    EXPECT_EQ(seen, c.seen);
    Destroy(browser_);
    DrainPostedMessages();
    EXPECT_EQ(engine::LiveObjects(), 0);
  }
}

TEST_F(EdgeBrowserReentrancy, EventsMayDestroyTheirBrowserDuringAnEventOrCompletion) {
  EngineClient& e = engine::Client();
  const EventCase cases[] = {
      {"NavigationStarting", [&](TEdgeBrowser&, int wv) { e.FireNavigationStarting(wv, L"https://x.example/"); }},
      {"NavigationCompleted", [&](TEdgeBrowser&, int wv) { e.FireNavigationCompleted(wv, true); }},
      {"ContentLoading", [&](TEdgeBrowser&, int wv) { e.FireContentLoading(wv, false, 7); }},
      {"DocumentTitleChanged", [&](TEdgeBrowser&, int wv) { e.FireDocumentTitleChanged(wv); }},
      {"SourceChanged", [&](TEdgeBrowser&, int wv) { e.FireSourceChanged(wv, true); }},
      {"ProcessFailed", [&](TEdgeBrowser&, int wv) { e.FireProcessFailed(wv, 1); }},
      {"WebMessageReceived", [&](TEdgeBrowser&, int wv) { e.PostWebMessage(wv, L"hello"); }},
      {"ExecuteScript", [](TEdgeBrowser& b, int) { EXPECT_EQ(b.ExecuteScript(L"1+1"), S_OK); }},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.event);
    destroyed_ = 0;
    events_.killOn.clear();
    const int wv = CreateReady();
    events_.killOn = c.event;
    c.trigger(*browser_, wv);
    EXPECT_TRUE(testhost::PumpUntil([&] { return destroyed_ > 0; }));
    DrainPostedMessages();
    EXPECT_EQ(destroyed_, 1);
    EXPECT_TRUE(engine::IsClosed(wv));
    EXPECT_EQ(engine::HandlerCount(wv), 0);
    EXPECT_EQ(engine::LiveObjects(), 0);
  }
}

TEST_F(EdgeBrowserReentrancy, CreationCompletedMayDestroyItsBrowser) {
  NewBrowser();
  browser_->SetParentWindow(rect_->hwnd());
  browser_->UserDataFolder = appData_->dir() + L"ud";
  browser_->InitScript.SetText(L"window.x=1;");
  events_.killOn = "CreateWebViewCompleted";
  browser_->CreateWebView();
  ASSERT_TRUE(testhost::PumpUntil([&] { return destroyed_ > 0; }));
  DrainPostedMessages();
  // Nothing after the call: no subscriptions, no document script, no bounds.
  const auto calls = engine::Calls();
  EXPECT_EQ(FindCall(calls, L"add_NavigationStarting"), -1);
  EXPECT_EQ(FindCall(calls, L"AddScriptToExecuteOnDocumentCreated"), -1);
  EXPECT_EQ(FindCall(calls, L"put_Bounds"), -1);
  EXPECT_EQ(engine::LiveObjects(), 0);
}

TEST_F(EdgeBrowserReentrancy, CreationFailureMayDestroyItsBrowserInsideCreateWebView) {
  engine::FailStep(ENGINE_STEP_CREATE_ENVIRONMENT_CALL, E_ACCESSDENIED);
  NewBrowser();
  browser_->SetParentWindow(rect_->hwnd());
  events_.killOn = "CreateWebViewCompleted";
  TEdgeBrowser* self = browser_;
  self->CreateWebView();  // the events ran inside and freed the browser
  EXPECT_EQ(events_.created, E_ACCESSDENIED);
  EXPECT_EQ(destroyed_, 1);
  DrainPostedMessages();
  EXPECT_EQ(engine::LiveObjects(), 0);
}
