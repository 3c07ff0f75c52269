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
  std::function<void(const std::string&)> Observe;
  std::function<void()> Kill;
  std::string KillOn;
  HRESULT Created = E_PENDING;

  void HandleCreateWebViewCompleted(HRESULT result) override {
    Created = result;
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
  void HandlePermissionRequested(ICoreWebView2PermissionRequestedEventArgs*) override { Seen("PermissionRequested"); }
  void HandleDownloadStarting(ICoreWebView2DownloadStartingEventArgs*) override { Seen("DownloadStarting"); }
  void HandleDownloadStateChanged(ICoreWebView2DownloadOperation*) override { Seen("DownloadStateChanged"); }

 private:
  void Seen(const std::string& name) {
    if (Observe) Observe(name);
    if (name == KillOn && Kill) Kill();
  }
};

class EdgeBrowserReentrancy : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine::Available());
    // The browser control runs in this program, whose folder holds no loader: the double is
    // made its loader by its full path (kept for the rest of the program).
    static const bool kLoaded = TryLoadWebView2Loader(testhost::EngineDirectory() + L"WebView2Loader.dll");
    ASSERT_TRUE(kLoaded);
    engine::Reset();
    FAppData.reset(new testhost::TScopedLocalAppData());
    FRect.reset(new testhost::TRectangleWindow(300, 200));
  }
  void TearDown() override {
    if (FBrowser) Destroy(FBrowser);
    for (auto* block : FStorage) ::operator delete(block);
    DrainPostedMessages();
    FRect.reset();
    FAppData.reset();
  }

  // A browser in the Rectangle, created through the engine; returns its webview number.
  TEdgeBrowser* NewBrowser() {
    void* block = ::operator new(sizeof(TEdgeBrowser));
    FStorage.push_back(block);
    FEvents.Kill = [this] { DestroyFromEvent(); };
    return FBrowser = new (block) TEdgeBrowser(FEvents);
  }
  void Destroy(TEdgeBrowser* browser) {
    browser->~TEdgeBrowser();
    std::memset(static_cast<void*>(browser), 0xCC, sizeof(TEdgeBrowser));
    if (browser == FBrowser) FBrowser = nullptr;
  }

  int CreateReady() {
    NewBrowser();
    FBrowser->SetParentWindow(FRect->Hwnd());
    FBrowser->UserDataFolder = FAppData->Dir() + L"ud";
    FBrowser->InitScript.SetText(L"window.x=1;");
    FEvents.Created = E_PENDING;
    FBrowser->CreateWebView();
    EXPECT_TRUE(testhost::PumpUntil([&] { return FEvents.Created != E_PENDING; }));
    EXPECT_EQ(FEvents.Created, S_OK);
    DrainPostedMessages();
    return engine::WebViewCount();
  }
  // What the events do when they are told to free the browser they are called for.
  void DestroyFromEvent() {
    ASSERT_NE(FBrowser, nullptr);
    Destroy(FBrowser);
    ++FDestroyed;
  }

  TTestEvents FEvents;  // outlives every browser of the test
  TEdgeBrowser* FBrowser = nullptr;
  std::vector<void*> FStorage;  // freed only at the end of the test
  int FDestroyed = 0;
  std::unique_ptr<testhost::TScopedLocalAppData> FAppData;
  std::unique_ptr<testhost::TRectangleWindow> FRect;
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

struct TStateCase {
  const char* Label;
  int FailStep;                   // -1: none
  std::vector<std::string> Seen;  // each call of the events with the state it found
};

struct TEventCase {
  const char* Event;  // the call of the events that frees the browser
  std::function<void(TEdgeBrowser&, int webview)> Trigger;
};
}  // namespace

class TEdgeBrowserState : public EdgeBrowserReentrancy {};

