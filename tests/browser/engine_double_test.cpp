// Self-test of the WebView2 engine double, driven directly through its own interface
// transcription (engine_abi.h) and its loader export, the way the runtime is driven.
#include <gtest/gtest.h>
#include <objbase.h>

#include <functional>
#include <string>
#include <vector>

#include "com/engine_abi.h"
#include "toolhost/engine_client.h"
#include "toolhost/test_env.h"
#include "testhost/test_host.h"

using namespace engine_abi;

namespace {

// A handler living on the test's stack: counts its references and calls, never deletes itself.
template <typename I, const GUID& Iid, typename A1, typename A2>
class THandler final : public I {
 public:
  // Answers for IUnknown and for the handler's own IID with the same pointer, cast to I, and
  // counts the reference handed out.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (IsEqualGUID(riid, kIidUnknown) || IsEqualGUID(riid, Iid)) {
      *object = static_cast<I*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++Refs); }
  // Release never deletes, because the object lives on the test's stack. Refs lets a test check
  // that the double gave back every reference it took.
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--Refs); }
  // Calls is counted before OnInvoke runs, so a test can pump until Calls changes even when no
  // OnInvoke is set.
  HRESULT STDMETHODCALLTYPE Invoke(A1 a, A2 b) override {
    ++Calls;
    if (OnInvoke) OnInvoke(a, b);
    return S_OK;
  }
  LONG Refs = 1;  // the test's own
  int Calls = 0;
  std::function<void(A1, A2)> OnInvoke;
};

using TEnvironmentDone =
    THandler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
             IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT, ICoreWebView2Environment*>;
using TControllerDone =
    THandler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
             IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT, ICoreWebView2Controller*>;
using TScriptDone = THandler<ICoreWebView2ExecuteScriptCompletedHandler, IID_ICoreWebView2ExecuteScriptCompletedHandler,
                             HRESULT, LPCWSTR>;
using TAddScriptDone = THandler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
                                IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, HRESULT, LPCWSTR>;
using TStartingHandler =
    THandler<ICoreWebView2NavigationStartingEventHandler, IID_ICoreWebView2NavigationStartingEventHandler,
             ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs*>;
using TCompletedHandler =
    THandler<ICoreWebView2NavigationCompletedEventHandler, IID_ICoreWebView2NavigationCompletedEventHandler,
             ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs*>;
using TTitleHandler = THandler<ICoreWebView2DocumentTitleChangedEventHandler,
                               IID_ICoreWebView2DocumentTitleChangedEventHandler, ICoreWebView2*, IUnknown*>;
using TMessageHandler =
    THandler<ICoreWebView2WebMessageReceivedEventHandler, IID_ICoreWebView2WebMessageReceivedEventHandler,
             ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs*>;

// Environment options as the plug-in passes them; counts strings handed out and those still unfreed.
class TOptions final : public ICoreWebView2EnvironmentOptions {
 public:
  // Answers for IUnknown and IID_ICoreWebView2EnvironmentOptions only, counting the reference it
  // hands out.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (IsEqualGUID(riid, kIidUnknown) || IsEqualGUID(riid, IID_ICoreWebView2EnvironmentOptions)) {
      *object = this;
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++Refs); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--Refs); }
  // Passing a null text makes Out return a null string with S_OK; the double records such a null
  // as "(null)".
  HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* v) override { return Out(nullptr, v); }
  HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* v) override { return Out(L"de-DE", v); }
  HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* v) override { return Out(L"137.0.3296.44", v); }
  HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR) override { return E_NOTIMPL; }
  // Returns TRUE so the value the double reads back can be told apart from a FALSE default.
  HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* v) override {
    *v = TRUE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL) override { return E_NOTIMPL; }
  LONG Refs = 1;
  // HandedOut counts only the strings allocated by Out. Null answers are not counted, so a full
  // read of these options gives 2: the language and the target version.
  int HandedOut = 0;

 private:
  // Out clears *v first, so a null text yields a null string with S_OK. Otherwise it copies the
  // text, terminator included, into CoTaskMemAlloc memory for the caller to free. For "de-DE" that
  // is 6 wide characters, or 12 bytes.
  HRESULT Out(const wchar_t* text, LPWSTR* v) {
    *v = nullptr;
    if (!text) return S_OK;
    const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    *v = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    memcpy(*v, text, bytes);
    ++HandedOut;
    return S_OK;
  }
};

// Formats the HWND as eight uppercase hex digits, the form in which the double records
// CreateCoreWebView2Controller's argument.
std::wstring HandleText(HWND hwnd) {
  wchar_t b[16];
  swprintf(b, 16, L"%08lX", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hwnd)));
  return b;
}

// Takes ownership of a COM-allocated string: it copies the text, frees the original, and maps null
// to "(null)" so results compare as plain strings.
std::wstring TakeString(LPWSTR s) {
  std::wstring out = s ? s : L"(null)";
  if (s) CoTaskMemFree(s);
  return out;
}

