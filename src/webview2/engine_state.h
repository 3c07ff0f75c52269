#pragma once
// The engine's piece of the process state (support/process_piece.h): the Loader library and
// the installed Runtime's engine library once found, whether the Module has pinned itself, and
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
  typedef HRESULT(STDAPICALLTYPE* TCreateEnvironmentProc)(PCWSTR, PCWSTR, ICoreWebView2EnvironmentOptions*,
                                                          ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);
  typedef HRESULT(STDAPICALLTYPE* TBrowserVersionProc)(PCWSTR, LPWSTR*);

  HMODULE Module = nullptr;  // non-null exactly when both entries are resolved
  TCreateEnvironmentProc CreateEnvironment = nullptr;
  TBrowserVersionProc BrowserVersion = nullptr;
  std::wstring LoadedPath;
};

// The installed Runtime's engine library: goes from "not found" to "loaded" once
// (installed_runtime.cpp).
struct TRuntimeLibrary {
  // The engine library's creation entry, __stdcall on x86. The first parameter is a C++ bool in
  // the engine, passed in a full 4-byte stack slot: 20 argument bytes in all.
  typedef HRESULT(STDAPICALLTYPE* TCreateInternalProc)(
      BOOL checkRunningInstance, int runtimeType, LPCWSTR userDataFolder, IUnknown* environmentOptions,
      ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);

  HMODULE Module = nullptr;
  TCreateInternalProc Create = nullptr;
  std::wstring Version;
};

struct TEngineState {
  TLoaderLibrary Loader;
  TRuntimeLibrary Runtime;
  bool PinAttempted = false;  // the Module pins itself once per loaded instance
  TBrowserWindowClass WindowClass;
};

TEngineState& EngineState();
void StartEngineState();
void EndEngineState();
