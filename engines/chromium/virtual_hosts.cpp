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

struct UrlParts {
  std::string scheme, host, path;  // path from the first "/" after the host, query included
};

bool SplitUrl(const std::string& url, UrlParts& parts) {
  const size_t colon = url.find("://");
  if (colon == std::string::npos) return false;
  parts.scheme = LowerAscii(url.substr(0, colon));
  if (parts.scheme != "http" && parts.scheme != "https") return false;
  const size_t hostStart = colon + 3;
  const size_t pathStart = url.find_first_of("/?#", hostStart);
  std::string authority =
      url.substr(hostStart, pathStart == std::string::npos ? std::string::npos : pathStart - hostStart);
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) authority.erase(0, at + 1);
  const size_t port = authority.find(':');
  parts.host = LowerAscii(authority.substr(0, port));
  parts.path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
  if (parts.path[0] != '/') parts.path = "/" + parts.path;
  return true;
}

// The host of an origin or a URL given in a request header ("" when there is none).
std::string HostOf(const std::string& url) {
  UrlParts parts;
  return SplitUrl(url, parts) ? parts.host : std::string();
}

std::string Header(const Json& request, const char* name) {
  const Json& headers = Member(request, "headers");
  if (!headers.is_object()) return std::string();
  const std::string wanted = LowerAscii(name);
  for (auto it = headers.begin(); it != headers.end(); ++it)
    if (LowerAscii(it.key()) == wanted && it.value().is_string()) return it.value().get<std::string>();
  return std::string();
}

Json TextHeaders(const std::string& mimeType, int32_t accessKind) {
  Json headers = Json::array({Json{{"name", "Content-Type"}, {"value", mimeType}}});
  headers.push_back(Json{{"name", "Cache-Control"}, {"value", "no-cache"}});
  // ALLOW lets every origin read the files, requests that CORS checks included, as a server
  // answering "Access-Control-Allow-Origin: *" does; DENY_CORS lets other origins load them
  // only where no CORS check applies (a classic script, a picture), and DENY not at all.
  if (accessKind == kAccessAllow) headers.push_back(Json{{"name", "Access-Control-Allow-Origin"}, {"value", "*"}});
  return headers;
}

// The host of the page that asks for a file: from the request's Origin, else the origin of the
// frame whose document sent it, else its Referer, else, for the top-level frame, its page. ""
// for an opaque origin ("null": file pages, sandboxed and data: frames), for documents without
// a host (file:, about:blank) and for a frame not known yet: those are never the mapped host's
// own pages. A request without Origin and Referer (referrerpolicy="no-referrer") is so judged
// by the document that made it, never by the top-level page around it.
std::string AskingHost(const Json& request, const std::string* frameHost, bool topFrame,
                       const std::wstring& pageSource) {
  const std::string origin = Header(request, "Origin");
  if (!origin.empty()) return origin == "null" ? std::string() : HostOf(origin);
  if (frameHost) return *frameHost;
  const std::string referer = Header(request, "Referer");
  if (!referer.empty()) return HostOf(referer);
  return topFrame ? HostOf(ToUtf8(pageSource)) : std::string();
}

}  // namespace

const std::string* ChromiumCore::FrameHost(const State& s, const std::string& frameId) const {
  auto it = s->frameOrigins.find(frameId);
  return it == s->frameOrigins.end() ? nullptr : &it->second;
}

std::string ChromiumCore::ParentFrame(const State& s, const std::string& frameId) const {
  auto it = s->frameParents.find(frameId);
  return it == s->frameParents.end() ? std::string() : it->second;
}

void ChromiumCore::NoteFrameOrigin(const State& s, const Json& frame) {
  const std::string id = Text(frame, "id");
  if (id.empty()) return;
  const std::string origin = Text(frame, "securityOrigin");
  // An opaque origin ("null", "://") has no host.
  s->frameOrigins[id] = HostOf(origin);
  const std::string parent = Text(frame, "parentId");
  if (!parent.empty()) s->frameParents[id] = parent;
}

