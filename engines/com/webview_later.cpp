// The later interfaces of the double's webview (ICoreWebView2_4 to _16) and CapturePreview:
// PrintToPdf, ShowPrintUI and CapturePreview as WebView2 documents them, over whatever engine
// stands behind (EngineBehaviour); every other later slot is recorded and answers E_NOTIMPL.
#include <string>

#include "com_strings.h"
#include "delivery_queue.h"
#include "output_control.h"
#include "print_settings.h"
#include "webview.h"

namespace engine {

using namespace engine_abi;

namespace {
// PrintToPdf takes an absolute path with the file name: a drive path or a network path.
bool IsAbsolutePath(const wchar_t* path) {
  // path is never null here, since PrintToPdf tests !path before calling this.
  const std::wstring p = path;
  // Drive form is a letter, a colon and a separator, as in C:\out.pdf or C:/out.pdf. C:out.pdf
  // fails because its third character is 'o'.
  const bool drive = p.size() >= 3 && p[1] == L':' && (p[2] == L'\\' || p[2] == L'/');
  // Network form needs only two leading backslashes, as in \\server\share\out.pdf;
  // //server/out.pdf does not count.
  const bool network = p.size() >= 3 && p[0] == L'\\' && p[1] == L'\\';
  const wchar_t last = p.empty() ? L'\0' : p.back();
  return (drive || network) && last != L'\\' && last != L'/';
}
}  // namespace

// The two groups are checked separately. An engine that offers WebView16 but not WebView7 gets _8
// to _16 here and no _4 to _7.
bool TWebView::AnswerLaterInterface(REFIID riid, void** object) {
  if (!object) return false;
  static const GUID* const kWithPrintToPdf[] = {&IID_ICoreWebView2_4, &IID_ICoreWebView2_5, &IID_ICoreWebView2_6,
                                                &IID_ICoreWebView2_7};
  static const GUID* const kWithPrintDialog[] = {&IID_ICoreWebView2_8,  &IID_ICoreWebView2_9,  &IID_ICoreWebView2_10,
                                                 &IID_ICoreWebView2_11, &IID_ICoreWebView2_12, &IID_ICoreWebView2_13,
                                                 &IID_ICoreWebView2_14, &IID_ICoreWebView2_15, &IID_ICoreWebView2_16};
  bool offered = false;
  if (Behaviour().Offers(TLaterInterface::WebView7))
    for (const GUID* iid : kWithPrintToPdf) offered = offered || IsEqualGUID(riid, *iid);
  if (Behaviour().Offers(TLaterInterface::WebView16))
    for (const GUID* iid : kWithPrintDialog) offered = offered || IsEqualGUID(riid, *iid);
  if (!offered) return false;
  *object = static_cast<ICoreWebView2_16*>(this);
  // The pointer handed out counts as a reference, which the caller's Release balances, as COM
  // requires.
  AddRef();
  return true;
}

HRESULT TWebView::CapturePreview(INT32 imageFormat, IStream* imageStream, IUnknown* handler) {
  // Enter receives the call with its arguments as text, such as 1 and stream, or 0 and (null). It
  // runs before any validation.
  if (HRESULT hr = Enter(L"CapturePreview",
                         JoinArgs({std::to_wstring(imageFormat), imageStream ? std::wstring(L"stream") : L"(null)"}));
      FAILED(hr))
    return hr;
  // Accepts formats 0 and 1 only. A null stream is refused, while a null handler is accepted.
  if ((imageFormat != 0 && imageFormat != 1) || !imageStream) return E_INVALIDARG;
  // The handler is asked for its interface, as the runtime would call it through that.
  TRef<ICoreWebView2CapturePreviewCompletedHandler> done;
  // With a null handler the capture still runs, but its result goes unreported.
  if (handler) {
    ICoreWebView2CapturePreviewCompletedHandler* typed = nullptr;
    if (FAILED(
            handler->QueryInterface(IID_ICoreWebView2CapturePreviewCompletedHandler, reinterpret_cast<void**>(&typed))))
      return E_NOINTERFACE;
    // Adopt takes over the reference that QueryInterface added; Share would leave one reference
    // too many.
    done = TRef<ICoreWebView2CapturePreviewCompletedHandler>::Adopt(typed);
  }
  // Nothing is shown before the first page started loading: the capture fails, as documented.
  if (!FPage->ContentLoading) {
    // Posted rather than invoked here, so the handler runs after CapturePreview has returned S_OK.
    // The caller learns of the failure only through the handler.
    Post([done] {
      if (done) done->Invoke(kEngineNothingToCapture);
    });
    return S_OK;
  }
  // Held by the callback, which may run after this call returns and after the caller has dropped
  // its own stream reference.
  auto stream = TRef<IStream>::Share(imageStream);
  return Behaviour().CapturePicture(*FPage, imageFormat, [done, stream](HRESULT hr, const std::string& bytes) {
    if (SUCCEEDED(hr)) {
      ULONG written = 0;
      hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
      // A short write counts as a failure: writing 100 bytes with only 60 written gives
      // STG_E_MEDIUMFULL.
      if (SUCCEEDED(hr) && written != bytes.size()) hr = STG_E_MEDIUMFULL;
    }
    // The handler gets the first failure of the capture or the write, or S_OK once every byte is
    // in the stream.
    if (done) done->Invoke(hr);
  });
}

HRESULT TWebView::PrintToPdf(LPCWSTR path, ICoreWebView2PrintSettings* printSettings,
                             ICoreWebView2PrintToPdfCompletedHandler* handler) {
  // Returns null both for null settings and for settings this code did not create; the check after
  // Enter tells the two cases apart.
  const TPrintSettings* settings = TPrintSettings::Of(printSettings);
  // The arguments are described before validation, so even a rejected call reaches Enter with its
  // path and settings as text.
  const std::wstring args = JoinArgs({ArgText(path), TPrintSettings::Describe(settings ? &settings->Data() : nullptr)});
  if (HRESULT hr = Enter(L"PrintToPdf", args); FAILED(hr)) return hr;
  if (printSettings && !settings) return E_INVALIDARG;  // not made by CreatePrintSettings
  // Refuses relative paths and paths that end in a separator, as IsAbsolutePath decides.
  if (!path || !IsAbsolutePath(path)) return E_INVALIDARG;
  // Share adds a reference because the caller keeps its own. A null handler is carried along and
  // skipped at completion.
  auto done = TRef<ICoreWebView2PrintToPdfCompletedHandler>::Share(handler);
  // Only one print operation at a time: a second one completes at once, unsuccessful.
  if (FPage->Printing) {
    // A second PrintToPdf while one runs is answered with S_OK and FALSE on a posted task, and the
    // first call's flag stays set.
    Post([done] {
      if (done) done->Invoke(S_OK, FALSE);
    });
    return S_OK;
  }
  // Set before calling the engine behaviour. It is cleared either in the completion or, when the
  // start fails, just below.
  FPage->Printing = true;
  // A copy of the shared page, so the completion can clear Printing even after this webview is
  // gone.
  auto page = FPage;
  const HRESULT hr = Behaviour().PrintToPdf(*FPage, path, settings ? settings->Data() : TPrintSettingsData(),
                                            [done, page](HRESULT result, BOOL isSuccessful) {
                                              page->Printing = false;
                                              if (done) done->Invoke(result, isSuccessful);
                                            });
  // A failed start clears the flag, so later prints are not refused as busy.
  if (FAILED(hr)) FPage->Printing = false;
  return hr;
}

HRESULT TWebView::ShowPrintUI(INT32 printDialogKind) {
  if (HRESULT hr = Enter(L"ShowPrintUI", std::to_wstring(printDialogKind)); FAILED(hr)) return hr;
  // Accepts only kinds 0 and 1; this check comes after Enter.
  if (printDialogKind != 0 && printDialogKind != 1) return E_INVALIDARG;
  return Behaviour().ShowPrintUI(*FPage, printDialogKind);
}

// These stubs name no parameters, so nothing is written to their out arguments. Callers get the
// HRESULT of Unsupported and must not read those arguments.
HRESULT TWebView::add_FrameCreated(IUnknown*, EventRegistrationToken*) { return Unsupported(L"add_FrameCreated"); }
HRESULT TWebView::remove_FrameCreated(EventRegistrationToken) { return Unsupported(L"remove_FrameCreated"); }
HRESULT TWebView::add_ClientCertificateRequested(IUnknown*, EventRegistrationToken*) {
  return Unsupported(L"add_ClientCertificateRequested");
}
HRESULT TWebView::remove_ClientCertificateRequested(EventRegistrationToken) {
  return Unsupported(L"remove_ClientCertificateRequested");
}
HRESULT TWebView::OpenTaskManagerWindow() { return Unsupported(L"OpenTaskManagerWindow"); }
HRESULT TWebView::add_IsMutedChanged(IUnknown*, EventRegistrationToken*) { return Unsupported(L"add_IsMutedChanged"); }
HRESULT TWebView::remove_IsMutedChanged(EventRegistrationToken) { return Unsupported(L"remove_IsMutedChanged"); }
HRESULT TWebView::get_IsMuted(BOOL*) { return Unsupported(L"get_IsMuted"); }
HRESULT TWebView::put_IsMuted(BOOL) { return Unsupported(L"put_IsMuted"); }
HRESULT TWebView::add_IsDocumentPlayingAudioChanged(IUnknown*, EventRegistrationToken*) {
  return Unsupported(L"add_IsDocumentPlayingAudioChanged");
}
HRESULT TWebView::remove_IsDocumentPlayingAudioChanged(EventRegistrationToken) {
  return Unsupported(L"remove_IsDocumentPlayingAudioChanged");
}
HRESULT TWebView::get_IsDocumentPlayingAudio(BOOL*) { return Unsupported(L"get_IsDocumentPlayingAudio"); }
HRESULT TWebView::add_IsDefaultDownloadDialogOpenChanged(IUnknown*, EventRegistrationToken*) {
  return Unsupported(L"add_IsDefaultDownloadDialogOpenChanged");
}
HRESULT TWebView::remove_IsDefaultDownloadDialogOpenChanged(EventRegistrationToken) {
  return Unsupported(L"remove_IsDefaultDownloadDialogOpenChanged");
}
HRESULT TWebView::get_IsDefaultDownloadDialogOpen(BOOL*) { return Unsupported(L"get_IsDefaultDownloadDialogOpen"); }
HRESULT TWebView::OpenDefaultDownloadDialog() { return Unsupported(L"OpenDefaultDownloadDialog"); }
HRESULT TWebView::CloseDefaultDownloadDialog() { return Unsupported(L"CloseDefaultDownloadDialog"); }
HRESULT TWebView::get_DefaultDownloadDialogCornerAlignment(INT32*) {
  return Unsupported(L"get_DefaultDownloadDialogCornerAlignment");
}
HRESULT TWebView::put_DefaultDownloadDialogCornerAlignment(INT32) {
  return Unsupported(L"put_DefaultDownloadDialogCornerAlignment");
}
HRESULT TWebView::get_DefaultDownloadDialogMargin(POINT*) { return Unsupported(L"get_DefaultDownloadDialogMargin"); }
HRESULT TWebView::put_DefaultDownloadDialogMargin(POINT) { return Unsupported(L"put_DefaultDownloadDialogMargin"); }
HRESULT TWebView::add_BasicAuthenticationRequested(IUnknown*, EventRegistrationToken*) {
  return Unsupported(L"add_BasicAuthenticationRequested");
}
HRESULT TWebView::remove_BasicAuthenticationRequested(EventRegistrationToken) {
  return Unsupported(L"remove_BasicAuthenticationRequested");
}
HRESULT TWebView::CallDevToolsProtocolMethodForSession(LPCWSTR, LPCWSTR, LPCWSTR, IUnknown*) {
  return Unsupported(L"CallDevToolsProtocolMethodForSession");
}
HRESULT TWebView::add_ContextMenuRequested(IUnknown*, EventRegistrationToken*) {
  return Unsupported(L"add_ContextMenuRequested");
}
HRESULT TWebView::remove_ContextMenuRequested(EventRegistrationToken) {
  return Unsupported(L"remove_ContextMenuRequested");
}
HRESULT TWebView::add_StatusBarTextChanged(IUnknown*, EventRegistrationToken*) {
  return Unsupported(L"add_StatusBarTextChanged");
}
HRESULT TWebView::remove_StatusBarTextChanged(EventRegistrationToken) {
  return Unsupported(L"remove_StatusBarTextChanged");
}
HRESULT TWebView::get_StatusBarText(LPWSTR*) { return Unsupported(L"get_StatusBarText"); }
HRESULT TWebView::get_Profile(IUnknown**) { return Unsupported(L"get_Profile"); }
HRESULT TWebView::add_ServerCertificateErrorDetected(IUnknown*, EventRegistrationToken*) {
  return Unsupported(L"add_ServerCertificateErrorDetected");
}
HRESULT TWebView::remove_ServerCertificateErrorDetected(EventRegistrationToken) {
  return Unsupported(L"remove_ServerCertificateErrorDetected");
}
HRESULT TWebView::ClearServerCertificateErrorActions(IUnknown*) {
  return Unsupported(L"ClearServerCertificateErrorActions");
}
HRESULT TWebView::add_FaviconChanged(IUnknown*, EventRegistrationToken*) { return Unsupported(L"add_FaviconChanged"); }
HRESULT TWebView::remove_FaviconChanged(EventRegistrationToken) { return Unsupported(L"remove_FaviconChanged"); }
HRESULT TWebView::get_FaviconUri(LPWSTR*) { return Unsupported(L"get_FaviconUri"); }
HRESULT TWebView::GetFavicon(INT32, IUnknown*) { return Unsupported(L"GetFavicon"); }
HRESULT TWebView::Print(ICoreWebView2PrintSettings*, ICoreWebView2PrintCompletedHandler*) {
  return Unsupported(L"Print");
}
HRESULT TWebView::PrintToPdfStream(ICoreWebView2PrintSettings*, IUnknown*) { return Unsupported(L"PrintToPdfStream"); }
}  // namespace engine
