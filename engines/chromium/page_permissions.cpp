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
struct TPermissionAsk {
  int64_t Number = 0;
  std::string Origin;
  std::vector<std::pair<int32_t, int32_t>> Decided;  // kind, state
  size_t Open = 0;                                   // decisions not yet made
};

}  // namespace

void TChromiumCore::SetUpPermissions(const TState& s) {
  s->Send("Runtime.addBinding", TJson{{"name", kPermissionBinding}});
  s->Send("Page.addScriptToEvaluateOnNewDocument", TJson{{"source", kPermissionShim}, {"runImmediately", true}});
}

void TChromiumCore::OnPermissionBinding(const TState& s, const std::string& payload) {
  const TJson report = TJson::parse(payload, nullptr, false);
  if (!report.is_object() || !Has(report, "n") || !Member(report, "n").is_number_integer() || !Has(report, "k") ||
      !Member(report, "k").is_array())
    return;
  auto ask = std::make_shared<TPermissionAsk>();
  ask->Number = Member(report, "n").get<int64_t>();
  const std::string url = Text(report, "u");
  ask->Origin = OriginOf(url);
  std::vector<int32_t> kinds;
  for (const TJson& kind : Member(report, "k"))
    if (kind.is_number_integer()) kinds.push_back(kind.get<int32_t>());
  ask->Open = kinds.size();
  const bool gesture = Has(report, "g") && Member(report, "g").is_boolean() && Member(report, "g").get<bool>();
  if (kinds.empty()) {
    LetPermissionCallGoOn(s, ask->Number);
    return;
  }
  for (int32_t kind : kinds) {
    engine::TPermissionRequest request;
    request.Uri = ShownUrl(url);
    request.Kind = kind;
    request.IsUserInitiated = gesture ? TRUE : FALSE;
    auto decided = [this, s, ask, kind](int32_t state) {
      ask->Decided.emplace_back(kind, state);
      if (--ask->Open > 0) return;
      std::vector<std::pair<std::string, std::string>> settings;  // descriptor, setting
      for (const auto& entry : ask->Decided) {
        const char* name = DescriptorName(entry.first);
        if (!name || ask->Origin.empty() || entry.second == engine::kPermissionDefault) continue;
        settings.emplace_back(name, entry.second == engine::kPermissionAllow ? "granted" : "denied");
      }
      ApplyPermissionSettings(s, ask->Origin, ask->Number, settings);
    };
    const std::shared_ptr<engine::Page> page = s->Page;
    if (page->Sink && !page->Closed)
      page->Sink->DeliverPermissionRequested(request, decided);
    else
      decided(engine::kPermissionDefault);
  }
}

void TChromiumCore::ApplyPermissionSettings(const TState& s, const std::string& origin, int64_t number,
                                            const std::vector<std::pair<std::string, std::string>>& settings) {
  if (settings.empty() || s->Page->Closed) {
    LetPermissionCallGoOn(s, number);
    return;
  }
  // The call goes on once the browser has taken every setting.
  auto left = std::make_shared<size_t>(settings.size());
  for (const auto& setting : settings) {
    s->Browser->Cdp().Send(
        "Browser.setPermission",
        TJson{{"permission", TJson{{"name", setting.first}}}, {"setting", setting.second}, {"origin", origin}},
        std::string(), [this, s, number, left](const TJson&) {
          if (--*left == 0) LetPermissionCallGoOn(s, number);
        });
  }
}

void TChromiumCore::LetPermissionCallGoOn(const TState& s, int64_t number) {
  if (s->Page->Closed) return;
  s->Send("Runtime.evaluate", TJson{{"expression", std::string("window.") + kPermittedMember + " && window." +
                                                       kPermittedMember + "(" + std::to_string(number) + ")"}});
}

}  // namespace chromium
