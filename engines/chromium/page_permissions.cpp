// PermissionRequested on a headless browser, which asks nobody: the page shim reports what a
// document's call needs (permission_shim.h); each kind raises PermissionRequested; ALLOW and
// DENY become the document origin's setting (Browser.setPermission: "granted", "denied"), DEFAULT
// leaves the browser's own; then the page's call goes on and meets that setting.
#include "chromium_core.h"
#include "permission_shim.h"
#include "text_utf8.h"

namespace chromium {
namespace {

// The protocol's PermissionDescriptor name of a COREWEBVIEW2_PERMISSION_KIND the shim reports.
const char* DescriptorName(int32_t kind) {
  switch (kind) {
    case 1: return "microphone";
    case 2: return "camera";
    case 3: return "geolocation";
    case 4: return "notifications";
    case 6: return "clipboard-read";
    default: return nullptr;
  }
}

// scheme://host[:port] of a URL as the browser reports it; empty without an authority.
std::string OriginOf(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return std::string();
  const size_t end = url.find_first_of("/?#", scheme + 3);
  return url.substr(0, end == std::string::npos ? url.size() : end);
}

// One report of the shim: its kinds wait for their decisions, then the call goes on.
struct PermissionAsk {
  int64_t number = 0;
  std::string origin;
  std::vector<std::pair<int32_t, int32_t>> decided;  // kind, state
  size_t open = 0;                                   // decisions not yet made
};

}  // namespace

void ChromiumCore::SetUpPermissions(const State& s) {
  s->Send("Runtime.addBinding", Json{{"name", kPermissionBinding}});
  s->Send("Page.addScriptToEvaluateOnNewDocument", Json{{"source", kPermissionShim}, {"runImmediately", true}});
}

void ChromiumCore::OnPermissionBinding(const State& s, const std::string& payload) {
  const Json report = Json::parse(payload, nullptr, false);
  if (!report.is_object() || !Has(report, "n") || !Member(report, "n").is_number_integer() || !Has(report, "k") ||
      !Member(report, "k").is_array())
    return;
  auto ask = std::make_shared<PermissionAsk>();
  ask->number = Member(report, "n").get<int64_t>();
  const std::string url = Text(report, "u");
  ask->origin = OriginOf(url);
  std::vector<int32_t> kinds;
  for (const Json& kind : Member(report, "k"))
    if (kind.is_number_integer()) kinds.push_back(kind.get<int32_t>());
  ask->open = kinds.size();
  const bool gesture = Has(report, "g") && Member(report, "g").is_boolean() && Member(report, "g").get<bool>();
  if (kinds.empty()) {
    LetPermissionCallGoOn(s, ask->number);
    return;
  }
  for (int32_t kind : kinds) {
    engine::PermissionRequest request;
    request.uri = ShownUrl(url);
    request.kind = kind;
    request.isUserInitiated = gesture ? TRUE : FALSE;
    auto decided = [this, s, ask, kind](int32_t state) {
      ask->decided.emplace_back(kind, state);
      if (--ask->open > 0) return;
      std::vector<std::pair<std::string, std::string>> settings;  // descriptor, setting
      for (const auto& entry : ask->decided) {
        const char* name = DescriptorName(entry.first);
        if (!name || ask->origin.empty() || entry.second == engine::kPermissionDefault) continue;
        settings.emplace_back(name, entry.second == engine::kPermissionAllow ? "granted" : "denied");
      }
      ApplyPermissionSettings(s, ask->origin, ask->number, settings);
    };
    const std::shared_ptr<engine::Page> page = s->page;
    if (page->sink && !page->closed)
      page->sink->DeliverPermissionRequested(request, decided);
    else
      decided(engine::kPermissionDefault);
  }
}

void ChromiumCore::ApplyPermissionSettings(const State& s, const std::string& origin, int64_t number,
                                           const std::vector<std::pair<std::string, std::string>>& settings) {
  if (settings.empty() || s->page->closed) {
    LetPermissionCallGoOn(s, number);
    return;
  }
  // The call goes on once the browser has taken every setting.
  auto left = std::make_shared<size_t>(settings.size());
  for (const auto& setting : settings) {
    s->browser->Cdp().Send(
        "Browser.setPermission",
        Json{{"permission", Json{{"name", setting.first}}}, {"setting", setting.second}, {"origin", origin}},
        std::string(), [this, s, number, left](const Json&) {
          if (--*left == 0) LetPermissionCallGoOn(s, number);
        });
  }
}

void ChromiumCore::LetPermissionCallGoOn(const State& s, int64_t number) {
  if (s->page->closed) return;
  s->Send("Runtime.evaluate", Json{{"expression", std::string("window.") + kPermittedMember + " && window." +
                                                      kPermittedMember + "(" + std::to_string(number) + ")"}});
}

}  // namespace chromium
