/*
 * Drives one WebView2 environment, controller and webview from the calling thread, and turns each
 * asynchronous completion into a blocking call. Start loads the loader DLL once, creates the
 * environment and then the controller in a window that is never shown, and waits for each one
 * through PumpUntil, which dispatches the thread's messages until a flag set by the completion
 * handler holds. The navigation and script helpers need a successful Start; without a webview they
 * report failure at once. The NavigationCompleted and WebMessageReceived handlers update
 * FCompleted, FLastSuccess and FMessages, which the waits and the tests read. The free helpers use
 * Wine's kernel32 exports to map paths and scan /proc for browser processes.
 */
#include "client.h"

#include "webview2/com_handler.h"

namespace conformance {
namespace {

using TCreateEnvironment = HRESULT(STDAPICALLTYPE*)(PCWSTR, PCWSTR, ICoreWebView2EnvironmentOptions*,
                                                    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);

TCreateEnvironment LoaderEntry() {
  // The static loads the DLL once per process and never frees it; when the load fails, every call
  // returns null and Start reports ERROR_MOD_NOT_FOUND.
  static const HMODULE kModule = LoadLibraryW((BinFolder() + L"chromium-engine\\WebView2Loader.dll").c_str());
  return kModule ? reinterpret_cast<TCreateEnvironment>(
                       reinterpret_cast<void*>(GetProcAddress(kModule, "CreateCoreWebView2EnvironmentWithOptions")))
                 : nullptr;
}

const wchar_t kWindowClass[] = L"ConformanceClientWindow";

HWND MakeWindow() {
  // The class is registered only once, and the static also keeps a failed registration, so a
  // failure is not retried and every later MakeWindow returns null.
  static const ATOM kAtom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kWindowClass;
    return RegisterClassW(&wc);
  }();
  if (!kAtom) return nullptr;
  // The window has no WS_VISIBLE style, so it is never shown; it only parents the controller.
  return CreateWindowExW(0, kWindowClass, L"client", WS_OVERLAPPEDWINDOW, 0, 0, 656, 439, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

// Takes ownership of a CoTaskMem string from a WebView2 getter and frees it; a null string gives
// an empty result.
std::wstring Taken(LPWSTR text) {
  std::wstring out = text ? text : L"";
  if (text) CoTaskMemFree(text);
  return out;
}

}  // namespace

std::wstring BinFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  // Keeps everything up to and including the last backslash, so C:\x\bin\test.exe gives C:\x\bin\;
  // with no backslash, npos + 1 wraps to 0 and the result is empty.
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

std::string UnixPathOf(const std::wstring& windowsPath) {
  using TUnixName = char*(__cdecl*)(const wchar_t*);
  static const auto kUnixName = reinterpret_cast<TUnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  // The export exists only under Wine, so elsewhere the result is empty; Wine allocates the
  // returned string on the process heap, which is why HeapFree releases it.
  char* unix = kUnixName ? kUnixName(windowsPath.c_str()) : nullptr;
  if (!unix) return std::string();
  std::string out = unix;
  HeapFree(GetProcessHeap(), 0, unix);
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  // Trailing slashes are trimmed but a lone "/" is kept, so "/tmp/x/" gives "/tmp/x".
  return out;
}

int ChromiumProcesses(const std::wstring& userDataFolder) {
  // Trailing backslashes are dropped so that "C:\d\" and "C:\d" produce the same argument.
  std::wstring folder = userDataFolder;
  while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  const std::string argument = "--user-data-dir=" + UnixPathOf(folder);
  std::wstring proc;
  {
    using TDosName = wchar_t*(__cdecl*)(const char*);
    static const auto kDosName = reinterpret_cast<TDosName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    wchar_t* dos = kDosName ? kDosName("/proc") : nullptr;
    // Returns -1 when not under Wine or when /proc cannot be listed, which keeps an error apart
    // from a count of zero.
    if (!dos) return -1;
    proc = dos;
    HeapFree(GetProcessHeap(), 0, dos);
  }
  int count = 0;
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW((proc + L"\\*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return -1;
  do {
    const std::wstring pid = entry.cFileName;
    // Only entries whose names are all digits are process ids.
    if (pid.empty() || pid.find_first_not_of(L"0123456789") != std::wstring::npos) continue;
    HANDLE file = CreateFileW((proc + L"\\" + pid + L"\\cmdline").c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) continue;
    // The leading NUL, together with the one appended after reading, brackets every argument of
    // the NUL-separated cmdline; a search for "\0--user-data-dir=/a\0" therefore matches that
    // whole argument and not "/a/b".
    std::string cmdline(1, '\0');
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(file, buf, sizeof buf, &got, nullptr) && got > 0) cmdline.append(buf, got);
    CloseHandle(file);
    cmdline += '\0';
    if (cmdline.find('\0' + argument + '\0') != std::string::npos) ++count;
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  return count;
}

bool PumpUntil(const std::function<bool()>& done, DWORD ms) {
  // The unsigned subtraction stays correct when GetTickCount wraps.
  const DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // done is checked after the queue is drained, so a completion dispatched in this pass ends the
    // wait even when the time is nearly up; with ms 0 there is still exactly one pass.
    if (done()) return true;
    if (GetTickCount() - start > ms) return false;
    // Sleeps at most 10 ms, or less when input arrives, so that done is rechecked even when it is
    // changed by something other than a message.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

HRESULT TClient::Start(const std::wstring& userDataFolder) {
  const TCreateEnvironment create = LoaderEntry();
  if (!create) return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
  FWindow = MakeWindow();
  if (!FWindow) return HRESULT_FROM_WIN32(GetLastError());
  // E_PENDING marks that no completion has come yet; the handlers capture result by reference, and
  // the wait below keeps them running inside this frame.
  HRESULT result = E_PENDING;
  auto environmentDone =
      TEnvironmentCompletedHandler::Make(L"environment", [&](HRESULT hr, ICoreWebView2Environment* env) {
        result = hr;
        FEnvironment = env;
      });
  HRESULT hr = create(nullptr, userDataFolder.c_str(), nullptr, environmentDone.Get());
  if (FAILED(hr)) return hr;
  if (!PumpUntil([&] { return result != E_PENDING; }, 60000)) return E_PENDING;
  if (FAILED(result)) return result;
  if (!FEnvironment) return E_POINTER;
  // Reset, because the environment completion left result at a success code, which would end the
  // controller wait at once.
  result = E_PENDING;
  auto controllerDone =
      TControllerCompletedHandler::Make(L"controller", [&](HRESULT code, ICoreWebView2Controller* controller) {
        result = code;
        FController = controller;
      });
  hr = FEnvironment->CreateCoreWebView2Controller(FWindow, controllerDone.Get());
  if (FAILED(hr)) return hr;
  if (!PumpUntil([&] { return result != E_PENDING; }, 60000)) return E_PENDING;
  if (FAILED(result)) return result;
  if (!FController) return E_POINTER;
  hr = FController->get_CoreWebView2(FWebview.ReleaseAndGetAddressOf());
  if (FAILED(hr) || !FWebview) return FAILED(hr) ? hr : E_POINTER;
  FController->put_Bounds(RECT{0, 0, 640, 400});
  // Both registrations write into this one token, which is then thrown away; the handlers stay
  // attached until the webview is released.
  EventRegistrationToken token{};
  FWebview->add_NavigationCompleted(
      TNavigationCompletedHandler::Make(L"completed",
                                        [this](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* args) {
                                          BOOL success = FALSE;
                                          args->get_IsSuccess(&success);
                                          FLastSuccess = success != FALSE;
                                          ++FCompleted;
                                        })
          .Get(),
      &token);
  FWebview->add_WebMessageReceived(
      TWebMessageReceivedHandler::Make(L"message",
                                       [this](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
                                         TReceived r;
                                         LPWSTR text = nullptr;
                                         args->get_Source(&text);
                                         r.Source = Taken(text);
                                         // text is cleared before each getter so that a getter
                                         // that leaves it unset gives an empty string rather than
                                         // freeing a string twice.
                                         text = nullptr;
                                         args->get_WebMessageAsJson(&text);
                                         r.TJson = Taken(text);
                                         text = nullptr;
                                         r.StringResult = args->TryGetWebMessageAsString(&text);
                                         r.AsString = Taken(text);
                                         FMessages.push_back(r);
                                       })
          .Get(),
      &token);
  return S_OK;
}

ComPtr<ICoreWebView2Settings> TClient::Settings() const {
  ComPtr<ICoreWebView2Settings> settings;
  // Without a webview the returned pointer is empty.
  if (FWebview) FWebview->get_Settings(settings.GetAddressOf());
  return settings;
}

bool TClient::NavigateAndWait(const std::wstring& uri) {
  // Waiting for the count to rise past its value from before the call, instead of waiting for an
  // exact value, lets extra completions end the wait too; the default 20 s limit applies.
  const int before = FCompleted;
  if (!FWebview || FAILED(FWebview->Navigate(uri.c_str()))) return false;
  return PumpUntil([&] { return FCompleted > before; });
}

bool TClient::NavigateToStringAndWait(const std::wstring& html) {
  const int before = FCompleted;
  if (!FWebview || FAILED(FWebview->NavigateToString(html.c_str()))) return false;
  return PumpUntil([&] { return FCompleted > before; });
}

std::wstring TClient::Eval(const std::wstring& script) {
  // ExecuteScript yields JSON, so Eval("1+1") gives "2" and Eval("'a'") gives "\"a\""; this
  // placeholder is returned on a failed call, an error result or a timeout.
  std::wstring result = L"(no result)";
  bool done = false;
  if (!FWebview) return result;
  auto handler = TExecuteScriptCompletedHandler::Make(L"script", [&](HRESULT hr, LPCWSTR json) {
    if (SUCCEEDED(hr) && json) result = json;
    done = true;
  });
  if (FAILED(FWebview->ExecuteScript(script.c_str(), handler.Get()))) return result;
  PumpUntil([&] { return done; });
  return result;
}

std::wstring TClient::Await(const std::wstring& expression) {
  // __settled is set false first so that an earlier result cannot end the wait; the trailing "; 0"
  // makes ExecuteScript return a plain number rather than the promise. Awaiting
  // "Promise.resolve(5)" stores 5, and Eval then returns "5".
  Eval(L"window.__settled = false; Promise.resolve().then(function () { return (" + expression +
       L"); }).then(function (v) { window.__value = v; window.__settled = true; },"
       L" function (e) { window.__value = 'rejected: ' + e; window.__settled = true; }); 0");
  if (!EvalUntil(L"window.__settled", L"true")) return L"(no result)";
  return Eval(L"window.__value");
}

bool TClient::EvalUntil(const std::wstring& script, const std::wstring& json) {
  // Every check runs a full Eval with its own nested wait, and the comparison is with the JSON
  // text, for example L"true".
  return PumpUntil([&] { return Eval(script) == json; });
}

void TClient::Release() {
  // Close comes first, while the interfaces and the parent window still exist; the window is
  // destroyed only at the end.
  if (FController) FController->Close();
  FWebview.Reset();
  FController.Reset();
  FEnvironment.Reset();
  // Let the engine finish what the release started (the browser's end) in this thread's loop.
  PumpUntil([] { return false; }, 50);
  if (FWindow) DestroyWindow(FWindow);
  // Clearing the handle, together with the emptied pointers, makes a second call (the destructor
  // after an explicit Release) do nothing but pump.
  FWindow = nullptr;
}

}  // namespace conformance