class EngineDoubleTest : public ::testing::Test {
 protected:
  // Requires the loader double to be loaded, resets its recorded state, and looks up both exports
  // by name. FLiveAtStart is the baseline the leak checks compare against.
  void SetUp() override {
    ASSERT_TRUE(FEngine.Ok()) << "WebView2Loader.dll double not found in " << testhost::Utf8(FEngine.Path());
    FEngine.Reset();
    FCreate = reinterpret_cast<TCreateEnvironmentWithOptionsFn>(
        reinterpret_cast<void*>(GetProcAddress(FEngine.Module(), "CreateCoreWebView2EnvironmentWithOptions")));
    FVersion = reinterpret_cast<TGetBrowserVersionStringFn>(
        reinterpret_cast<void*>(GetProcAddress(FEngine.Module(), "GetAvailableCoreWebView2BrowserVersionString")));
    ASSERT_NE(FCreate, nullptr);
    ASSERT_NE(FVersion, nullptr);
    FLiveAtStart = FEngine.LiveObjects();
  }
  void TearDown() override {
    // Pumping until no delivery is pending keeps a queued callback from reaching a stack handler
    // after the test has ended.
    testhost::PumpUntil([&] { return FEngine.PendingDeliveries() == 0; });
    FEngine.Reset();
  }

  // Creates environment, controller, webview and settings through the message loop.
  void CreateAll(HWND parent) {
    // The AddRef keeps the environment alive beyond the callback; ReleaseAll gives that reference
    // back.
    FEnvDone.OnInvoke = [&](HRESULT hr, ICoreWebView2Environment* e) {
      FEnvHr = hr;
      FEnv = e;
      if (e) e->AddRef();
    };
    // Passes a null browser folder, "C:\\data" as the user-data folder, and FOptions.
    ASSERT_EQ(FCreate(nullptr, L"C:\\data", &FOptions, &FEnvDone), S_OK);
    // The environment arrives only once the message loop is pumped.
    ASSERT_TRUE(testhost::PumpUntil([&] { return FEnvDone.Calls > 0; }));
    ASSERT_EQ(FEnvHr, S_OK);
    ASSERT_NE(FEnv, nullptr);
    FCtlDone.OnInvoke = [&](HRESULT hr, ICoreWebView2Controller* c) {
      FCtlHr = hr;
      FController = c;
      if (c) c->AddRef();
    };
    ASSERT_EQ(FEnv->CreateCoreWebView2Controller(parent, &FCtlDone), S_OK);
    ASSERT_TRUE(testhost::PumpUntil([&] { return FCtlDone.Calls > 0; }));
    ASSERT_EQ(FCtlHr, S_OK);
    ASSERT_NE(FController, nullptr);
    // get_CoreWebView2 and get_Settings answer synchronously.
    ASSERT_EQ(FController->get_CoreWebView2(&FWebview), S_OK);
    ASSERT_EQ(FWebview->get_Settings(&FSettings), S_OK);
  }
  void ReleaseAll() {
    // Releases in the reverse order of creation, then nulls the pointers so a second call does
    // nothing.
    for (IUnknown* p : std::initializer_list<IUnknown*>{FSettings, FWebview, FController, FEnv})
      if (p) p->Release();
    FSettings = nullptr;
    FWebview = nullptr;
    FController = nullptr;
    FEnv = nullptr;
  }

  TEngineClient FEngine;
  TCreateEnvironmentWithOptionsFn FCreate = nullptr;
  TGetBrowserVersionStringFn FVersion = nullptr;
  int FLiveAtStart = 0;
  TOptions FOptions;
  TEnvironmentDone FEnvDone;
  TControllerDone FCtlDone;
  // Both start as E_UNEXPECTED, so a completion that never ran reads as a failure.
  HRESULT FEnvHr = E_UNEXPECTED, FCtlHr = E_UNEXPECTED;
  ICoreWebView2Environment* FEnv = nullptr;
  ICoreWebView2Controller* FController = nullptr;
  ICoreWebView2* FWebview = nullptr;
  ICoreWebView2Settings* FSettings = nullptr;
};

