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
  const std::wstring p = path;
  const bool drive = p.size() >= 3 && p[1] == L':' && (p[2] == L'\\' || p[2] == L'/');
  const bool network = p.size() >= 3 && p[0] == L'\\' && p[1] == L'\\';
  const wchar_t last = p.empty() ? L'\0' : p.back();
  return (drive || network) && last != L'\\' && last != L'/';
}
}  // namespace

bool WebView::AnswerLaterInterface(REFIID riid, void** object) {
  if (!object) return false;
  static const GUID* const kWithPrintToPdf[] = {&IID_ICoreWebView2_4, &IID_ICoreWebView2_5, &IID_ICoreWebView2_6,
                                                &IID_ICoreWebView2_7};
  static const GUID* const kWithPrintDialog[] = {&IID_ICoreWebView2_8,  &IID_ICoreWebView2_9,  &IID_ICoreWebView2_10,
                                                 &IID_ICoreWebView2_11, &IID_ICoreWebView2_12, &IID_ICoreWebView2_13,
                                                 &IID_ICoreWebView2_14, &IID_ICoreWebView2_15, &IID_ICoreWebView2_16};
  bool offered = false;
  if (Behaviour().Offers(LaterInterface::WebView7))
    for (const GUID* iid : kWithPrintToPdf) offered = offered || IsEqualGUID(riid, *iid);
  if (Behaviour().Offers(LaterInterface::WebView16))
    for (const GUID* iid : kWithPrintDialog) offered = offered || IsEqualGUID(riid, *iid);
  if (!offered) return false;
  *object = static_cast<ICoreWebView2_16*>(this);
  AddRef();
  return true;
}

HRESULT WebView::CapturePreview(INT32 imageFormat, IStream* imageStream, IUnknown* handler) {
  if (HRESULT hr = Enter(L"CapturePreview",
                         JoinArgs({std::to_wstring(imageFormat), imageStream ? std::wstring(L"stream") : L"(null)"}));
      FAILED(hr))
    return hr;
  if ((imageFormat != 0 && imageFormat != 1) || !imageStream) return E_INVALIDARG;
  // The handler is asked for its interface, as the runtime would call it through that.
  Ref<ICoreWebView2CapturePreviewCompletedHandler> done;
  if (handler) {
    ICoreWebView2CapturePreviewCompletedHandler* typed = nullptr;
    if (FAILED(
            handler->QueryInterface(IID_ICoreWebView2CapturePreviewCompletedHandler, reinterpret_cast<void**>(&typed))))
      return E_NOINTERFACE;
    done = Ref<ICoreWebView2CapturePreviewCompletedHandler>::Adopt(typed);
  }
  // Nothing is shown before the first page started loading: the capture fails, as documented.
  if (!page_->contentLoading) {
    Post([done] {
      if (done) done->Invoke(kEngineNothingToCapture);
    });
    return S_OK;
  }
  auto stream = Ref<IStream>::Share(imageStream);
  return Behaviour().CapturePicture(*page_, imageFormat, [done, stream](HRESULT hr, const std::string& bytes) {
    if (SUCCEEDED(hr)) {
      ULONG written = 0;
      hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
      if (SUCCEEDED(hr) && written != bytes.size()) hr = STG_E_MEDIUMFULL;
    }
    if (done) done->Invoke(hr);
  });
}

HRESULT WebView::PrintToPdf(LPCWSTR path, ICoreWebView2PrintSettings* printSettings,
                            ICoreWebView2PrintToPdfCompletedHandler* handler) {
  const PrintSettings* settings = PrintSettings::Of(printSettings);
  const std::wstring args = JoinArgs({ArgText(path), PrintSettings::Describe(settings ? &settings->Data() : nullptr)});
  if (HRESULT hr = Enter(L"PrintToPdf", args); FAILED(hr)) return hr;
  if (printSettings && !settings) return E_INVALIDARG;  // not made by CreatePrintSettings
  if (!path || !IsAbsolutePath(path)) return E_INVALIDARG;
  auto done = Ref<ICoreWebView2PrintToPdfCompletedHandler>::Share(handler);
  // Only one print operation at a time: a second one completes at once, unsuccessful.
  if (page_->printing) {
    Post([done] {
      if (done) done->Invoke(S_OK, FALSE);
    });
    return S_OK;
  }
  page_->printing = true;
  auto page = page_;
  const HRESULT hr = Behaviour().PrintToPdf(*page_, path, settings ? settings->Data() : PrintSettingsData(),
                                            [done, page](HRESULT result, BOOL isSuccessful) {
                                              page->printing = false;
                                              if (done) done->Invoke(result, isSuccessful);
                                            });
  if (FAILED(hr)) page_->printing = false;
  return hr;
}

HRESULT WebView::ShowPrintUI(INT32 printDialogKind) {
  if (HRESULT hr = Enter(L"ShowPrintUI", std::to_wstring(printDialogKind)); FAILED(hr)) return hr;
  if (printDialogKind != 0 && printDialogKind != 1) return E_INVALIDARG;
  return Behaviour().ShowPrintUI(*page_, printDialogKind);
}

