// ICoreWebView2_3's virtual host mapping on the Chromium engine: the page's requests to a
// mapped host are paused (Fetch domain) and fulfilled from the folder, so that the page has
// a real https origin where ES modules and fetch() work.
#include <cwctype>

#include "base64.h"
#include "chromium_core.h"
#include "served_answer.h"
#include "served_files.h"
#include "text_utf8.h"

namespace chromium {

namespace {

constexpr int32_t kAccessDeny = 0, kAccessAllow = 1, kAccessDenyCors = 2;

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

struct TUrlParts {
  std::string Scheme, Host, Path;  // path from the first "/" after the host, query included
};

bool SplitUrl(const std::string& url, TUrlParts& parts) {
  const size_t colon = url.find("://");
  if (colon == std::string::npos) return false;
  parts.Scheme = LowerAscii(url.substr(0, colon));
  if (parts.Scheme != "http" && parts.Scheme != "https") return false;
  const size_t hostStart = colon + 3;
  const size_t pathStart = url.find_first_of("/?#", hostStart);
  std::string authority =
      url.substr(hostStart, pathStart == std::string::npos ? std::string::npos : pathStart - hostStart);
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) authority.erase(0, at + 1);
  const size_t port = authority.find(':');
  parts.Host = LowerAscii(authority.substr(0, port));
  parts.Path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
  if (parts.Path[0] != '/') parts.Path = "/" + parts.Path;
  return true;
}

// The host of an origin or a URL given in a request header ("" when there is none).
std::string HostOf(const std::string& url) {
  TUrlParts parts;
  return SplitUrl(url, parts) ? parts.Host : std::string();
}

std::string Header(const TJson& request, const char* name) {
  const TJson& headers = Member(request, "headers");
  if (!headers.is_object()) return std::string();
  const std::string wanted = LowerAscii(name);
  for (auto it = headers.begin(); it != headers.end(); ++it)
    if (LowerAscii(it.key()) == wanted && it.value().is_string()) return it.value().get<std::string>();
  return std::string();
}

TJson TextHeaders(const std::string& mimeType, int32_t accessKind) {
  TJson headers = TJson::array({TJson{{"name", "Content-Type"}, {"value", mimeType}}});
  headers.push_back(TJson{{"name", "Cache-Control"}, {"value", "no-cache"}});
  // ALLOW lets every origin read the files, requests that CORS checks included, as a server
  // answering "Access-Control-Allow-Origin: *" does; DENY_CORS lets other origins load them
  // only where no CORS check applies (a classic script, a picture), and DENY not at all.
  if (accessKind == kAccessAllow) headers.push_back(TJson{{"name", "Access-Control-Allow-Origin"}, {"value", "*"}});
  return headers;
}

// The host of the page that asks for a file: from the request's Origin, else the origin of the
// frame whose document sent it, else its Referer, else, for the top-level frame, its page. ""
// for an opaque origin ("null": file pages, sandboxed and data: frames), for documents without
// a host (file:, about:blank) and for a frame not known yet: those are never the mapped host's
// own pages. A request without Origin and Referer (referrerpolicy="no-referrer") is so judged
// by the document that made it, never by the top-level page around it.
std::string AskingHost(const TJson& request, const std::string* frameHost, bool topFrame,
                       const std::wstring& pageSource) {
  const std::string origin = Header(request, "Origin");
  if (!origin.empty()) return origin == "null" ? std::string() : HostOf(origin);
  if (frameHost) return *frameHost;
  const std::string referer = Header(request, "Referer");
  if (!referer.empty()) return HostOf(referer);
  return topFrame ? HostOf(ToUtf8(pageSource)) : std::string();
}

}  // namespace

const std::string* TChromiumCore::FrameHost(const TState& s, const std::string& frameId) const {
  auto it = s->FrameOrigins.find(frameId);
  return it == s->FrameOrigins.end() ? nullptr : &it->second;
}

std::string TChromiumCore::ParentFrame(const TState& s, const std::string& frameId) const {
  auto it = s->FrameParents.find(frameId);
  return it == s->FrameParents.end() ? std::string() : it->second;
}

