// File pages as on Windows: the page navigates to file:///C:/dir/page.html itself, so that its
// location, its relative references and its messages' source are the Windows file URL. The
// browser on Linux has no such file: every file: request of the page is paused (Fetch, pattern
// file://*) and continued at the file's Unix URL (Fetch.continueRequest with a url, "not
// observable by page"), so Chromium reads the file, its type and its errors as always.
#include "chromium_core.h"
#include "url_mapping.h"

namespace chromium {

void TChromiumCore::NavigateToFile(const TState& s, const std::string& windowsUrl) {
  if (!s->FilesIntercepted) {
    s->FilesIntercepted = true;
    UpdateFetchPatterns(s);  // sent before the navigation, on the same session
  }
  SendNavigation(s, "Page.navigate", TJson{{"url", windowsUrl}});
}

bool TChromiumCore::ContinueFileRequest(const TState& s, const std::string& requestId, const std::string& url) {
  if (url.compare(0, 5, "file:") != 0) return false;
  const std::string unixUrl = ToBrowserUrl(url);
  TJson params{{"requestId", requestId}};
  if (unixUrl != url) params["url"] = unixUrl;
  s->Send("Fetch.continueRequest", params);
  return true;
}

}  // namespace chromium
