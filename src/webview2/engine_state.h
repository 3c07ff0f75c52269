#pragma once
// The engine's piece of the process state (support/process_piece.h): the loader library and
// the installed runtime's engine library once found, whether the module has pinned itself, and
// the browsers' window class. StartEngineState at load; EndEngineState at unload removes the
// window class. The two libraries stay loaded even then: WebView2 objects made through them may
// outlive any point where freeing them would be safe.
#include <windows.h>
#include <unknwn.h>
#include <string>
#include "webview2/browser_window_class.h"

struct ICoreWebView2EnvironmentOptions;
struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler;

// WebView2Loader.dll: goes from "not loaded" to "loaded" once (webview2_loader.cpp).
struct TLoaderLibrary {
  typedef HRESULT(STDAPICALLTYPE* CreateEnvironmentProc)(PCWSTR, PCWSTR, ICoreWebView2EnvironmentOptions*,
                                                         ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);
  typedef HRESULT(STDAPICALLTYPE* BrowserVersionProc)(PCWSTR, LPWSTR*);

  HMODULE module = nullptr;  // non-null exactly when both entries are resolved
  CreateEnvironmentProc createEnvironment = nullptr;
  BrowserVersionProc browserVersion = nullptr;
  std::wstring loadedPath;
};

// The installed runtime's engine library: goes from "not found" to "loaded" once
// (installed_runtime.cpp).
struct TRuntimeLibrary {
  // The engine library's creation entry, __stdcall on x86. The first parameter is a C++ bool in
  // the engine, passed in a full 4-byte stack slot: 20 argument bytes in all.
  typedef HRESULT(STDAPICALLTYPE* CreateInternalProc)(
      BOOL checkRunningInstance, int runtimeType, LPCWSTR userDataFolder, IUnknown* environmentOptions,
      ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);

  HMODULE module = nullptr;
  CreateInternalProc create = nullptr;
  std::wstring version;
};

struct TEngineState {
  TLoaderLibrary loader;
  TRuntimeLibrary runtime;
  bool pinAttempted = false;  // the module pins itself once per loaded instance
  TBrowserWindowClass windowClass;
};

TEngineState& EngineState();
void StartEngineState();
void EndEngineState();
