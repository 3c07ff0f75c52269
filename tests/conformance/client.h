#pragma once
// A WebView2 client of the Chromium engine, as any program that embeds WebView2 writes one:
// it loads bin\chromium-engine\WebView2Loader.dll, creates an environment on a user-data
// folder and a controller in a window of its own, and drives the webview through the WebView2
// interfaces (the plug-in's own declarations of them; the plug-in itself is not involved).
#include <windows.h>
#include <wrl/client.h>

#include <functional>
#include <string>
#include <vector>

#include "webview2/webview2.h"

namespace conformance {

using Microsoft::WRL::ComPtr;

// bin\ beside the test program, with a trailing backslash.
std::wstring BinFolder();
// The Unix path of a Windows path, through Wine.
std::string UnixPathOf(const std::wstring& windowsPath);
// Processes whose command line carries --user-data-dir=<Unix path of the folder>.
int ChromiumProcesses(const std::wstring& userDataFolder);
// Runs the calling thread's message loop until `done` holds or `ms` have passed; true when it holds.
bool PumpUntil(const std::function<bool()>& done, DWORD ms = 20000);

// One WebMessageReceived as the client saw it.
struct TReceived {
  std::wstring Source, TJson;
  HRESULT StringResult = E_FAIL;  // of TryGetWebMessageAsString
  std::wstring AsString;
};

class TClient {
 public:
  TClient() = default;
  ~TClient() { Release(); }
  TClient(const TClient&) = delete;
  TClient& operator=(const TClient&) = delete;

  // Environment on `userDataFolder`, a controller in a new 640 x 400 window, its webview and
  // the handlers of NavigationCompleted and WebMessageReceived; the failing HRESULT otherwise.
  HRESULT Start(const std::wstring& userDataFolder);
  ICoreWebView2* WebView() const { return FWebview.Get(); }
  ICoreWebView2Environment* Environment() const { return FEnvironment.Get(); }
  ICoreWebView2Controller* Controller() const { return FController.Get(); }
  HWND Window() const { return FWindow; }  // the controller's parent
  ComPtr<ICoreWebView2Settings> Settings() const;

  // Navigate / NavigateToString and wait for NavigationCompleted; false when none came.
  bool NavigateAndWait(const std::wstring& uri);
  bool NavigateToStringAndWait(const std::wstring& html);
  // ExecuteScript and wait for its JSON result ("(no result)" when none came).
  std::wstring Eval(const std::wstring& script);
  // Runs `expression` (a promise or a value) and waits for the JSON of what it settles to; a
  // rejection gives the JSON string "rejected: <reason>", no settling "(no result)".
  std::wstring Await(const std::wstring& expression);
  // Evaluates `script` until it gives `json` (a page's asynchronous work); false when it never does.
  bool EvalUntil(const std::wstring& script, const std::wstring& json);

  const std::vector<TReceived>& Messages() const { return FMessages; }
  int Completed() const { return FCompleted; }
  bool LastSucceeded() const { return FLastSuccess; }

  // Closes the controller and releases every interface and the window.
  void Release();

 private:
  ComPtr<ICoreWebView2Environment> FEnvironment;
  ComPtr<ICoreWebView2Controller> FController;
  ComPtr<ICoreWebView2> FWebview;
  HWND FWindow = nullptr;
  std::vector<TReceived> FMessages;
  int FCompleted = 0;
  bool FLastSuccess = false;
};

}  // namespace conformance
