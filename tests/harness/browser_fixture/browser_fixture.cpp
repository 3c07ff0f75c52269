/*
 * Gives the browser host tests one view of the engine double and a fixture around a fresh test
 * host. Every engine function goes through Client(), which is the copy set by UseEngineCopy or
 * else one default client; the call-name lookups use exports of that client's module. SetUp resets
 * the double, installs a private LOCALAPPDATA and starts the host. TearDown sends the host message
 * 2 and drains posted messages before releasing the host, Rectangles and LOCALAPPDATA, then
 * restores the saved current directory.
 */
#include "browser_fixture.h"
#include <cstdio>
#include <memory>

namespace browsertest {

namespace engine {
namespace {
std::unique_ptr<TEngineClient>& CopyClient() {
  static std::unique_ptr<TEngineClient> copy;
  return copy;
}
}  // namespace

TEngineClient& Client() {
  static TEngineClient standard;
  return CopyClient() ? *CopyClient() : standard;
}
// An empty path releases the copy, so later calls reach the default client again; a new path
// destroys any earlier copy.
void UseEngineCopy(const std::wstring& path) { CopyClient().reset(path.empty() ? nullptr : new TEngineClient(path)); }
bool Available() { return Client().Ok(); }
void Reset() { Client().Reset(); }
void FailStep(TEngineStep step, HRESULT hr) { Client().FailStep(step, hr); }
int LiveObjects() { return Client().LiveObjects(); }
int WebViewCount() { return Client().WebViewCount(); }
std::vector<TEngineCall> Calls() { return Client().Calls(); }
int CallCount() {
  auto fn = reinterpret_cast<decltype(&::Engine_CallCount)>(
      reinterpret_cast<void*>(GetProcAddress(Client().Module(), "Engine_CallCount")));
  return fn ? fn() : 0;
}
int FindCallFrom(const std::wstring& wanted, int from) {
  // Being static, this pointer is looked up only once, from the module Client() names on the first
  // call, and kept for the program's life.
  static auto name = reinterpret_cast<decltype(&::Engine_CallName)>(
      reinterpret_cast<void*>(GetProcAddress(Client().Module(), "Engine_CallName")));
  if (!name) return -1;
  wchar_t buf[128];
  for (int i = from, n = CallCount(); i < n; ++i) {
    // Cleared so that a call the export leaves unwritten compares as an empty name.
    buf[0] = 0;
    name(i, buf, 128);
    if (wanted == buf) return i;
  }
  return -1;
}
std::vector<TEngineCall> CallsOf(int view) {
  std::vector<TEngineCall> calls;
  for (auto& c : Calls())
    if (c.Webview == view) calls.push_back(c);
  return calls;
}
TEngineOptions LastOptions() { return Client().LastOptions(); }
HWND ParentWindow(int view) { return Client().ParentWindow(view); }
std::wstring Bounds(int view) {
  const RECT r = Client().Bounds(view);
  wchar_t buf[64];
  swprintf(buf, 64, L"%ld,%ld,%ld,%ld", r.left, r.top, r.right, r.bottom);
  return buf;
}
bool IsVisible(int view) { return Client().IsVisible(view); }
bool IsClosed(int view) { return Client().IsClosed(view); }
bool WebMessageEnabled(int view) { return Client().WebMessageEnabled(view); }
int HandlerCount(int view) { return Client().HandlerCount(view); }
int DocumentScriptCount(int view) { return static_cast<int>(Client().DocumentScripts(view).size()); }
std::wstring DocumentScript(int view, int index) {
  const auto scripts = Client().DocumentScripts(view);
  // An index at or past the script count gives the text (none) instead of a script.
  return index < static_cast<int>(scripts.size()) ? scripts[static_cast<size_t>(index)] : L"(none)";
}
void SetHistory(int view, bool canGoBack, bool canGoForward) { Client().SetHistory(view, canGoBack, canGoForward); }
}  // namespace engine

int FindCall(const std::vector<TEngineCall>& calls, const std::wstring& name, size_t from) {
  for (size_t i = from; i < calls.size(); ++i)
    if (calls[i].Name == name) return static_cast<int>(i);
  return -1;
}

int CountCalls(const std::vector<TEngineCall>& calls, const std::wstring& name) {
  int n = 0;
  for (const auto& c : calls) n += c.Name == name;
  return n;
}

void DrainPostedMessages() {
  // The engine's deliveries, and then what the browser hosts post to their own windows to hand
  // them on to the host, one at a time.
  testhost::PumpUntil([] {
    MSG waiting;
    // PM_NOREMOVE only looks, and PM_QS_POSTMESSAGE limits the look to posted messages. A null
    // window covers every window of this thread.
    return engine::Client().PendingDeliveries() == 0 &&
           !PeekMessageW(&waiting, nullptr, 0, 0, PM_NOREMOVE | PM_QS_POSTMESSAGE);
  });
}

void BrowserTest::SetUp() {
  // A fatal failure here ends SetUp, and gtest then skips the test body.
  ASSERT_TRUE(engine::Available()) << "engine double missing in " << testhost::Utf8(testhost::EngineDirectory());
  wchar_t current[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, current);
  // Saved so that TearDown can restore a current directory that the test or plug-in changed.
  FSavedDirectory = current;
  // Reset before the new host starts, so no call of this test's host comes before it.
  engine::Reset();
  FAppData.reset(new testhost::TScopedLocalAppData());
  FHost.reset(new testhost::TTestHost(testhost::EnginePluginPath()));
  FHost->Start();
}

void BrowserTest::TearDown() {
  if (FHost) {
    FHost->Message(2);  // no host window may outlive the plug-in's code
    // Drained while the host still exists, so messages already posted are handled before it goes.
    DrainPostedMessages();
    FHost.reset();
  }
  FRectangles.clear();
  FAppData.reset();
  SetCurrentDirectoryW(FSavedDirectory.c_str());
}

void BrowserTest::UsePlugin(const std::wstring& path) {
  // The old host is released first, so two hosts never live together.
  FHost.reset();
  FHost.reset(new testhost::TTestHost(path));
  FHost->Start();
  for (const auto& rectangle : FRectangles) FHost->Rectangles[rectangle.first] = rectangle.second->Hwnd();
}

HWND BrowserTest::AddRectangle(const std::string& name, int width, int height) {
  // A name already in use gets a new window and the old one is destroyed. A host must exist, since
  // its table is written next.
  auto& window = FRectangles[name];
  window.reset(new testhost::TRectangleWindow(width, height));
  FHost->Rectangles[name] = window->Hwnd();
  return window->Hwnd();
}

bool BrowserTest::WaitReady(int webview) {
  const bool done = testhost::PumpUntil(
      [&] { return FindCall(engine::CallsOf(webview), L"AddScriptToExecuteOnDocumentCreated") >= 0; });
  DrainPostedMessages();
  return done;
}

std::wstring BrowserTest::PageToken(int webview) const {
  if (engine::DocumentScriptCount(webview) == 0) return std::wstring();
  const std::wstring script = engine::DocumentScript(webview, 0);
  const std::wstring head = L"__TAMREL_";
  for (size_t at = script.find(head); at != std::wstring::npos; at = script.find(head, at + 1)) {
    const size_t digits = at + head.size();
    // At least 34 characters must follow the head, and the last two of them must be underscores.
    if (script.size() < digits + 34 || script.compare(digits + 32, 2, L"__") != 0) continue;
    // An underscore is not hex, so find_first_not_of lands exactly at digits + 32 when all 32
    // digits are uppercase hex. For head, 32 digits and __, the result is head.size() + 34
    // characters.
    if (script.find_first_not_of(L"0123456789ABCDEF", digits) < digits + 32) continue;
    return script.substr(at, head.size() + 34);
  }
  return std::wstring();
}

bool BrowserTest::LogHas(const std::string& text) const {
  for (const auto& t : FAppData->LogTexts())
    if (t == text) return true;
  return false;
}

std::vector<std::string> WithoutDependencyLines(const std::vector<std::string>& texts) {
  std::vector<std::string> kept;
  for (const auto& t : texts)
    if (t.rfind("NeoBookDependency | ", 0) != 0) kept.push_back(t);
  return kept;
}

::testing::AssertionResult InOrder(const std::vector<std::string>& texts, const std::vector<std::string>& expected) {
  size_t at = 0;
  for (const auto& want : expected) {
    while (at < texts.size() && texts[at] != want) ++at;
    if (at == texts.size()) {
      std::string all;
      for (const auto& t : texts) all += "\n  " + t;
      return ::testing::AssertionFailure() << "missing or out of order: \"" << want << "\" in:" << all;
    }
    ++at;
  }
  return ::testing::AssertionSuccess();
}

std::string Hex8(uint32_t value) {
  char buf[16];
  // Eight uppercase zero-padded digits: 255 gives 000000FF.
  std::snprintf(buf, sizeof buf, "%08X", value);
  return buf;
}

std::wstring HexW8(uint32_t value) { return testhost::Widen(Hex8(value)); }

std::wstring ClientBounds(HWND window) {
  RECT r = {};
  GetClientRect(window, &r);
  wchar_t buf[64];
  swprintf(buf, 64, L"%ld,%ld,%ld,%ld", r.left, r.top, r.right, r.bottom);
  return buf;
}

// Only the window's own WS_VISIBLE bit counts, so a window with a hidden parent still reads as
// shown.
bool ShownStyle(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

}  // namespace browsertest