HRESULT WebView::add_FrameCreated(IUnknown*, EventRegistrationToken*) { return Unsupported(L"add_FrameCreated"); }
HRESULT WebView::remove_FrameCreated(EventRegistrationToken) { return Unsupported(L"remove_FrameCreated"); }
HRESULT WebView::add_ClientCertificateRequested(IUnknown*, EventRegistrationToken*) {
  return Unsupported(L"add_ClientCertificateRequested");
}
HRESULT WebView::remove_ClientCertificateRequested(EventRegistrationToken) {
  return Unsupported(L"remove_ClientCertificateRequested");
}
HRESULT WebView::OpenTaskManagerWindow() { return Unsupported(L"OpenTaskManagerWindow"); }
HRESULT WebView::add_IsMutedChanged(IUnknown*, EventRegistrationToken*) { return Unsupported(L"add_IsMutedChanged"); }
HRESULT WebView::remove_IsMutedChanged(EventRegistrationToken) { return Unsupported(L"remove_IsMutedChanged"); }
HRESULT WebView::get_IsMuted(BOOL*) { return Unsupported(L"get_IsMuted"); }
HRESULT WebView::put_IsMuted(BOOL) { return Unsupported(L"put_IsMuted"); }
HRESULT WebView::add_IsDocumentPlayingAudioChanged(IUnknown*, EventRegistrationToken*) {
  return Unsupported(L"add_IsDocumentPlayingAudioChanged");
}
HRESULT WebView::remove_IsDocumentPlayingAudioChanged(EventRegistrationToken) {
  return Unsupported(L"remove_IsDocumentPlayingAudioChanged");
}
HRESULT WebView::get_IsDocumentPlayingAudio(BOOL*) { return Unsupported(L"get_IsDocumentPlayingAudio"); }
HRESULT WebView::add_IsDefaultDownloadDialogOpenChanged(IUnknown*, EventRegistrationToken*) {
  return Unsupported(L"add_IsDefaultDownloadDialogOpenChanged");
}
HRESULT WebView::remove_IsDefaultDownloadDialogOpenChanged(EventRegistrationToken) {
  return Unsupported(L"remove_IsDefaultDownloadDialogOpenChanged");
}
HRESULT WebView::get_IsDefaultDownloadDialogOpen(BOOL*) { return Unsupported(L"get_IsDefaultDownloadDialogOpen"); }
HRESULT WebView::OpenDefaultDownloadDialog() { return Unsupported(L"OpenDefaultDownloadDialog"); }
HRESULT WebView::CloseDefaultDownloadDialog() { return Unsupported(L"CloseDefaultDownloadDialog"); }
HRESULT WebView::get_DefaultDownloadDialogCornerAlignment(INT32*) {
  return Unsupported(L"get_DefaultDownloadDialogCornerAlignment");
}
HRESULT WebView::put_DefaultDownloadDialogCornerAlignment(INT32) {
  return Unsupported(L"put_DefaultDownloadDialogCornerAlignment");
}
HRESULT WebView::get_DefaultDownloadDialogMargin(POINT*) { return Unsupported(L"get_DefaultDownloadDialogMargin"); }
HRESULT WebView::put_DefaultDownloadDialogMargin(POINT) { return Unsupported(L"put_DefaultDownloadDialogMargin"); }
HRESULT WebView::add_BasicAuthenticationRequested(IUnknown*, EventRegistrationToken*) {
  return Unsupported(L"add_BasicAuthenticationRequested");
}
HRESULT WebView::remove_BasicAuthenticationRequested(EventRegistrationToken) {
  return Unsupported(L"remove_BasicAuthenticationRequested");
}
HRESULT WebView::CallDevToolsProtocolMethodForSession(LPCWSTR, LPCWSTR, LPCWSTR, IUnknown*) {
  return Unsupported(L"CallDevToolsProtocolMethodForSession");
}
HRESULT WebView::add_ContextMenuRequested(IUnknown*, EventRegistrationToken*) {
  return Unsupported(L"add_ContextMenuRequested");
}
HRESULT WebView::remove_ContextMenuRequested(EventRegistrationToken) {
  return Unsupported(L"remove_ContextMenuRequested");
}
HRESULT WebView::add_StatusBarTextChanged(IUnknown*, EventRegistrationToken*) {
  return Unsupported(L"add_StatusBarTextChanged");
}
HRESULT WebView::remove_StatusBarTextChanged(EventRegistrationToken) {
  return Unsupported(L"remove_StatusBarTextChanged");
}
HRESULT WebView::get_StatusBarText(LPWSTR*) { return Unsupported(L"get_StatusBarText"); }
HRESULT WebView::get_Profile(IUnknown**) { return Unsupported(L"get_Profile"); }
HRESULT WebView::add_ServerCertificateErrorDetected(IUnknown*, EventRegistrationToken*) {
  return Unsupported(L"add_ServerCertificateErrorDetected");
}
HRESULT WebView::remove_ServerCertificateErrorDetected(EventRegistrationToken) {
  return Unsupported(L"remove_ServerCertificateErrorDetected");
}
HRESULT WebView::ClearServerCertificateErrorActions(IUnknown*) {
  return Unsupported(L"ClearServerCertificateErrorActions");
}
HRESULT WebView::add_FaviconChanged(IUnknown*, EventRegistrationToken*) { return Unsupported(L"add_FaviconChanged"); }
HRESULT WebView::remove_FaviconChanged(EventRegistrationToken) { return Unsupported(L"remove_FaviconChanged"); }
HRESULT WebView::get_FaviconUri(LPWSTR*) { return Unsupported(L"get_FaviconUri"); }
HRESULT WebView::GetFavicon(INT32, IUnknown*) { return Unsupported(L"GetFavicon"); }
HRESULT WebView::Print(ICoreWebView2PrintSettings*, ICoreWebView2PrintCompletedHandler*) {
  return Unsupported(L"Print");
}
HRESULT WebView::PrintToPdfStream(ICoreWebView2PrintSettings*, IUnknown*) { return Unsupported(L"PrintToPdfStream"); }
}  // namespace engine