void ChromiumCore::UpdateFetchPatterns(const State& s) {
  Json patterns = Json::array();
  if (s->fetchEnabled)
    patterns.push_back(Json{{"urlPattern", std::string(kStringDocumentOrigin) + "*"}, {"requestStage", "Request"}});
  if (s->FilesIntercepted) patterns.push_back(Json{{"urlPattern", "file://*"}, {"requestStage", "Request"}});
  for (const auto& mapping : s->virtualHosts) {
    for (const char* scheme : {"https://", "http://"})
      patterns.push_back(Json{{"urlPattern", scheme + mapping.first + "/*"}, {"requestStage", "Request"}});
  }
  if (patterns.empty())
    s->Send("Fetch.disable", Json::object());
  else
    s->Send("Fetch.enable", Json{{"patterns", patterns}});
}

HRESULT ChromiumCore::SetVirtualHostMapping(engine::Page& page, const std::wstring& host, const std::wstring& folder,
                                            int32_t accessKind) {
  try {
    State s = StateOf(page);
    if (!s) return engine::kClosedError;
    const std::string name = LowerAscii(ToUtf8(host));
    if (name.empty() || name.find_first_of("/\\:*?") != std::string::npos || folder.empty()) return E_INVALIDARG;
    if (accessKind != kAccessDeny && accessKind != kAccessAllow && accessKind != kAccessDenyCors) return E_INVALIDARG;
    s->virtualHosts[name] = folder;
    s->virtualHostAccess[name] = accessKind;
    UpdateFetchPatterns(s);
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT ChromiumCore::ClearVirtualHostMapping(engine::Page& page, const std::wstring& host) {
  try {
    State s = StateOf(page);
    if (!s) return engine::kClosedError;
    const std::string name = LowerAscii(ToUtf8(host));
    if (s->virtualHosts.erase(name) == 0) return E_INVALIDARG;
    s->virtualHostAccess.erase(name);
    UpdateFetchPatterns(s);
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

bool ChromiumCore::ServeVirtualHost(const State& s, const std::string& requestId, const Json& request,
                                    const std::string& resourceType, const std::string& frameId) {
  UrlParts parts;
  if (!SplitUrl(Text(request, "url"), parts)) return false;
  auto it = s->virtualHosts.find(parts.host);
  if (it == s->virtualHosts.end()) return false;

  ServedFile file;
  // DENY: only the host's own pages may load its files; any page may navigate to them.
  const int32_t access = s->virtualHostAccess[parts.host];
  // Any page may navigate the webview to the files; a frame's document is asked for by the
  // document around it, as any other subresource (WebView2 denies "src of img, script or iframe").
  const bool document = resourceType == "Document";
  const bool topDocument = document && (frameId.empty() || frameId == s->targetId);
  const std::string asker = document ? ParentFrame(s, frameId) : frameId;
  const std::string asking = AskingHost(request, FrameHost(s, asker), asker == s->targetId, s->page->source);
  const bool foreign = !topDocument && asking != parts.host;
  if (foreign && access == kAccessDeny)
    file.status = 403;
  else
    file = ServeFromFolder(it->second, parts.path);
  // The frame's next document is of this host: known before the protocol reports its commit,
  // which may come after the document's first requests.
  if (document && !frameId.empty()) s->frameOrigins[frameId] = parts.host;

  const ServedAnswer answer = AnswerRequest(Text(request, "method"), Header(request, "Range"), std::move(file));
  Json headers = TextHeaders(answer.contentType, access);
  for (const auto& header : answer.headers) headers.push_back(Json{{"name", header.first}, {"value", header.second}});
  Json reply{{"requestId", requestId}, {"responseCode", answer.status}, {"responseHeaders", headers}};
  reply["body"] = Base64Encode(answer.body);
  s->Send("Fetch.fulfillRequest", reply);
  return true;
}

}  // namespace chromium