void TChromiumCore::NoteFrameOrigin(const TState& s, const TJson& frame) {
  const std::string id = Text(frame, "id");
  if (id.empty()) return;
  const std::string origin = Text(frame, "securityOrigin");
  // An opaque origin ("null", "://") has no host.
  s->FrameOrigins[id] = HostOf(origin);
  const std::string parent = Text(frame, "parentId");
  if (!parent.empty()) s->FrameParents[id] = parent;
}

void TChromiumCore::UpdateFetchPatterns(const TState& s) {
  TJson patterns = TJson::array();
  if (s->FetchEnabled)
    patterns.push_back(TJson{{"urlPattern", std::string(kStringDocumentOrigin) + "*"}, {"requestStage", "Request"}});
  if (s->FilesIntercepted) patterns.push_back(TJson{{"urlPattern", "file://*"}, {"requestStage", "Request"}});
  for (const auto& mapping : s->VirtualHosts) {
    for (const char* scheme : {"https://", "http://"})
      patterns.push_back(TJson{{"urlPattern", scheme + mapping.first + "/*"}, {"requestStage", "Request"}});
  }
  if (patterns.empty())
    s->Send("Fetch.disable", TJson::object());
  else
    s->Send("Fetch.enable", TJson{{"patterns", patterns}});
}

HRESULT TChromiumCore::SetVirtualHostMapping(engine::Page& page, const std::wstring& host, const std::wstring& folder,
                                             int32_t accessKind) {
  try {
    TState s = StateOf(page);
    if (!s) return engine::kClosedError;
    const std::string name = LowerAscii(ToUtf8(host));
    if (name.empty() || name.find_first_of("/\\:*?") != std::string::npos || folder.empty()) return E_INVALIDARG;
    if (accessKind != kAccessDeny && accessKind != kAccessAllow && accessKind != kAccessDenyCors) return E_INVALIDARG;
    s->VirtualHosts[name] = folder;
    s->VirtualHostAccess[name] = accessKind;
    UpdateFetchPatterns(s);
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT TChromiumCore::ClearVirtualHostMapping(engine::Page& page, const std::wstring& host) {
  try {
    TState s = StateOf(page);
    if (!s) return engine::kClosedError;
    const std::string name = LowerAscii(ToUtf8(host));
    if (s->VirtualHosts.erase(name) == 0) return E_INVALIDARG;
    s->VirtualHostAccess.erase(name);
    UpdateFetchPatterns(s);
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

bool TChromiumCore::ServeVirtualHost(const TState& s, const std::string& requestId, const TJson& request,
                                     const std::string& resourceType, const std::string& frameId) {
  TUrlParts parts;
  if (!SplitUrl(Text(request, "url"), parts)) return false;
  auto it = s->VirtualHosts.find(parts.Host);
  if (it == s->VirtualHosts.end()) return false;

  TServedFile file;
  // DENY: only the host's own pages may load its files; any page may navigate to them.
  const int32_t access = s->VirtualHostAccess[parts.Host];
  // Any page may navigate the webview to the files; a frame's document is asked for by the
  // document around it, as any other subresource (WebView2 denies "src of img, script or iframe").
  const bool document = resourceType == "Document";
  const bool topDocument = document && (frameId.empty() || frameId == s->TargetId);
  const std::string asker = document ? ParentFrame(s, frameId) : frameId;
  const std::string asking = AskingHost(request, FrameHost(s, asker), asker == s->TargetId, s->Page->Source);
  const bool foreign = !topDocument && asking != parts.Host;
  if (foreign && access == kAccessDeny)
    file.Status = 403;
  else
    file = ServeFromFolder(it->second, parts.Path);
  // The frame's next document is of this host: known before the protocol reports its commit,
  // which may come after the document's first requests.
  if (document && !frameId.empty()) s->FrameOrigins[frameId] = parts.Host;

  const TServedAnswer answer = AnswerRequest(Text(request, "method"), Header(request, "Range"), std::move(file));
  TJson headers = TextHeaders(answer.ContentType, access);
  for (const auto& header : answer.Headers) headers.push_back(TJson{{"name", header.first}, {"value", header.second}});
  TJson reply{{"requestId", requestId}, {"responseCode", answer.Status}, {"responseHeaders", headers}};
  reply["body"] = Base64Encode(answer.Body);
  s->Send("Fetch.fulfillRequest", reply);
  return true;
}

}  // namespace chromium