TEST_F(EngineDoubleTest, CreationCompletesLaterRecordsCallsAndReleasesEverything) {
  testhost::TRectangleWindow window(400, 300);
  FEnvDone.OnInvoke = [&](HRESULT hr, ICoreWebView2Environment* e) {
    FEnvHr = hr;
    FEnv = e;
    if (e) e->AddRef();
  };
  ASSERT_EQ(FCreate(nullptr, L"C:\\data", &FOptions, &FEnvDone), S_OK);
  // Never inside the call; the double holds the handler until it completes.
  EXPECT_EQ(FEnvDone.Calls, 0);
  // While creation is pending, the double holds one reference to the handler and one to the
  // options, which gives 2 counting the test's own.
  EXPECT_EQ(FEnvDone.Refs, 2);
  EXPECT_EQ(FOptions.Refs, 2);
  // Two strings were handed out: the language and the target version. The null additional
  // arguments are not counted.
  EXPECT_EQ(FOptions.HandedOut, 2);
  ASSERT_TRUE(testhost::PumpUntil([&] { return FEnvDone.Calls > 0; }));
  // After the completion, the double's references to the handler and the options are back.
  EXPECT_EQ(FEnvDone.Refs, 1);
  EXPECT_EQ(FOptions.Refs, 1);
  ASSERT_EQ(FEnvHr, S_OK);

  const TEngineOptions read = FEngine.LastOptions();
  EXPECT_TRUE(read.Given);
  // The null browser folder and additional arguments are recorded as "(null)".
  EXPECT_EQ(read.BrowserFolder, L"(null)");
  EXPECT_EQ(read.UserDataFolder, L"C:\\data");
  EXPECT_EQ(read.AdditionalArgs, L"(null)");
  EXPECT_EQ(read.Language, L"de-DE");
  EXPECT_EQ(read.TargetVersion, L"137.0.3296.44");
  EXPECT_EQ(read.AllowSso, TRUE);

  FCtlDone.OnInvoke = [&](HRESULT hr, ICoreWebView2Controller* c) {
    FCtlHr = hr;
    FController = c;
    if (c) c->AddRef();
  };
  ASSERT_EQ(FEnv->CreateCoreWebView2Controller(window.Hwnd(), &FCtlDone), S_OK);
  EXPECT_EQ(FCtlDone.Calls, 0);
  ASSERT_TRUE(testhost::PumpUntil([&] { return FCtlDone.Calls > 0; }));
  ASSERT_EQ(FCtlHr, S_OK);
  EXPECT_EQ(FEngine.WebViewCount(), 1);
  EXPECT_EQ(FEngine.ParentWindow(1), window.Hwnd());

  // QueryInterface: IUnknown and the own IID only.
  void* other = reinterpret_cast<void*>(1);
  // other starts non-null so the test can see that a refused QueryInterface writes nullptr.
  EXPECT_EQ(FController->QueryInterface(IID_ICoreWebView2, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  IUnknown* unknown = nullptr;
  ASSERT_EQ(FController->QueryInterface(kIidUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  unknown->Release();

  ASSERT_EQ(FController->get_CoreWebView2(&FWebview), S_OK);
  ASSERT_EQ(FWebview->get_Settings(&FSettings), S_OK);
  EXPECT_FALSE(FEngine.WebMessageEnabled(1));
  EXPECT_EQ(FSettings->put_IsWebMessageEnabled(TRUE), S_OK);
  EXPECT_TRUE(FEngine.WebMessageEnabled(1));

  EXPECT_EQ(FController->put_Bounds(RECT{0, 0, 400, 300}), S_OK);
  EXPECT_EQ(FController->put_IsVisible(FALSE), S_OK);
  EXPECT_EQ(FController->put_ZoomFactor(1.25), S_OK);
  // A zero zoom is refused and the stored factor stays 1.25, yet the call is still recorded, which
  // is why "0" shows up in put_ZoomFactor's args later on.
  EXPECT_EQ(FController->put_ZoomFactor(0.0), E_INVALIDARG);
  double zoom = 0;
  EXPECT_EQ(FController->get_ZoomFactor(&zoom), S_OK);
  EXPECT_EQ(zoom, 1.25);
  EXPECT_EQ(FEngine.Bounds(1).right, 400);
  EXPECT_FALSE(FEngine.IsVisible(1));

  LPWSTR text = nullptr;
  ASSERT_EQ(FWebview->get_Source(&text), S_OK);
  // Source starts as about:blank, follows Navigate, and returns to about:blank after
  // NavigateToString.
  EXPECT_EQ(TakeString(text), L"about:blank");
  EXPECT_EQ(FWebview->Navigate(L"https://example.org/ä"), S_OK);
  ASSERT_EQ(FWebview->get_Source(&text), S_OK);
  EXPECT_EQ(TakeString(text), L"https://example.org/ä");
  EXPECT_EQ(FWebview->NavigateToString(L"<p>x</p>"), S_OK);
  ASSERT_EQ(FWebview->get_Source(&text), S_OK);
  EXPECT_EQ(TakeString(text), L"about:blank");
  // SetTitle and SetHistory change the double's state directly; the getters then report that
  // state.
  FEngine.SetTitle(1, L"Title");
  FEngine.SetHistory(1, true, false);
  ASSERT_EQ(FWebview->get_DocumentTitle(&text), S_OK);
  EXPECT_EQ(TakeString(text), L"Title");
  BOOL back = FALSE, forward = TRUE;
  EXPECT_EQ(FWebview->get_CanGoBack(&back), S_OK);
  EXPECT_EQ(FWebview->get_CanGoForward(&forward), S_OK);
  EXPECT_EQ(back, TRUE);
  EXPECT_EQ(forward, FALSE);

  TAddScriptDone added;
  std::wstring scriptId;
  // "?" stands for a failed completion or a null id.
  added.OnInvoke = [&](HRESULT hr, LPCWSTR id) { scriptId = (SUCCEEDED(hr) && id) ? id : L"?"; };
  EXPECT_EQ(FWebview->AddScriptToExecuteOnDocumentCreated(L"window.x = 1;", &added), S_OK);
  // The registration also completes only through the message loop.
  EXPECT_EQ(added.Calls, 0);
  ASSERT_TRUE(testhost::PumpUntil([&] { return added.Calls > 0; }));
  EXPECT_EQ(scriptId, L"script-1");
  EXPECT_EQ(FEngine.DocumentScripts(1), std::vector<std::wstring>{L"window.x = 1;"});

  // The environment call's record joins the browser folder and the user-data folder with "|", null
  // written as "(null)".
  EXPECT_EQ(FEngine.ArgsOf(L"CreateCoreWebView2EnvironmentWithOptions"), std::vector<std::wstring>{L"(null)|C:\\data"});
  EXPECT_EQ(FEngine.ArgsOf(L"CreateCoreWebView2Controller"), std::vector<std::wstring>{HandleText(window.Hwnd())});
  EXPECT_EQ(FEngine.ArgsOf(L"put_Bounds", 1), std::vector<std::wstring>{L"0,0,400,300"});
  EXPECT_EQ(FEngine.ArgsOf(L"put_IsVisible", 1), std::vector<std::wstring>{L"0"});
  EXPECT_EQ(FEngine.ArgsOf(L"put_ZoomFactor", 1), (std::vector<std::wstring>{L"1.25", L"0"}));
  EXPECT_EQ(FEngine.ArgsOf(L"Navigate", 1), std::vector<std::wstring>{L"https://example.org/ä"});
  EXPECT_EQ(FEngine.ArgsOf(L"NavigateToString", 1), std::vector<std::wstring>{L"<p>x</p>"});
  EXPECT_EQ(FEngine.ArgsOf(L"put_IsWebMessageEnabled", 1), std::vector<std::wstring>{L"1"});

  // Close drops the document scripts; every later call fails and is still recorded.
  EXPECT_EQ(FController->Close(), S_OK);
  // Close empties the document scripts of webview 1.
  EXPECT_TRUE(FEngine.IsClosed(1));
  EXPECT_TRUE(FEngine.DocumentScripts(1).empty());
  EXPECT_EQ(FWebview->Navigate(L"https://late.example/"), HRESULT_FROM_WIN32(ERROR_INVALID_STATE));
  EXPECT_EQ(FController->put_Bounds(RECT{1, 2, 3, 4}), HRESULT_FROM_WIN32(ERROR_INVALID_STATE));
  EXPECT_EQ(FSettings->put_IsWebMessageEnabled(TRUE), HRESULT_FROM_WIN32(ERROR_INVALID_STATE));
  // The refused call after Close still shows up as the last recorded Navigate.
  EXPECT_EQ(FEngine.ArgsOf(L"Navigate", 1).back(), L"https://late.example/");

  ReleaseAll();
  // Back at the baseline means every object the double handed out has been released.
  EXPECT_EQ(FEngine.LiveObjects(), FLiveAtStart);
  EXPECT_EQ(FCtlDone.Refs, 1);
  EXPECT_EQ(added.Refs, 1);
}

// Where each creation step's failure surfaces: as the call's result or in its completion.
struct TStepCase {
  TEngineStep Step;
  HRESULT Hr;
  const char* Where;
};

TEST_F(EngineDoubleTest, EachCreationStepFailsWhereChosen) {
  // Each case fails one step. The chain below goes as far as the objects allow and records where
  // the first failure surfaced.
  const TStepCase cases[] = {
      {engineStepCreateEnvironmentCall, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), "environment call"},
      {engineStepEnvironmentCompletion, HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED), "environment completion"},
      {engineStepCreateControllerCall, E_ACCESSDENIED, "controller call"},
      {engineStepControllerCompletion, E_UNEXPECTED, "controller completion"},
      {engineStepGetWebview, E_FAIL, "get_CoreWebView2"},
      {engineStepGetSettings, E_OUTOFMEMORY, "get_Settings"},
      {engineStepPutWebMessageEnabled, E_NOINTERFACE, "put_IsWebMessageEnabled"},
  };
  testhost::TRectangleWindow window;
  for (const TStepCase& c : cases) {
    SCOPED_TRACE(c.Where);
    FEngine.Reset();
    FEngine.FailStep(c.Step, c.Hr);
    std::string failedAt = "nowhere";
    HRESULT failure = S_OK;
    // Only the first failure is kept, so later calls on the remaining objects cannot overwrite
    // where the chain broke.
    auto fail = [&](const char* where, HRESULT hr) {
      if (failedAt == "nowhere") {
        failedAt = where;
        failure = hr;
      }
    };
    TEnvironmentDone envH;
    ICoreWebView2Environment* e = nullptr;
    envH.OnInvoke = [&](HRESULT hr, ICoreWebView2Environment* got) {
      if (FAILED(hr)) {
        EXPECT_EQ(got, nullptr);
        fail("environment completion", hr);
      }
      e = got;
      if (got) got->AddRef();
    };
    // Null folders and null options are accepted by the double here.
    HRESULT hr = FCreate(nullptr, nullptr, nullptr, &envH);
    if (FAILED(hr))
      fail("environment call", hr);
    else
      ASSERT_TRUE(testhost::PumpUntil([&] { return envH.Calls > 0; }));
    ICoreWebView2Controller* ctl = nullptr;
    ICoreWebView2* wv = nullptr;
    ICoreWebView2Settings* st = nullptr;
    TControllerDone ctlH;
    // Each later step runs only if the one before produced an object, so a failure cuts off the
    // rest of the chain.
    if (e) {
      ctlH.OnInvoke = [&](HRESULT r, ICoreWebView2Controller* got) {
        if (FAILED(r)) {
          EXPECT_EQ(got, nullptr);
          fail("controller completion", r);
        }
        ctl = got;
        if (got) got->AddRef();
      };
      hr = e->CreateCoreWebView2Controller(window.Hwnd(), &ctlH);
      if (FAILED(hr))
        fail("controller call", hr);
      else
        ASSERT_TRUE(testhost::PumpUntil([&] { return ctlH.Calls > 0; }));
    }
    if (ctl) {
      hr = ctl->get_CoreWebView2(&wv);
      if (FAILED(hr)) {
        EXPECT_EQ(wv, nullptr);
        fail("get_CoreWebView2", hr);
      }
    }
    if (wv) {
      hr = wv->get_Settings(&st);
      if (FAILED(hr)) {
        EXPECT_EQ(st, nullptr);
        fail("get_Settings", hr);
      }
    }
    if (st) {
      hr = st->put_IsWebMessageEnabled(TRUE);
      if (FAILED(hr)) fail("put_IsWebMessageEnabled", hr);
      // The flag is set only when the put succeeded.
      EXPECT_EQ(FEngine.WebMessageEnabled(1), SUCCEEDED(hr));
    }
    EXPECT_EQ(failedAt, c.Where);
    EXPECT_EQ(failure, c.Hr);
    for (IUnknown* p : std::initializer_list<IUnknown*>{st, wv, ctl, e})
      if (p) p->Release();
    // Both handlers have their references back, whether their completion succeeded or failed.
    EXPECT_EQ(envH.Refs, 1);
    EXPECT_EQ(ctlH.Refs, 1);
    EXPECT_EQ(FEngine.LiveObjects(), FLiveAtStart);
  }
}

TEST_F(EngineDoubleTest, ControllerCreationAbortsWhenTheParentIsDestroyedFirst) {
  // A separate top-level window, so it can be destroyed while controller creation is still
  // pending.
  HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  TEnvironmentDone envH;
  envH.OnInvoke = [&](HRESULT, ICoreWebView2Environment* got) {
    FEnv = got;
    if (got) got->AddRef();
  };
  ASSERT_EQ(FCreate(nullptr, nullptr, nullptr, &envH), S_OK);
  ASSERT_TRUE(testhost::PumpUntil([&] { return FEnv != nullptr; }));
  TControllerDone ctlH;
  // No AddRef here, since no controller is expected.
  ctlH.OnInvoke = [&](HRESULT hr, ICoreWebView2Controller* got) {
    FCtlHr = hr;
    FController = got;
  };
  ASSERT_EQ(FEnv->CreateCoreWebView2Controller(parent, &ctlH), S_OK);
  // Destroying the parent before pumping makes the completion report E_ABORT with a null
  // controller, and no webview is counted.
  DestroyWindow(parent);
  ASSERT_TRUE(testhost::PumpUntil([&] { return ctlH.Calls > 0; }));
  EXPECT_EQ(FCtlHr, E_ABORT);
  EXPECT_EQ(FController, nullptr);
  EXPECT_EQ(FEngine.WebViewCount(), 0);
  EXPECT_EQ(ctlH.Refs, 1);
  FEnv->Release();
  FEnv = nullptr;
  EXPECT_EQ(FEngine.LiveObjects(), FLiveAtStart);
}

TEST_F(EngineDoubleTest, EventsAndMessagesReachRegisteredHandlersUntilRemovedOrClosed) {
  testhost::TRectangleWindow window;
  ASSERT_NO_FATAL_FAILURE(CreateAll(window.Hwnd()));

  // Two handlers on the same event, sharing one callback.
  TStartingHandler first, second;
  std::vector<std::wstring> uris;
  auto readUri = [&](ICoreWebView2* sender, ICoreWebView2NavigationStartingEventArgs* args) {
    EXPECT_EQ(sender, FWebview);
    LPWSTR uri = nullptr;
    EXPECT_EQ(args->get_Uri(&uri), S_OK);
    uris.push_back(TakeString(uri));
  };
  first.OnInvoke = readUri;
  second.OnInvoke = readUri;
  EventRegistrationToken t1{}, t2{}, tTitle{}, tMsg{};
  ASSERT_EQ(FWebview->add_NavigationStarting(&first, &t1), S_OK);
  ASSERT_EQ(FWebview->add_NavigationStarting(&second, &t2), S_OK);
  // Distinct tokens let one handler be removed without touching the other.
  EXPECT_NE(t1.value, t2.value);
  TTitleHandler title;
  // The title-changed event passes null args.
  title.OnInvoke = [&](ICoreWebView2*, IUnknown* args) { EXPECT_EQ(args, nullptr); };
  ASSERT_EQ(FWebview->add_DocumentTitleChanged(&title, &tTitle), S_OK);
  TCompletedHandler completed;  // registered for another event: must stay silent
  EventRegistrationToken tDone{};
  ASSERT_EQ(FWebview->add_NavigationCompleted(&completed, &tDone), S_OK);
  TMessageHandler message;
  std::vector<std::pair<HRESULT, std::wstring>> messages;
  message.OnInvoke = [&](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
    // text starts non-null so a failing TryGetWebMessageAsString must write nullptr, which
    // TakeString then turns into "(null)".
    LPWSTR text = reinterpret_cast<LPWSTR>(1);
    const HRESULT hr = args->TryGetWebMessageAsString(&text);
    messages.emplace_back(hr, TakeString(text));
  };
  ASSERT_EQ(FWebview->add_WebMessageReceived(&message, &tMsg), S_OK);
  EXPECT_EQ(FEngine.HandlerCount(1), 5);

  FEngine.FireNavigationStarting(1, L"https://a.example/");
  FEngine.FireDocumentTitleChanged(1);
  // true posts the text as a string and false as JSON. As the expectations show, reading a JSON
  // message as a string fails with E_INVALIDARG.
  FEngine.PostWebMessage(1, L"hello \"page\"", true);
  FEngine.PostWebMessage(1, L"{\"a\":1}", false);
  // Events and messages are queued and delivered only while messages are pumped.
  EXPECT_TRUE(uris.empty());  // nothing inside the calls
  ASSERT_TRUE(testhost::PumpUntil([&] { return messages.size() == 2; }));
  // Both NavigationStarting handlers saw the same URI, hence two entries.
  EXPECT_EQ(uris, (std::vector<std::wstring>{L"https://a.example/", L"https://a.example/"}));
  EXPECT_EQ(title.Calls, 1);
  EXPECT_EQ(completed.Calls, 0);
  EXPECT_EQ(messages[0], std::make_pair(S_OK, std::wstring(L"hello \"page\"")));
  EXPECT_EQ(messages[1], std::make_pair(E_INVALIDARG, std::wstring(L"(null)")));
  // Each handler's get_Uri is recorded, so 2 here.
  EXPECT_EQ(FEngine.CountOf(L"get_Uri", 1), 2);

  // Removing one handler leaves the other; a stale token changes nothing.
  EXPECT_EQ(FWebview->remove_NavigationStarting(t1), S_OK);
  EXPECT_EQ(first.Refs, 1);
  // Removing with a stale token, or with a token belonging to another event, still returns S_OK
  // and changes nothing.
  EXPECT_EQ(FWebview->remove_NavigationStarting(t1), S_OK);
  EXPECT_EQ(FWebview->remove_NavigationCompleted(t2), S_OK);  // a token of another event
  // A null URI reaches the remaining handler as "(null)".
  FEngine.FireNavigationStarting(1, nullptr);
  ASSERT_TRUE(testhost::PumpUntil([&] { return second.Calls == 2; }));
  EXPECT_EQ(first.Calls, 1);
  EXPECT_EQ(uris.back(), L"(null)");

  // Close releases every handler; later events reach nobody.
  EXPECT_EQ(FController->Close(), S_OK);
  // Close releases every handler, so each one is back to the test's single reference.
  EXPECT_EQ(FEngine.HandlerCount(1), 0);
  EXPECT_EQ(second.Refs, 1);
  EXPECT_EQ(title.Refs, 1);
  EXPECT_EQ(message.Refs, 1);
  EXPECT_EQ(completed.Refs, 1);
  FEngine.FireNavigationStarting(1, L"https://b.example/");
  FEngine.PostWebMessage(1, L"late", true);
  // Pumped until the queue is empty, so any late delivery would have arrived before the counts are
  // checked.
  testhost::PumpUntil([&] { return FEngine.PendingDeliveries() == 0; });
  EXPECT_EQ(second.Calls, 2);
  EXPECT_EQ(messages.size(), 2u);

  ReleaseAll();
  EXPECT_EQ(FEngine.LiveObjects(), FLiveAtStart);
}

TEST_F(EngineDoubleTest, ScriptsCompleteAutomaticallyOrInAnyOrderByHand) {
  testhost::TRectangleWindow window;
  ASSERT_NO_FATAL_FAILURE(CreateAll(window.Hwnd()));
  std::vector<std::wstring> results;
  // Records each completion as the HRESULT in eight hex digits followed by the JSON, or "(null)".
  auto collect = [&](HRESULT hr, LPCWSTR json) {
    wchar_t code[16];
    swprintf(code, 16, L"%08lX", static_cast<unsigned long>(hr));
    results.push_back(std::wstring(code) + L" " + (json ? json : L"(null)"));
  };
  TScriptDone a, b, c;
  a.OnInvoke = b.OnInvoke = c.OnInvoke = collect;

  // In automatic mode, a script completes on the next pump with the result set here.
  FEngine.SetScriptResult(S_OK, L"\"OK\"");
  ASSERT_EQ(FWebview->ExecuteScript(L"'OK'", &a), S_OK);
  EXPECT_TRUE(results.empty());
  ASSERT_TRUE(testhost::PumpUntil([&] { return a.Calls == 1; }));

  // In manual mode, scripts wait until CompleteScript is called with their index among those
  // pending.
  FEngine.SetManualScripts(true);
  ASSERT_EQ(FWebview->ExecuteScript(L"first()", &b), S_OK);
  ASSERT_EQ(FWebview->ExecuteScript(L"second()", &c), S_OK);
  EXPECT_EQ(FEngine.PendingScriptCount(), 2);
  // The double holds a reference to each pending handler.
  EXPECT_EQ(b.Refs, 2);
  // Index 1 is second(). Completing it first puts its result ahead of first()'s in results.
  EXPECT_TRUE(FEngine.CompleteScript(1, E_FAIL, nullptr));  // second() first
  EXPECT_TRUE(FEngine.CompleteScript(0, S_OK, L"{\"n\":2}"));
  // Index 0 was already completed, so a second completion is refused.
  EXPECT_FALSE(FEngine.CompleteScript(0, S_OK, L"null"));
  ASSERT_TRUE(testhost::PumpUntil([&] { return b.Calls == 1 && c.Calls == 1; }));
  EXPECT_EQ(results, (std::vector<std::wstring>{L"00000000 \"OK\"", L"80004005 (null)", L"00000000 {\"n\":2}"}));
  EXPECT_EQ(FEngine.ArgsOf(L"ExecuteScript", 1), (std::vector<std::wstring>{L"'OK'", L"first()", L"second()"}));
  EXPECT_EQ(b.Refs, 1);
  EXPECT_EQ(c.Refs, 1);

  LPWSTR v = nullptr;
  EXPECT_EQ(FVersion(nullptr, &v), S_OK);
  // The double's default version string.
  EXPECT_EQ(TakeString(v), L"138.0.3351.48");
  FEngine.SetBrowserVersion(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), nullptr);
  // v starts non-null to show that the failing call writes nullptr.
  v = reinterpret_cast<LPWSTR>(1);
  EXPECT_EQ(FVersion(nullptr, &v), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(v, nullptr);

  FController->Close();
  ReleaseAll();
  EXPECT_EQ(FEngine.LiveObjects(), FLiveAtStart);
}

// Calls through raw vtable slots, as the plug-in's own declarations would make them: a slot or
// argument-size error in the double's objects shows as a wrong record or an unbalanced stack.
TEST_F(EngineDoubleTest, LandmarkSlotsAnswerByNumber) {
  testhost::TRectangleWindow window;
  ASSERT_NO_FATAL_FAILURE(CreateAll(window.Hwnd()));
  // Reads the vtable pointer from the object's first word and returns its entry at index.
  auto slot = [](void* object, int index) { return (*reinterpret_cast<void***>(object))[index]; };
  using TNoArgs = HRESULT(STDMETHODCALLTYPE*)(void*);
  using TText = HRESULT(STDMETHODCALLTYPE*)(void*, LPCWSTR);
  using TFlag = HRESULT(STDMETHODCALLTYPE*)(void*, BOOL);
  using TRect = HRESULT(STDMETHODCALLTYPE*)(void*, RECT);
  using TDouble = HRESULT(STDMETHODCALLTYPE*)(void*, double);
  using TToken = HRESULT(STDMETHODCALLTYPE*)(void*, EventRegistrationToken);

  // Each call passes the object itself as its this argument. The expected records below name the
  // method each slot must reach; slot 5 of the webview, for example, must land in Navigate.
  reinterpret_cast<TText>(slot(FWebview, 5))(FWebview, L"u");
  reinterpret_cast<TText>(slot(FWebview, 6))(FWebview, L"h");
  // Tokens, BOOLs, RECTs and doubles are passed by value. Under the stdcall convention a callee
  // expecting a different argument size would leave the stack unbalanced.
  reinterpret_cast<TToken>(slot(FWebview, 8))(FWebview, EventRegistrationToken{77});
  reinterpret_cast<TText>(slot(FWebview, 28))(FWebview, L"script-9");
  reinterpret_cast<TNoArgs>(slot(FWebview, 31))(FWebview);
  reinterpret_cast<TText>(slot(FWebview, 33))(FWebview, L"m");
  reinterpret_cast<TNoArgs>(slot(FWebview, 40))(FWebview);
  reinterpret_cast<TNoArgs>(slot(FWebview, 41))(FWebview);
  reinterpret_cast<TNoArgs>(slot(FWebview, 43))(FWebview);
  reinterpret_cast<TToken>(slot(FWebview, 60))(FWebview, EventRegistrationToken{5});
  reinterpret_cast<TFlag>(slot(FSettings, 6))(FSettings, TRUE);
  reinterpret_cast<TFlag>(slot(FController, 4))(FController, FALSE);
  reinterpret_cast<TRect>(slot(FController, 6))(FController, RECT{1, 2, 3, 4});
  reinterpret_cast<TDouble>(slot(FController, 8))(FController, 0.5);
  reinterpret_cast<TNoArgs>(slot(FController, 24))(FController);

  std::vector<std::wstring> got;
  for (const TEngineCall& c : FEngine.Calls()) {
    // Keeps only webview 1's records and drops the getters CreateAll used.
    if (c.Webview == 1 && c.Name != L"get_CoreWebView2" && c.Name != L"get_Settings")
      got.push_back(c.Name + L"(" + c.Args + L")");
  }
  EXPECT_EQ(
      got, (std::vector<std::wstring>{
               L"Navigate(u)", L"NavigateToString(h)", L"remove_NavigationStarting(77)",
               L"RemoveScriptToExecuteOnDocumentCreated(script-9)", L"Reload()", L"PostWebMessageAsString(m)",
               L"GoBack()", L"GoForward()", L"Stop()", L"remove_WindowCloseRequested(5)", L"put_IsWebMessageEnabled(1)",
               L"put_IsVisible(0)", L"put_Bounds(1,2,3,4)", L"put_ZoomFactor(0.5)", L"Close()"}));
  ReleaseAll();
  EXPECT_EQ(FEngine.LiveObjects(), FLiveAtStart);
}

}  // namespace

TEST_F(EngineDoubleTest, DocumentScriptRunsOnlyInDocumentsStartedAfterItsCompletionArrived) {
  testhost::TRectangleWindow window(400, 300);
  CreateAll(window.Hwnd());
  TAddScriptDone first, second;
  ASSERT_EQ(FWebview->AddScriptToExecuteOnDocumentCreated(L"window.a = 1;", &first), S_OK);
  // This navigation starts before the registration's completion has arrived, so it runs no script.
  ASSERT_EQ(FWebview->Navigate(L"https://before.example/"), S_OK);  // registered, not yet completed
  ASSERT_TRUE(testhost::PumpUntil([&] { return first.Calls > 0; }));
  ASSERT_EQ(FWebview->AddScriptToExecuteOnDocumentCreated(L"window.b = 2;", &second), S_OK);
  ASSERT_EQ(FWebview->NavigateToString(L"<p>after</p>"), S_OK);
  ASSERT_TRUE(testhost::PumpUntil([&] { return second.Calls > 0; }));
  ASSERT_EQ(FWebview->Navigate(L"https://both.example/"), S_OK);

  // Navigate and NavigateToString both count as navigations.
  ASSERT_EQ(FEngine.NavigationCount(1), 3);
  EXPECT_TRUE(FEngine.NavigationScripts(1, 0).empty());
  EXPECT_EQ(FEngine.NavigationScripts(1, 1), std::vector<std::wstring>{L"window.a = 1;"});
  // Scripts run in the order they were registered.
  EXPECT_EQ(FEngine.NavigationScripts(1, 2), (std::vector<std::wstring>{L"window.a = 1;", L"window.b = 2;"}));

  // A removed script no longer runs.
  ASSERT_EQ(FWebview->RemoveScriptToExecuteOnDocumentCreated(L"script-1"), S_OK);
  // script-1 was the first registration's id, so only window.b = 2 remains.
  ASSERT_EQ(FWebview->Navigate(L"https://later.example/"), S_OK);
  EXPECT_EQ(FEngine.NavigationScripts(1, 3), std::vector<std::wstring>{L"window.b = 2;"});
  FController->Close();
  ReleaseAll();
}
