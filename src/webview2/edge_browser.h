#pragma once
// TEdgeBrowser: the WebView2 browser control. A child window that creates one WebView2
// environment, controller and WebView on request, holds them together with the WebView's
// settings, and tells the engine's completions and events to the IBrowserEvents it was built
// with.
//
// Lifetimes: every handler object given to the engine reaches the browser only through a
// shared TBrowserLink that the destructor clears first, so a completion or event that
// arrives after (or during) destruction reaches nothing. A call to the events may end in code
// that destroys this browser; after it returns, the browser is touched only when the link shows
// it still exists.
#include <windows.h>
#include <eventtoken.h>
#include <wrl/client.h>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "webview2/browser_events.h"
#include "webview2/event_token.h"
#include "webview2/pdf_settings.h"
#include "webview2/parent_window_watch.h"
#include "webview2/string_lines.h"
#include "webview2/webview2.h"
#include "webview2/webview2_later.h"

// Where the creation of the WebView stands. Created: the WebView and its settings are held and
// the document script's registration is not answered yet; Ready: it is (documents started from
// then on run the script). Failed is final for that attempt; a later CreateWebView starts anew.
enum class TBrowserControlState { None, Creating, Created, Ready, Failed };

class TEdgeBrowser;

// Shared between a browser and the handler objects it hands to the engine; both are null once
// the browser's destruction has begun.
struct TBrowserLink {
  TEdgeBrowser* Browser = nullptr;
  IBrowserEvents* Events = nullptr;
};

class TEdgeBrowser {
 public:
  // events must outlive the browser (a host passes itself).
  explicit TEdgeBrowser(IBrowserEvents& events);
  virtual ~TEdgeBrowser();
  TEdgeBrowser(const TEdgeBrowser&) = delete;
  TEdgeBrowser& operator=(const TEdgeBrowser&) = delete;

  // ---- window --------------------------------------------------------------------------------
  // Creates the control's window as a visible child of parent (or moves it there); raises a
  // TTamrelError when Windows refuses to create it.
  void SetParentWindow(HWND parent);
  // Null before SetParentWindow and after the window was destroyed with its parent.
  HWND Handle() const { return FHandle; }
  bool Visible() const;
  // Shows or hides the window and sets the controller's IsVisible to match (hidden while a
  // window above it is hidden or minimised).
  void SetVisible(bool visible);
  // Gives the keyboard focus to the WebView (MoveFocus): NEXT or PREVIOUS while Tab or
  // Shift+Tab is held, as when the host's Tab order brings the focus, PROGRAMMATIC otherwise.
  // Called when the Rectangle's window or the control's own window receives the focus.
  void TakeFocus();

  // ---- creation --------------------------------------------------------------------------------
  std::wstring BrowserExecutableFolder;  // empty: the installed runtime
  std::wstring UserDataFolder;           // environment variables are expanded when creation starts
  TStringLines InitScript;               // registered as one document-creation script once created

  // Starts the asynchronous creation (only on Windows 7 or later, when no WebView exists and
  // none is being created). Every outcome arrives in HandleCreateWebViewCompleted.
  void CreateWebView();
  // Lets go of the WebView and its objects (after its browser process ended) and starts the
  // creation anew, as CreateWebView does; the window, InitScript and the folders stay.
  void RecreateWebView();
  TBrowserControlState BrowserControlState() const { return FBrowserControlState; }
  // True exactly when environment, controller, WebView and settings are all held (they are held
  // together from the state Created on).
  bool WebViewCreated() const {
    return FBrowserControlState == TBrowserControlState::Created || FBrowserControlState == TBrowserControlState::Ready;
  }
  // True once the engine has answered the registration of InitScript (whatever its result),
  // or when there was nothing to register: documents started from then on run the script.
  bool InitScriptSettled() const { return FBrowserControlState == TBrowserControlState::Ready; }

  ICoreWebView2Environment* Environment() const { return FEnvironment.Get(); }
  ICoreWebView2Controller* Controller() const { return FController.Get(); }
  ICoreWebView2* WebView() const { return FWebView.Get(); }
  ICoreWebView2Settings* Settings() const { return FSettings.Get(); }

  // ---- operations (fail with HRESULT_FROM_WIN32(ERROR_INVALID_STATE) before the WebView exists)
  HRESULT Navigate(const std::wstring& uri);
  HRESULT NavigateToString(const std::wstring& html);
  // ICoreWebView2_3's mapping of https://<hostName>/ to a folder; E_NOINTERFACE on a runtime
  // without that interface.
  HRESULT SetVirtualHostNameToFolderMapping(const std::wstring& hostName, const std::wstring& folder,
                                            COREWEBVIEW2_HOST_RESOURCE_ACCESS_KIND accessKind);
  // The completion arrives in HandleExecuteScriptCompleted with this call's own context, so
  // that scripts in flight together each get theirs back, in whatever order they complete. One
  // that arrives after the browser was destroyed is logged as dropped, with its context when it
  // has one.
  HRESULT ExecuteScript(const std::wstring& script, const std::wstring& context = std::wstring());