// Created: the WebView is there, but a navigation must wait for the document script's answer,
// a refusal included. A creation that stops short never becomes created.
TEST_F(TEdgeBrowserState, ReadinessFollowsTheCreationThenTheDocumentScript) {
  const TStateCase cases[] = {
      {"Ready", -1, {"CreateWebViewCompleted Created created", "InitScriptRegistered Ready created settled"}},
      {"DocumentScriptRefused",
       engineStepDocumentScriptCompletion,
       {"CreateWebViewCompleted Created created", "InitScriptRegistered Ready created settled"}},
      {"EnvironmentFailed", engineStepEnvironmentCompletion, {"CreateWebViewCompleted Failed"}},
      {"SettingsMissing", engineStepGetSettings, {"CreateWebViewCompleted Creating"}},
  };
  for (const TStateCase& c : cases) {
    SCOPED_TRACE(c.Label);
    engine::Reset();
    if (c.FailStep >= 0) engine::FailStep(static_cast<TEngineStep>(c.FailStep), E_FAIL);
    NewBrowser();
    EXPECT_EQ(StateLine(*FBrowser), "None");
    FBrowser->SetParentWindow(FRect->Hwnd());
    FBrowser->UserDataFolder = FAppData->Dir() + L"ud";
    FBrowser->InitScript.SetText(L"window.x=1;");
    std::vector<std::string> seen;
    FEvents.Observe = [&](const std::string& name) { seen.push_back(name + " " + StateLine(*FBrowser)); };
    FBrowser->CreateWebView();
    EXPECT_EQ(StateLine(*FBrowser), "Creating");
    EXPECT_TRUE(testhost::PumpUntil([&] { return seen.size() >= c.Seen.size(); }));
    DrainPostedMessages();
    FEvents.Observe = nullptr;
    EXPECT_EQ(seen, c.Seen);
    Destroy(FBrowser);
    DrainPostedMessages();
    EXPECT_EQ(engine::LiveObjects(), 0);
  }
}

TEST_F(EdgeBrowserReentrancy, EventsMayDestroyTheirBrowserDuringAnEventOrCompletion) {
  TEngineClient& e = engine::Client();
  const TEventCase cases[] = {
      {"NavigationStarting", [&](TEdgeBrowser&, int wv) { e.FireNavigationStarting(wv, L"https://x.example/"); }},
      {"NavigationCompleted", [&](TEdgeBrowser&, int wv) { e.FireNavigationCompleted(wv, true); }},
      {"ContentLoading", [&](TEdgeBrowser&, int wv) { e.FireContentLoading(wv, false, 7); }},
      {"DocumentTitleChanged", [&](TEdgeBrowser&, int wv) { e.FireDocumentTitleChanged(wv); }},
      {"SourceChanged", [&](TEdgeBrowser&, int wv) { e.FireSourceChanged(wv, true); }},
      {"ProcessFailed", [&](TEdgeBrowser&, int wv) { e.FireProcessFailed(wv, 1); }},
      {"WebMessageReceived", [&](TEdgeBrowser&, int wv) { e.PostWebMessage(wv, L"hello"); }},
      {"ExecuteScript", [](TEdgeBrowser& b, int) { EXPECT_EQ(b.ExecuteScript(L"1+1"), S_OK); }},
  };
  for (const TEventCase& c : cases) {
    SCOPED_TRACE(c.Event);
    FDestroyed = 0;
    FEvents.KillOn.clear();
    const int wv = CreateReady();
    FEvents.KillOn = c.Event;
    c.Trigger(*FBrowser, wv);
    EXPECT_TRUE(testhost::PumpUntil([&] { return FDestroyed > 0; }));
    DrainPostedMessages();
    EXPECT_EQ(FDestroyed, 1);
    EXPECT_TRUE(engine::IsClosed(wv));
    EXPECT_EQ(engine::HandlerCount(wv), 0);
    EXPECT_EQ(engine::LiveObjects(), 0);
  }
}

TEST_F(EdgeBrowserReentrancy, CreationCompletedMayDestroyItsBrowser) {
  NewBrowser();
  FBrowser->SetParentWindow(FRect->Hwnd());
  FBrowser->UserDataFolder = FAppData->Dir() + L"ud";
  FBrowser->InitScript.SetText(L"window.x=1;");
  FEvents.KillOn = "CreateWebViewCompleted";
  FBrowser->CreateWebView();
  ASSERT_TRUE(testhost::PumpUntil([&] { return FDestroyed > 0; }));
  DrainPostedMessages();
  // Nothing after the call: no subscriptions, no document script, no bounds.
  const auto calls = engine::Calls();
  EXPECT_EQ(FindCall(calls, L"add_NavigationStarting"), -1);
  EXPECT_EQ(FindCall(calls, L"AddScriptToExecuteOnDocumentCreated"), -1);
  EXPECT_EQ(FindCall(calls, L"put_Bounds"), -1);
  EXPECT_EQ(engine::LiveObjects(), 0);
}

TEST_F(EdgeBrowserReentrancy, CreationFailureMayDestroyItsBrowserInsideCreateWebView) {
  engine::FailStep(engineStepCreateEnvironmentCall, E_ACCESSDENIED);
  NewBrowser();
  FBrowser->SetParentWindow(FRect->Hwnd());
  FEvents.KillOn = "CreateWebViewCompleted";
  TEdgeBrowser* self = FBrowser;
  self->CreateWebView();  // the events ran inside and freed the browser
  EXPECT_EQ(FEvents.Created, E_ACCESSDENIED);
  EXPECT_EQ(FDestroyed, 1);
  DrainPostedMessages();
  EXPECT_EQ(engine::LiveObjects(), 0);
}
