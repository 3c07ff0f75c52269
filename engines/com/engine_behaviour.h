#pragma once
// The seam between the COM objects and the engine behind them. The COM classes (controller,
// webview, settings, event arguments) translate the ABI into calls on this interface; each
// engine DLL links exactly one implementation and defines Behaviour() to return it: the
// scripted core of the double (engine_core.h) or a core driving a real browser.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct Page;

// Completion of one ExecuteScript; json may be null.
using TScriptCompletion = std::function<void(HRESULT hr, const wchar_t* json)>;
// Completion of one AddScriptToExecuteOnDocumentCreated; id is the script's id.
using TDocumentScriptCompletion = std::function<void(HRESULT hr, const wchar_t* id)>;
// Completion of one PrintToPdf: isSuccessful as the runtime reports it.
using TPdfCompletion = std::function<void(HRESULT hr, BOOL isSuccessful)>;
// Completion of one CapturePreview: the picture's bytes (empty on failure).
using TPictureCompletion = std::function<void(HRESULT hr, const std::string& bytes)>;

// What the plug-in set on an ICoreWebView2PrintSettings; the defaults are the runtime's
// (portrait, scale 1, US Letter 8.5 x 11 inches, margins 1 cm = 0.4 inch, nothing else).
struct TPrintSettingsData {
  int32_t Orientation = 0;
  double Scale = 1.0;
  double PageWidth = 8.5, PageHeight = 11.0;  // inches
  double MarginTop = 0.4, MarginBottom = 0.4, MarginLeft = 0.4, MarginRight = 0.4;
  BOOL Backgrounds = FALSE;
  BOOL SelectionOnly = FALSE;
  BOOL HeaderAndFooter = FALSE;
  std::wstring HeaderTitle, FooterUri;
};

// Later interfaces an engine may lack, as an older runtime does.
enum class TLaterInterface { WebView7, WebView16, Environment6, Settings3, Settings4 };

class EngineBehaviour {
 public:
  // Records one call of the plug-in (an engine may keep no records).
  virtual void Record(const std::wstring& name, const std::wstring& args, int32_t webview) = 0;
  // Failure set for a creation step (S_OK when none).
  virtual HRESULT Failure(int32_t step) const = 0;

  // Close(): handlers and document scripts are dropped; later calls fail.
  virtual void ClosePage(Page& page) = 0;
  virtual HRESULT Navigate(Page& page, const std::wstring& uri) = 0;
  virtual HRESULT NavigateToString(Page& page, const std::wstring& html) = 0;
  virtual void Reload(Page& page) = 0;
  virtual void GoBack(Page& page) = 0;
  virtual void GoForward(Page& page) = 0;
  virtual void Stop(Page& page) = 0;
  virtual void PostMessageToPage(Page& page, const std::wstring& text) = 0;
  // PostWebMessageAsString (isJson false) and PostWebMessageAsJson (true); a failure refuses
  // the call. An engine that does not say otherwise hands strings to PostMessageToPage and
  // accepts JSON without delivering it.
  virtual HRESULT PostWebMessage(Page& page, const std::wstring& text, bool isJson) {
    if (!isJson) PostMessageToPage(page, text);
    return S_OK;
  }
  virtual void SetBounds(Page& page, const RECT& bounds) = 0;
  virtual void SetVisible(Page& page, BOOL visible) = 0;
  virtual HRESULT SetZoom(Page& page, double factor) = 0;
  virtual void SetParentWindow(Page& page, HWND parent) = 0;
  virtual HRESULT EnableWebMessages(Page& page, BOOL enabled) = 0;
  // MoveFocus(reason): the keyboard focus goes into the page.
  virtual void MoveFocus(Page& page, int32_t reason) = 0;
  // A switch of the page's settings changed (page.switches holds the new value); an engine
  // that shows the switch's effect applies it here.
  virtual HRESULT SwitchChanged(Page& page, int32_t pageSwitch) = 0;

  // Registers a document-created script; `done` (if set) is called later through the message
  // loop with the script's id.
  virtual void AddDocumentScript(Page& page, const std::wstring& script, TDocumentScriptCompletion done) = 0;
  virtual void RemoveDocumentScript(Page& page, const std::wstring& id) = 0;
  // Runs a script in the page; `done` is called later through the message loop.
  virtual void StartScript(Page& page, const std::wstring& script, TScriptCompletion done) = 0;

  // ICoreWebView2_3: whether the webview answers QueryInterface for it (and ICoreWebView2_2),
  // and its virtual host mapping: https://<host>/ serves the files of folder.
  virtual bool OffersVirtualHostMapping() const = 0;
  virtual HRESULT SetVirtualHostMapping(Page& page, const std::wstring& host, const std::wstring& folder,
                                        int32_t accessKind) = 0;
  virtual HRESULT ClearVirtualHostMapping(Page& page, const std::wstring& host) = 0;

  // Printing and pictures (ICoreWebView2_7, ICoreWebView2_16, CapturePreview). The webview
  // object checks the arguments, keeps one print at a time and writes a picture into the
  // caller's stream; the engine makes the file or the picture and calls `done` later through
  // the message loop. A failure returned here refuses the call (no completion).
  virtual bool Offers(TLaterInterface which) const = 0;
  virtual HRESULT PrintToPdf(Page& page, const std::wstring& path, const TPrintSettingsData& settings,
                             TPdfCompletion done) = 0;
  virtual HRESULT CapturePicture(Page& page, int32_t format, TPictureCompletion done) = 0;
  // A headless engine shows no dialog: it records the request.
  virtual HRESULT ShowPrintUI(Page& page, int32_t kind) = 0;

 protected:
  ~EngineBehaviour() = default;
};

// The engine this DLL stands for.
EngineBehaviour& Behaviour();

}  // namespace engine
