// Actions 26 to 28: a PDF file of the page, a picture of what the browser shows, and the print
// dialog. The first two are asynchronous: the action returns once the engine accepted the
// request, and the result variable receives "True" or the failure in words when the engine is
// done. A failure known at once fails the action ("[LastError]") and is written to the variable
// too, so that a script waiting for it ends.
#include <string>
#include "actions/action_handlers.h"
#include "actions/action_words.h"
#include "actions/browser_lookup.h"
#include "actions/pdf_options.h"
#include "browser/tamrel_edge_browser.h"
#include "host/host_callbacks.h"
#include "support/file_system.h"
#include "support/text.h"

namespace {
// The failure, also in the variable when one is named.
TActionResult FailedWith(const std::wstring& variable, std::wstring message) {
  if (!variable.empty()) SetHostVariable(variable, message);
  return Failed(std::move(message));
}

// The full path of an output file whose folder exists; empty with the reason in error.
std::wstring OutputPath(const std::wstring& file, const wchar_t* what, std::wstring& error) {
  const std::wstring trimmed = Trim(file);
  const std::wstring full = trimmed.empty() ? std::wstring() : FullPath(trimmed);
  const size_t slash = full.find_last_of(L"\\/");
  if (full.empty() || slash == std::wstring::npos || slash + 1 == full.size()) {
    error = std::wstring(what) + L" needs a file name: \"" + trimmed + L"\".";
    return std::wstring();
  }
  const std::wstring folder = full.substr(0, slash + 1);
  if (!DirectoryExistsAt(folder)) {
    error = L"The folder of " + full + L" does not exist.";
    return std::wstring();
  }
  return full;
}

// The extension after the last dot of the file name, dot included; empty when there is none.
std::wstring Extension(const std::wstring& path) {
  const size_t dot = path.find_last_of(L'.');
  const size_t slash = path.find_last_of(L"\\/");
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return std::wstring();
  return path.substr(dot);
}
}  // namespace

TActionResult PrintPageToPDF(const std::wstring& name, const std::wstring& file, const std::wstring& options,
                             const std::wstring& variable) {
  return WithBrowserHost(name, [&](TTamrelEdgeBrowser& host) {
    const std::wstring target = Trim(variable);
    TPdfSettings settings;
    std::wstring error;
    if (!ParsePdfOptions(options, settings, error)) return FailedWith(target, error);
    const std::wstring path = OutputPath(file, L"A PDF", error);
    if (path.empty()) return FailedWith(target, error);
    if (!host.IsReady()) return FailedWith(target, L"WebView2 is still initializing; print after it is ready.");
    // Without options the engine prints with its defaults and needs no print settings.
    const bool custom = !Trim(options).empty();
    error = host.SavePdf(path, custom ? &settings : nullptr, target);
    return error.empty() ? Done() : FailedWith(target, error);
  });
}

TActionResult CapturePage(const std::wstring& name, const std::wstring& file, const std::wstring& variable) {
  return WithBrowserHost(name, [&](TTamrelEdgeBrowser& host) {
    const std::wstring target = Trim(variable);
    std::wstring error;
    const std::wstring path = OutputPath(file, L"A picture", error);
    if (path.empty()) return FailedWith(target, error);
    const std::wstring extension = Extension(path);
    const bool jpeg = SameTextAscii(extension, L".jpg") || SameTextAscii(extension, L".jpeg");
    if (!jpeg && !SameTextAscii(extension, L".png"))
      return FailedWith(target, L"A picture is written as PNG or JPEG: name the file .png, .jpg or .jpeg, not \"" +
                                    extension + L"\".");
    if (!host.IsReady()) return FailedWith(target, L"WebView2 is still initializing; capture after it is ready.");
    error = host.SavePicture(path, jpeg, target);
    return error.empty() ? Done() : FailedWith(target, error);
  });
}

TActionResult PrintPage(const std::wstring& name, const std::wstring& dialog) {
  return WithBrowserHost(name, [&](TTamrelEdgeBrowser& host) {
    const std::wstring word = Trim(dialog);
    COREWEBVIEW2_PRINT_DIALOG_KIND kind = COREWEBVIEW2_PRINT_DIALOG_KIND_BROWSER;
    if (SameTextAscii(word, kPrintDialogSystem))
      kind = COREWEBVIEW2_PRINT_DIALOG_KIND_SYSTEM;
    else if (!word.empty() && !SameTextAscii(word, kPrintDialogBrowser))
      return Failed(L"Unknown print dialog \"" + word + L"\": use browser or system.");
    if (!host.IsReady()) return Failed(L"WebView2 is still initializing; print after it is ready.");
    const std::wstring error = host.ShowPrintDialog(kind);
    return error.empty() ? Done() : Failed(error);
  });
}