  // ---- permission requests (edge_browser_permissions.cpp) --------------------------------------
  // Subscribes PermissionRequested of the WebView (once; the events reach
  // HandlePermissionRequested) until the WebView is let go of; S_OK when subscribed already.
  HRESULT SubscribePermissionRequests();
  // ---- downloads (edge_browser_downloads.cpp) ----------------------------------------------------
  // Subscribes ICoreWebView2_4's DownloadStarting (once, until the WebView is let go of);
  // E_NOINTERFACE on a runtime without it.
  HRESULT SubscribeDownloads();
  // Tells operation's StateChanged to HandleDownloadStateChanged until StopWatchingDownload.
  HRESULT WatchDownload(ICoreWebView2DownloadOperation* operation);
  void StopWatchingDownload(ICoreWebView2DownloadOperation* operation);

  // ---- printing and pictures (edge_browser_output.cpp) ------------------------------------------
  // Each completion is handed to done exactly once, whatever became of the browser meanwhile:
  // done must hold what it needs (never the browser itself). A refused call brings none.
  // ICoreWebView2_7's PrintToPdf to the absolute path; settings (null: the engine's defaults)
  // are made through ICoreWebView2Environment6. E_NOINTERFACE when the runtime lacks the one
  // or the other; a refused setter ends it with its HRESULT and names itself in operation.
  HRESULT PrintToPdf(const std::wstring& path, const TPdfSettings* settings, TPdfDone done, const wchar_t*& operation);
  // CapturePreview into stream, which the engine writes before the completion.
  HRESULT CapturePreview(COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT format, IStream* stream, TCaptureDone done);
  // ICoreWebView2_16's ShowPrintUI; E_NOINTERFACE on a runtime without it.
  HRESULT ShowPrintUI(COREWEBVIEW2_PRINT_DIALOG_KIND kind);

 protected:
  // The link the engine's handler objects hold: a derived control that calls out of the plug-in
  // keeps a copy and touches itself afterwards only while the link still names it.
  std::shared_ptr<TBrowserLink> Link() const { return FLink; }
  // A derived control answers its own window messages here; true when handled (result set).
  virtual bool HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OwnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam);

  void EnvironmentCompleted(HRESULT result, ICoreWebView2Environment* environment);
  void ControllerCompleted(HRESULT result, ICoreWebView2Controller* controller);
  // Calls HandleCreateWebViewCompleted; false when the browser was destroyed meanwhile.
  bool NotifyCreateWebViewCompleted(HRESULT result);
  void SubscribeEvents();
  void UnsubscribeEvents();
  // False when the engine will answer later; otherwise result is the final outcome.
  bool RegisterInitScript(HRESULT& result);
  void InitScriptCompleted(HRESULT result, LPCWSTR id);
  void UpdateBounds();
  void MatchControllerVisibility();
  // What the watch of the windows above this one hears (parent_window_watch.h).
  void WatchParents();
  void ParentWindowMessage(HWND window, bool parent, UINT message, LPARAM lParam);
  // True while a window above this one is hidden or minimised.
  bool ParentsHidden() const;
  bool ParentsMinimised() const;
  void ReleaseWebView();

  IBrowserEvents& FEvents;
  std::shared_ptr<TBrowserLink> FLink;
  HWND FHandle = nullptr;
  TBrowserControlState FBrowserControlState = TBrowserControlState::None;
  Microsoft::WRL::ComPtr<ICoreWebView2Environment> FEnvironment;
  Microsoft::WRL::ComPtr<ICoreWebView2Controller> FController;
  Microsoft::WRL::ComPtr<ICoreWebView2> FWebView;
  Microsoft::WRL::ComPtr<ICoreWebView2Settings> FSettings;
  std::vector<TEventToken<ICoreWebView2>> FSubscriptions;  // removed in subscription order
  std::vector<TEventToken<ICoreWebView2Controller>> FControllerSubscriptions;
  TEventToken<ICoreWebView2> FPermissionSubscription;  // only while asked for
  TEventToken<ICoreWebView2_4> FDownloadSubscription;  // only while asked for
  // The downloads being watched, by operation (each token holds its operation).
  std::map<ICoreWebView2DownloadOperation*, TEventToken<ICoreWebView2DownloadOperation>> FDownloadWatches;
  TParentWindowWatch FParentWatch;
  bool FParentsHidden = false;     // as the last message from a window above this one left it
  bool FParentsMinimised = false;  // the same for a minimised window above this one
  // The id of the registered document script, for its removal.
  std::wstring FInitScriptId;
};
