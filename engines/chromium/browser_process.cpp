#include "browser_process.h"

#include <map>
#include <vector>

#include "browser_version.h"
#include "process_life.h"
#include "scoped_handle.h"
#include "text_utf8.h"
#include "unix_paths.h"

namespace chromium {
namespace {

constexpr char kDefaultBinary[] = "/usr/lib/chromium/chromium";
constexpr DWORD kStartTimeoutMs = 30000;
constexpr DWORD kEndTimeoutMs = 15000;
constexpr DWORD kJoinTimeoutMs = 5000;

std::map<std::string, std::weak_ptr<TBrowserProcess>>& Browsers() {
  static std::map<std::string, std::weak_ptr<TBrowserProcess>> browsers;
  return browsers;
}

int GRunning = 0;

// One argument of a command line as CreateProcess splits it: in double quotes when it holds a
// blank or a quote, a quote inside written \", backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

// Wine hands a Unix program the Wine process's own output streams, whatever the start-up
// information names, so the browser's lines ("DevTools listening on ...", its warnings) would
// land in the host's output. A shell in front of it sends both streams to a file instead, and
// starts a watchdog beside it that follows the client processes (one file per Unix process id
// in the clients folder): once none of those listed is alive (a killed client, say), it ends
// the browser, as WebView2's browser process ends with its last client; with none listed it
// waits, and it leaves with the browser. Wine gives no handle to end a Unix program with. The
// watchdog is a shell of its own, whose command line does not name the user-data folder, and
// the first shell becomes the browser (exec), so only the browser's processes carry it.
//   sh -c SCRIPT sh <log file> <clients folder> <browser> <arguments...>
constexpr char kShell[] = "/bin/sh";
constexpr wchar_t kBrowserScript[] =
    L"log=$1; clients=$2; shift 2; "
    L"( exec /bin/sh -c 'c=$1; b=$2; while sleep 1 && kill -0 \"$b\" 2>/dev/null; do a=; n=; "
    L"for f in \"$c\"/*; do [ -e \"$f\" ] || continue; n=1; "
    L"if kill -0 \"${f##*/}\" 2>/dev/null; then a=1; break; fi; done; "
    L"[ -z \"$n\" ] || [ -n \"$a\" ] || { kill \"$b\"; exit; }; done' watchdog \"$clients\" $$ ) "
    L">/dev/null 2>&1 </dev/null & exec \"$@\" >\"$log\" 2>&1";
constexpr char kClientsFolder[] = "/tamrel-engine-clients";

std::wstring ClientsFolder(const std::string& userDataDir) { return WindowsPath(userDataDir + kClientsFolder); }

// Adds this process to the clients the browser's watchdog follows; `fresh` (a browser about to
// start) first drops the clients of an earlier browser.
void NoteClient(const std::string& userDataDir, bool fresh) {
  const std::wstring folder = ClientsFolder(userDataDir);
  if (folder.empty()) return;
  CreateDirectoryW(folder.c_str(), nullptr);
  if (fresh) {
    WIN32_FIND_DATAW entry;
    TScopedFind find(FindFirstFileW((folder + L"\\*").c_str(), &entry));
    if (find.Valid()) {
      do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
          DeleteFileW((folder + L"\\" + entry.cFileName).c_str());
      } while (FindNextFileW(find.Get(), &entry));
    }
  }
  for (int pid : UnixProcessIds()) {
    const TScopedHandle file(CreateFileW((folder + L"\\" + std::to_wstring(pid)).c_str(), GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
  }
}

// This process no longer uses the folder's browser.
void ForgetClient(const std::string& userDataDir) {
  const std::wstring folder = ClientsFolder(userDataDir);
  if (folder.empty()) return;
  for (int pid : UnixProcessIds()) DeleteFileW((folder + L"\\" + std::to_wstring(pid)).c_str());
}

// "port\n/devtools/browser/<id>\n", written by the browser once it listens.
bool ParseActivePort(const std::string& text, int* port, std::string* path) {
  const size_t line = text.find('\n');
  if (line == std::string::npos) return false;
  std::string rest = text.substr(line + 1);
  while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r')) rest.pop_back();
  if (rest.compare(0, 1, "/") != 0) return false;
  *port = atoi(text.substr(0, line).c_str());
  *path = rest;
  return *port > 0;
}

std::vector<std::wstring> SplitArguments(const std::wstring& text) {
  std::vector<std::wstring> out;
  std::wstring current;
  for (wchar_t c : text) {
    if (c == L' ' || c == L'\t') {
      if (!current.empty()) out.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

}  // namespace

std::string TBrowserProcess::BinaryPath() {
  char buf[4096];
  const DWORD n = GetEnvironmentVariableA("TAMREL_CHROMIUM", buf, sizeof buf);
  return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string(kDefaultBinary);
}

int TBrowserProcess::Running() { return GRunning; }

std::shared_ptr<TBrowserProcess> TBrowserProcess::ForFolder(const std::wstring& userDataFolder,
                                                            const std::wstring& extraArguments, HRESULT* error) {
  *error = S_OK;
  std::string unixFolder = UnixPath(userDataFolder);
  if (unixFolder.empty()) {
    *error = HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    return nullptr;
  }
  while (unixFolder.size() > 1 && unixFolder.back() == '/') unixFolder.pop_back();
  // A browser that died (its connection closed) is still held by the webviews it took along
  // until their hosts let go; a new one starts in the same folder meanwhile.
  if (auto running = Browsers()[unixFolder].lock(); running && !running->FConnection->Closed()) return running;
  std::shared_ptr<TBrowserProcess> browser(new TBrowserProcess());
  browser->FUserDataDir = unixFolder;
  // Another process's browser of this folder is shared, as WebView2 shares one browser process
  // between the processes of one user-data folder.
  if (!browser->Join(userDataFolder)) {
    *error = browser->Start(userDataFolder, extraArguments);
    if (FAILED(*error)) return nullptr;
  }
  Browsers()[unixFolder] = browser;
  return browser;
}

namespace {
std::wstring PortFileOf(std::wstring folder) {
  while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  return folder + L"\\DevToolsActivePort";
}
}  // namespace

bool TBrowserProcess::Join(const std::wstring& userDataFolder) {
  int port = 0;
  std::string path;
  if (!ParseActivePort(ReadWholeFile(PortFileOf(userDataFolder)), &port, &path)) return false;
  StartWinsock();
  auto connection = TCdpConnection::Open(port, path, FUserDataDir);
  if (!connection) return false;  // a file left by a browser that is gone
  const TJson version = connection->Call("Browser.getVersion", TJson::object(), std::string(), kJoinTimeoutMs);
  if (!Has(version, "result")) return false;
  FConnection = connection;
  FVersion = VersionIn(Text(Member(version, "result"), "product"));  // "HeadlessChrome/1.2.3.4"
  NoteClient(FUserDataDir, false);
  return true;
}

HRESULT TBrowserProcess::Start(const std::wstring& userDataFolder, const std::wstring& extraArguments) {
  const std::string binary = BinaryPath();
  const std::wstring binaryWindows = WindowsPath(binary);
  if (binaryWindows.empty() || GetFileAttributesW(binaryWindows.c_str()) == INVALID_FILE_ATTRIBUTES)
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

  std::wstring folder = userDataFolder;
  while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring portFile = PortFileOf(folder);
  DeleteFileW(portFile.c_str());  // a stale file of an earlier run would name a dead port

  std::vector<std::wstring> arguments = {L"--headless=new",
                                         L"--remote-debugging-port=0",
                                         L"--user-data-dir=" + FromUtf8(FUserDataDir),
                                         L"--no-first-run",
                                         L"--no-default-browser-check",
                                         L"--no-sandbox",
                                         L"--disable-gpu",
                                         L"--disable-background-networking",
                                         L"--disable-component-update",
                                         L"--disable-sync",
                                         L"--disable-extensions",
                                         L"--mute-audio",
                                         L"--password-store=basic",
                                         L"--use-mock-keychain",
                                         L"--hide-scrollbars",
                                         L"--log-level=3"};
  for (const std::wstring& extra : SplitArguments(extraArguments)) arguments.push_back(extra);
  arguments.push_back(L"about:blank");
  // The browser's own output goes to a file of its profile, not to the host's console or
  // pipes (a reader of those would otherwise wait for the browser too, and authors would read
  // the browser's lines as the host's).
  const std::wstring shell = WindowsPath(kShell);
  if (shell.empty() || GetFileAttributesW(shell.c_str()) == INVALID_FILE_ATTRIBUTES)
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  NoteClient(FUserDataDir, true);
  std::wstring commandLine = Quoted(shell) + L" -c " + Quoted(kBrowserScript) + L" sh " +
                             Quoted(FromUtf8(FUserDataDir + "/browser-output.log")) + L" " +
                             Quoted(FromUtf8(FUserDataDir + kClientsFolder)) + L" " + Quoted(FromUtf8(binary));
  for (const std::wstring& argument : arguments) commandLine += L" " + Quoted(argument);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // Wine starts the Unix programs but gives no handle that could wait for them or end them:
  // the protocol's Browser.close ends the browser.
  if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return HRESULT_FROM_WIN32(GetLastError());
  const TScopedHandle thread(info.hThread), process(info.hProcess);
  ++GRunning;
  FStarted = true;

  StartWinsock();  // while the browser starts
  int port = 0;
  std::string path;
  const DWORD start = GetTickCount();
  while (!ParseActivePort(ReadWholeFile(portFile), &port, &path)) {
    if (GetTickCount() - start > kStartTimeoutMs) return E_FAIL;  // the destructor ends what started
    Sleep(10);
  }
  FConnection = TCdpConnection::Open(port, path, FUserDataDir);
  if (!FConnection) return E_FAIL;
  const TJson version = FConnection->Call("Browser.getVersion", TJson::object());
  FVersion = VersionIn(Text(Member(version, "result"), "product"));  // "HeadlessChrome/1.2.3.4"
  return S_OK;
}

void TBrowserProcess::AddOwnTarget(const std::string& targetId) { FOwnTargets.insert(targetId); }

bool TBrowserProcess::OthersUseIt() {
  // Pages that a connection holds and that are not this process's: another process's webviews.
  const TJson targets = FConnection->Call("Target.getTargets", TJson::object(), std::string(), kEndTimeoutMs);
  const TJson& infos = Member(Member(targets, "result"), "targetInfos");
  if (!infos.is_array()) return false;
  for (const TJson& info : infos) {
    if (Text(info, "type") != "page" || FOwnTargets.count(Text(info, "targetId"))) continue;
    if (Has(info, "attached") && Member(info, "attached").is_boolean() && Member(info, "attached").get<bool>())
      return true;
  }
  return false;
}

TBrowserProcess::~TBrowserProcess() {
  auto& browsers = Browsers();
  auto it = browsers.find(FUserDataDir);
  if (it != browsers.end() && it->second.expired()) browsers.erase(it);
  if (FStarted) --GRunning;
  // At process exit the reader thread is gone and no answer can arrive: the watchdog ends the
  // browser once this process is gone, unless another client process still uses it.
  if (ProcessEnding() || !FConnection) return;
  ForgetClient(FUserDataDir);
  // A browser that died on its own: a later one may run in the same folder now, and its
  // processes are not this one's to wait for. Another process's webviews keep a shared browser;
  // the last user ends it.
  if (FConnection->Closed() || OthersUseIt()) {
    FConnection.reset();
    return;
  }
  FConnection->Call("Browser.close", TJson::object(), std::string(), kEndTimeoutMs);
  FConnection->WaitClosed(kEndTimeoutMs);
  // The browser's helpers leave shortly after it; nothing of this folder may outlive it.
  const std::string argument = "--user-data-dir=" + FUserDataDir;
  const DWORD start = GetTickCount();
  while (CountProcessesWithArgument(argument) > 0 && GetTickCount() - start < kEndTimeoutMs) Sleep(10);
  FConnection.reset();
}

}  // namespace chromium
