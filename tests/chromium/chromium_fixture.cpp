/*
 * Gives the Chromium-engine tests their shared session and helpers. Engine counters and controls
 * are looked up by name in the engine's loader DLL. Wine's kernel32 path converters turn the
 * user-data folder into the Unix argument used to find Chromium processes in /proc, and to kill
 * the browser process. A global test environment builds one TSession before all tests (saved
 * directory, scoped LOCALAPPDATA, web libraries copied in, host started) and tears it down after
 * checking that nothing outlived it. Helpers read the host's recorded Calls from a Mark() index,
 * polling with PumpUntil.
 */
#include "chromium_fixture.h"

#include <ostream>
#include "support/unique_resource.h"

namespace chromiumtest {

namespace {

// Uses the loader already in the process when there is one, otherwise loads it from
// EngineFolder(). A null pointer comes back when either the module or the export is missing, and
// the wrappers below turn that into -1 or E_NOINTERFACE.
template <typename F>
F EngineExport(const char* name) {
  // The plug-in loads the engine on its first browser; the same file is loaded here before that.
  HMODULE module = GetModuleHandleW(L"WebView2Loader.dll");
  if (!module) module = LoadLibraryW((EngineFolder() + L"WebView2Loader.dll").c_str());
  return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// Time limit, in milliseconds, for every PumpUntil wait in this file; NextValueOf spells out the
// same 20000.
constexpr DWORD kWaitMs = 20000;
// Key of the keeper's Rectangle in both Session->Rectangles and Host->Rectangles, and the host
// name passed to Exec.
constexpr char kKeeper[] = "Keeper";

}  // namespace

namespace engine {
// -1 means the export could not be found, which no real count can be.
int LiveObjects() {
  auto f = EngineExport<int32_t(__cdecl*)()>("ChromiumEngine_LiveObjects");
  return f ? f() : -1;
}
int PageCount() {
  auto f = EngineExport<int32_t(__cdecl*)()>("ChromiumEngine_PageCount");
  return f ? f() : -1;
}
int BrowserCount() {
  auto f = EngineExport<int32_t(__cdecl*)()>("ChromiumEngine_BrowserCount");
  return f ? f() : -1;
}
HRESULT CapturePng(HWND window, const std::wstring& path) {
  auto f = EngineExport<HRESULT(__cdecl*)(HWND, const wchar_t*)>("ChromiumEngine_CapturePng");
  return f ? f(window, path.c_str()) : E_NOINTERFACE;
}
HRESULT PressKey(HWND window, UINT virtualKey, UINT modifiers) {
  auto f = EngineExport<HRESULT(__cdecl*)(HWND, UINT, UINT)>("ChromiumEngine_PressKey");
  return f ? f(window, virtualKey, modifiers) : E_NOINTERFACE;
}
}  // namespace engine

namespace {
// Returns an empty string when not running under Wine or when the path cannot be converted.
// Trailing slashes are stripped because ProcessesWith matches whole arguments only: "/x/WebView2/"
// becomes "--user-data-dir=/x/WebView2".
std::string UserDataArgument(const std::wstring& userDataFolder) {
  using TUnixName = char*(__cdecl*)(const wchar_t*);
  static const auto kUnixName = reinterpret_cast<TUnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!kUnixName) return std::string();
  char* unix = kUnixName(userDataFolder.c_str());
  if (!unix) return std::string();
  std::string argument = std::string("--user-data-dir=") + unix;
  // The converted string is released with HeapFree on the process heap once it has been copied.
  HeapFree(GetProcessHeap(), 0, unix);
  while (argument.size() > 1 && argument.back() == '/') argument.pop_back();
  return argument;
}

// Process ids and NUL-separated command lines of the processes started with that argument.
std::vector<std::pair<std::wstring, std::string>> ProcessesWith(const std::string& argument) {
  std::vector<std::pair<std::wstring, std::string>> found;
  // /proc is read through its Windows path; each all-digit entry is a process id.
  const std::wstring proc = WindowsPathOf("/proc");
  WIN32_FIND_DATAW entry;
  const TUniqueFind find(FindFirstFileW((proc + L"\\*").c_str(), &entry));
  if (!find) return found;
  do {
    const std::wstring pid = entry.cFileName;
    // Skips entries that are not process ids, such as "self", "." and "..".
    if (pid.empty() || pid.find_first_not_of(L"0123456789") != std::wstring::npos) continue;
    // cmdline separates arguments with NULs. The appended NUL lets the last argument be matched
    // with NULs on both sides, so "--user-data-dir=/x" never matches "--user-data-dir=/xy".
    const std::string cmdline = testhost::ReadFileBytes(proc + L"\\" + pid + L"\\cmdline") + '\0';
    if (cmdline.find('\0' + argument + '\0') != std::string::npos) found.emplace_back(pid, cmdline);
  } while (FindNextFileW(find.Get(), &entry));
  return found;
}
}  // namespace

int ChromiumProcesses(const std::wstring& userDataFolder) {
  const std::string argument = UserDataArgument(userDataFolder);
  // -1 when the argument cannot be built, so a test can tell "unknown" from zero processes.
  return argument.empty() ? -1 : static_cast<int>(ProcessesWith(argument).size());
}

bool KillBrowserProcess(const std::wstring& userDataFolder) {
  for (const auto& process : ProcessesWith(UserDataArgument(userDataFolder))) {
    // Processes carrying a --type= argument are skipped; only one without it is killed.
    if (process.second.find("--type=") != std::string::npos) continue;
    std::wstring command = L"\"" + WindowsPathOf("/bin/kill") + L"\" -KILL " + process.first;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
      return false;
    // The handles are wrapped only so they get closed. The kill is not waited for, and only the
    // first matching process is handled.
    const TUniqueFile threadHandle(info.hThread), processHandle(info.hProcess);
    return true;
  }
  return false;
}

// Returns an empty string when the export is missing or the path cannot be converted.
std::wstring WindowsPathOf(const std::string& unixPath) {
  using TDosName = wchar_t*(__cdecl*)(const char*);
  static const auto kDosName = reinterpret_cast<TDosName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
  if (!kDosName) return std::wstring();
  wchar_t* dos = kDosName(unixPath.c_str());
  if (!dos) return std::wstring();
  std::wstring out = dos;
  HeapFree(GetProcessHeap(), 0, dos);
  return out;
}

// Escapes only quotes, backslashes and newlines; other control characters pass through as they
// are. For example a"b followed by a newline becomes "a\"b\n".
std::wstring JsonString(const std::wstring& text) {
  std::wstring out = L"\"";
  for (wchar_t c : text) {
    if (c == L'"' || c == L'\\') out += L'\\';
    if (c == L'\n') {
      out += L"\\n";
      continue;
    }
    out += c;
  }
  return out + L"\"";
}

std::wstring EngineFolder() { return testhost::ExeDirectory() + L"chromium-engine\\"; }

std::ostream& operator<<(std::ostream& out, const TEvent& e) { return out << e.Name << " | " << e.Details; }

// Creates each folder on the way, starting after FPath so the root's own separators are skipped.
// "a\b\c.txt" creates FPath+"a", then FPath+"a\b", then writes the file. Errors from folders that
// already exist are ignored. Returns the full path.
std::wstring TTempFolder::Write(const std::wstring& relative, const std::string& utf8) const {
  const std::wstring full = FPath + relative;
  for (size_t at = full.find(L'\\', FPath.size()); at != std::wstring::npos; at = full.find(L'\\', at + 1))
    CreateDirectoryW(full.substr(0, at).c_str(), nullptr);
  testhost::WriteFileBytes(full, utf8);
  return full;
}

// ---- session ------------------------------------------------------------------------------------

TSession* ChromiumTest::Session = nullptr;

namespace {
// Copies a folder's files and subfolders; false when any of them could not be copied.
bool CopyTree(const std::wstring& from, const std::wstring& to) {
  // An existing target is accepted, so copies can merge into it.
  if (!CreateDirectoryW(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  WIN32_FIND_DATAW entry;
  const TUniqueFind find(FindFirstFileW((from + L"\\*").c_str(), &entry));
  if (!find) return false;
  bool ok = true;
  do {
    const std::wstring name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring source = from + L"\\" + name, target = to + L"\\" + name;
    // The copy runs before "&& ok", so an earlier failure does not stop later entries from being
    // copied.
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      ok = CopyTree(source, target) && ok;
    else
      ok = CopyFileW(source.c_str(), target.c_str(), FALSE) && ok;
  } while (FindNextFileW(find.Get(), &entry));
  return ok;
}

// The plug-in beside the Chromium engine (its copy the build puts there) gets a copy of the web
// libraries that the test command lays out (TAMREL_WEB_LIBRARIES names them), so that its
// browsers serve them as a publication's do. The test process talks to the engine file the
// plug-in loads, so the folder is the engine's own, not a copy of it elsewhere.
void LayOutWebLibraries() {
  char libraries[4096] = {};
  const DWORD length = GetEnvironmentVariableA("TAMREL_WEB_LIBRARIES", libraries, sizeof libraries);
  // 0 means the variable is unset. A length at or above the buffer size means the value did not
  // fit. In both cases nothing is laid out.
  if (length == 0 || length >= sizeof libraries) return;
  const std::wstring target = EngineFolder() + L"WebLibraries";
  // Removes the old copy so that files from an earlier run do not survive.
  testhost::RemoveTree(target);
  CopyTree(WindowsPathOf(libraries), target);
}
}  // namespace

// Order matters: the working directory is saved for EndSession, and LOCALAPPDATA is scoped and the
// libraries laid out before the host loads the plug-in.
void ChromiumTest::StartSession() {
  Session = new TSession();
  wchar_t current[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, current);
  Session->SavedDirectory = current;
  Session->AppData.reset(new testhost::TScopedLocalAppData());
  LayOutWebLibraries();
  Session->Host.reset(new testhost::TTestHost(EngineFolder() + L"zkTamrelDesk.nbp"));
  Session->Host->Start();
}

void ChromiumTest::EnsureKeeper() {
  // Exec 9 with WEBVIEW_CREATED returns 1 when the keeper host already exists, so it is created
  // only once. The same early return covers a missing session.
  if (!Session || Session->Host->Exec(9, {kKeeper, "WEBVIEW_CREATED", "[keeper]"}) == 1) return;
  auto& window = Session->Rectangles[kKeeper];
  window.reset(new testhost::TRectangleWindow(200, 100));
  Session->Host->Rectangles[kKeeper] = window->Hwnd();
  Session->Host->Exec(1, {kKeeper, ""});
  // The wait's result is ignored; a keeper that is slow to appear does not fail the suite.
  testhost::PumpUntil([] { return Session->Host->Exec(9, {kKeeper, "WEBVIEW_CREATED", "[keeper]"}) == 1; }, kWaitMs);
}

void ChromiumTest::DropKeeper() {
  if (!Session) return;
  Session->Host->Exec(5, {kKeeper});
  testhost::PumpFor(20);
}

void ChromiumTest::EndSession() {
  if (!Session) return;
  // The folder is read while AppData still exists, because UserDataFolder() depends on it.
  const std::wstring folder = Session->UserDataFolder();
  Session->Host->Message(2);
  // The pump gives the plug-in time to finish its cleanup before the counts are checked.
  testhost::PumpFor(50);
  EXPECT_EQ(engine::LiveObjects(), 0) << "engine objects outlived run-mode cleanup";
  EXPECT_EQ(ChromiumProcesses(folder), 0) << "a Chromium process outlived its environment";
  // The host goes before the windows its Rectangles map names, and before LOCALAPPDATA is
  // restored.
  Session->Host.reset();
  Session->Rectangles.clear();
  Session->AppData.reset();
  SetCurrentDirectoryW(Session->SavedDirectory.c_str());
  delete Session;
  Session = nullptr;
}

namespace {
class TSessionEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ChromiumTest::StartSession(); }
  void TearDown() override { ChromiumTest::EndSession(); }
};
// Registered during static initialisation, so gtest runs StartSession before the first test and
// EndSession after the last.
[[maybe_unused]] ::testing::Environment* const kSession =
    ::testing::AddGlobalTestEnvironment(new TSessionEnvironment());
}  // namespace

// Every host is destroyed before its window is removed from either map. The short pump then lets
// that destruction run.
void ChromiumTest::TearDown() {
  for (const std::string& name : FCreated) Host().Exec(5, {name});
  for (const std::string& name : FCreated) {
    Session->Host->Rectangles.erase(name);
    Session->Rectangles.erase(name);
  }
  testhost::PumpFor(10);
}

// Reusing a name replaces, and so destroys, the earlier window under that name.
HWND ChromiumTest::AddRectangle(const std::string& name, int width, int height) {
  auto& window = Session->Rectangles[name];
  window.reset(new testhost::TRectangleWindow(width, height));
  Host().Rectangles[name] = window->Hwnd();
  return window->Hwnd();
}

bool ChromiumTest::WaitReady(const std::string& name) {
  return testhost::PumpUntil([&] { return Host().Exec(9, {name, "WEBVIEW_CREATED", "[ready]"}) == 1; }, kWaitMs);
}

void ChromiumTest::ReadyHost(const std::string& name, int width, int height) {
  AddRectangle(name, width, height);
  FCreated.push_back(name);
  ASSERT_EQ(Exec(1, {name, ""}), 1) << Host().Var("[LastError]");
  ASSERT_TRUE(WaitReady(name)) << "no ready browser for " << name << ": " << Host().Var("[LastError]");
  ASSERT_EQ(Exec(8, {name, "NavigationCompleted", EventVariable(name), ""}), 1);
  // A script round trip: the page-script registration posted with readiness has arrived by then.
  ASSERT_EQ(Eval(name, "1"), "1");
}

std::string ChromiumTest::Eval(const std::string& name, const std::string& script) {
  // Variables stay set for the whole suite's host: every result gets a name of its own.
  static int counter = 0;
  const std::string variable = "[eval" + std::to_string(++counter) + "]";
  if (Exec(4, {name, script, variable}) != 1) return "(ExecuteJS failed: " + Host().Var("[LastError]") + ")";
  if (!testhost::PumpUntil([&] { return Host().HasVar(variable); }, kWaitMs)) return "(no result)";
  return Host().Var(variable);
}

// Pairs each set of the host's event variable with the most recent [WebEventName] set before it.
// For example, [WebEventName]=NavigationCompleted followed by [ev_x]=d gives {NavigationCompleted,
// d}. Name stays empty if no name was set since mark.
std::vector<TEvent> ChromiumTest::EventsSince(const std::string& name, size_t mark) const {
  std::vector<TEvent> events;
  const std::string variable = EventVariable(name);
  std::string lastName;
  const auto& calls = Session->Host->Calls;
  for (size_t i = mark; i < calls.size(); ++i) {
    if (calls[i].Kind != testhost::TCallKind::SetVariable) continue;
    if (calls[i].Text == "[WebEventName]") lastName = calls[i].Text2;
    if (calls[i].Text == variable) events.push_back(TEvent{lastName, calls[i].Text2});
  }
  return events;
}

std::vector<std::string> ChromiumTest::EventNamesSince(const std::string& name, size_t mark) const {
  std::vector<std::string> names;
  for (const TEvent& e : EventsSince(name, mark)) names.push_back(e.Name);
  return names;
}

bool ChromiumTest::WaitForEvent(const std::string& name, const std::string& event, size_t mark, int count) {
  return testhost::PumpUntil(
      [&] {
        int seen = 0;
        // The bool adds 1 for each matching event; the count is rebuilt from mark on every poll.
        for (const TEvent& e : EventsSince(name, mark)) seen += e.Name == event;
        return seen >= count;
      },
      kWaitMs);
}

bool ChromiumTest::Navigated(const std::string& name, const std::function<void()>& start) {
  // The mark is taken before start, so events caused by start cannot be missed.
  const size_t mark = Mark();
  start();
  return WaitForEvent(name, "NavigationCompleted", mark);
}

std::string ChromiumTest::NextValueOf(const std::string& variable, const std::function<void()>& start) {
  const size_t mark = Mark();
  start();
  std::string said;
  testhost::PumpUntil(
      [&] {
        // Keeps the latest value, and an empty value counts as none, so an empty report keeps the
        // wait going.
        const std::vector<std::string> sets = SetsSince(variable, mark);
        if (!sets.empty()) said = sets.back();
        return !said.empty();
      },
      20000);
  return said.empty() ? "(no report: " + Host().Var("[LastError]") + ")" : said;
}

std::vector<std::string> ChromiumTest::SetsSince(const std::string& variable, size_t mark) const {
  std::vector<std::string> values;
  const auto& calls = Session->Host->Calls;
  for (size_t i = mark; i < calls.size(); ++i)
    if (calls[i].Kind == testhost::TCallKind::SetVariable && calls[i].Text == variable)
      values.push_back(calls[i].Text2);
  return values;
}

std::vector<std::string> ChromiumTest::ScriptRunsSince(size_t mark) const {
  std::vector<std::string> runs;
  const auto& calls = Session->Host->Calls;
  for (size_t i = mark; i < calls.size(); ++i)
    if (calls[i].Kind == testhost::TCallKind::RunScript) runs.push_back(calls[i].Text);
  return runs;
}

std::string ChromiumTest::Info(const std::string& name, const std::string& word) {
  // Every call shares "[info]" and overwrites the previous result.
  const std::string variable = "[info]";
  if (Exec(9, {name, word, variable}) != 1) return "(GetInfo failed: " + Host().Var("[LastError]") + ")";
  return Host().Var(variable);
}

std::wstring ChromiumTest::FileUrl(const std::wstring& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::wstring out = L"file:///";
  for (const char c : testhost::Utf8(path)) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b == '\\') {
      out += L'/';
    } else if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '_' ||
               b == '.' || b == '~' || b == '/' || b == ':') {
      out += static_cast<wchar_t>(b);
    } else {
      out += L'%';
      out += static_cast<wchar_t>(kHex[b >> 4]);
      out += static_cast<wchar_t>(kHex[b & 15]);
    }
  }
  return out;
}

}  // namespace chromiumtest
