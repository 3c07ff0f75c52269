#include "client.h"

#include "webview2/com_handler.h"

namespace conformance {
namespace {

using CreateEnvironment = HRESULT(STDAPICALLTYPE*)(PCWSTR, PCWSTR, ICoreWebView2EnvironmentOptions*,
                                                   ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);

CreateEnvironment LoaderEntry() {
  static const HMODULE module = LoadLibraryW((BinFolder() + L"chromium-engine\\WebView2Loader.dll").c_str());
  return module ? reinterpret_cast<CreateEnvironment>(
                      reinterpret_cast<void*>(GetProcAddress(module, "CreateCoreWebView2EnvironmentWithOptions")))
                : nullptr;
}

const wchar_t kWindowClass[] = L"ConformanceClientWindow";

HWND MakeWindow() {
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kWindowClass;
    return RegisterClassW(&wc);
  }();
  if (!atom) return nullptr;
  return CreateWindowExW(0, kWindowClass, L"client", WS_OVERLAPPEDWINDOW, 0, 0, 656, 439, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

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
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

std::string UnixPathOf(const std::wstring& windowsPath) {
  using UnixName = char*(__cdecl*)(const wchar_t*);
  static const auto unixName = reinterpret_cast<UnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  char* unix = unixName ? unixName(windowsPath.c_str()) : nullptr;
  if (!unix) return std::string();
  std::string out = unix;
  HeapFree(GetProcessHeap(), 0, unix);
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

int ChromiumProcesses(const std::wstring& userDataFolder) {
  std::wstring folder = userDataFolder;
  while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  const std::string argument = "--user-data-dir=" + UnixPathOf(folder);
  std::wstring proc;
  {
    using DosName = wchar_t*(__cdecl*)(const char*);
    static const auto dosName = reinterpret_cast<DosName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    wchar_t* dos = dosName ? dosName("/proc") : nullptr;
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
    if (pid.empty() || pid.find_first_not_of(L"0123456789") != std::wstring::npos) continue;
    HANDLE file = CreateFileW((proc + L"\\" + pid + L"\\cmdline").c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) continue;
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
  const DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (done()) return true;
    if (GetTickCount() - start > ms) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

HRESULT Client::Start(const std::wstring& userDataFolder) {
  const CreateEnvironment create = LoaderEntry();
  if (!create) return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
  window_ = MakeWindow();
  if (!window_) return HRESULT_FROM_WIN32(GetLastError());
  HRESULT result = E_PENDING;
  auto environmentDone =
      TEnvironmentCompletedHandler::Make(L"environment", [&](HRESULT hr, ICoreWebView2Environment* env) {
        result = hr;
        environment_ = env;
      });
  HRESULT hr = create(nullptr, userDataFolder.c_str(), nullptr, environmentDone.Get());
  if (FAILED(hr)) return hr;
  if (!PumpUntil([&] { return result != E_PENDING; }, 60000)) return E_PENDING;
  if (FAILED(result)) return result;
  if (!environment_) return E_POINTER;
  result = E_PENDING;
  auto controllerDone =
      TControllerCompletedHandler::Make(L"controller", [&](HRESULT code, ICoreWebView2Controller* controller) {
        result = code;
        controller_ = controller;
      });
  hr = environment_->CreateCoreWebView2Controller(window_, controllerDone.Get());
  if (FAILED(hr)) return hr;
  if (!PumpUntil([&] { return result != E_PENDING; }, 60000)) return E_PENDING;
  if (FAILED(result)) return result;
  if (!controller_) return E_POINTER;
  hr = controller_->get_CoreWebView2(webview_.ReleaseAndGetAddressOf());
  if (FAILED(hr) || !webview_) return FAILED(hr) ? hr : E_POINTER;
  controller_->put_Bounds(RECT{0, 0, 640, 400});
  EventRegistrationToken token{};
  webview_->add_NavigationCompleted(
      TNavigationCompletedHandler::Make(L"completed",
                                        [this](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* args) {
                                          BOOL success = FALSE;
                                          args->get_IsSuccess(&success);
                                          lastSuccess_ = success != FALSE;
                                          ++completed_;
                                        })
          .Get(),
      &token);
  webview_->add_WebMessageReceived(
      TWebMessageReceivedHandler::Make(L"message",
                                       [this](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
                                         Received r;
                                         LPWSTR text = nullptr;
                                         args->get_Source(&text);
                                         r.source = Taken(text);
                                         text = nullptr;
                                         args->get_WebMessageAsJson(&text);
                                         r.json = Taken(text);
                                         text = nullptr;
                                         r.stringResult = args->TryGetWebMessageAsString(&text);
                                         r.asString = Taken(text);
                                         messages_.push_back(r);
                                       })
          .Get(),
      &token);
  return S_OK;
}

ComPtr<ICoreWebView2Settings> Client::Settings() const {
  ComPtr<ICoreWebView2Settings> settings;
  if (webview_) webview_->get_Settings(settings.GetAddressOf());
  return settings;
}

bool Client::NavigateAndWait(const std::wstring& uri) {
  const int before = completed_;
  if (!webview_ || FAILED(webview_->Navigate(uri.c_str()))) return false;
  return PumpUntil([&] { return completed_ > before; });
}

bool Client::NavigateToStringAndWait(const std::wstring& html) {
  const int before = completed_;
  if (!webview_ || FAILED(webview_->NavigateToString(html.c_str()))) return false;
  return PumpUntil([&] { return completed_ > before; });
}

std::wstring Client::Eval(const std::wstring& script) {
  std::wstring result = L"(no result)";
  bool done = false;
  if (!webview_) return result;
  auto handler = TExecuteScriptCompletedHandler::Make(L"script", [&](HRESULT hr, LPCWSTR json) {
    if (SUCCEEDED(hr) && json) result = json;
    done = true;
  });
  if (FAILED(webview_->ExecuteScript(script.c_str(), handler.Get()))) return result;
  PumpUntil([&] { return done; });
  return result;
}

std::wstring Client::Await(const std::wstring& expression) {
  Eval(L"window.__settled = false; Promise.resolve().then(function () { return (" + expression +
       L"); }).then(function (v) { window.__value = v; window.__settled = true; },"
       L" function (e) { window.__value = 'rejected: ' + e; window.__settled = true; }); 0");
  if (!EvalUntil(L"window.__settled", L"true")) return L"(no result)";
  return Eval(L"window.__value");
}

bool Client::EvalUntil(const std::wstring& script, const std::wstring& json) {
  return PumpUntil([&] { return Eval(script) == json; });
}

void Client::Release() {
  if (controller_) controller_->Close();
  webview_.Reset();
  controller_.Reset();
  environment_.Reset();
  // Let the engine finish what the release started (the browser's end) in this thread's loop.
  PumpUntil([] { return false; }, 50);
  if (window_) DestroyWindow(window_);
  window_ = nullptr;
}

}  // namespace conformance
