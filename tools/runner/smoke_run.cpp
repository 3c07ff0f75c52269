// The smoke run (tamrel_runner --smoke): loads a plug-in file as VisualNEO does (untouched,
// through the host simulation) and prints what the host receives.
#include "smoke_run.h"
#include <windows.h>
#include <cstdio>
#include <map>
#include <string>
#include "host_callbacks.h"
#include "host_strings.h"
#include "plugin_host.h"

namespace {
struct TSmokeHost : hostsim::THostCallbacks {
  int Actions = 0, Groups = 0, Files = 0;
  std::map<std::string, int32_t> Ids;  // each action's id by its name
  std::map<std::string, std::string> Variables;

  void AddAction(int32_t id, const char* name, const char*, const uint8_t*, int32_t, int32_t) override {
    ++(id ? Actions : Groups);
    if (id) Ids[name ? name : ""] = id;
  }
  void AddFile(const char*, bool) override { ++Files; }
  void SetVariable(const char* name, const char* value) override { Variables[name ? name : ""] = value ? value : ""; }
};
}  // namespace

namespace runner {

int SmokeRun(const std::wstring& pluginFile) {
  try {
    TSmokeHost host;
    hostsim::TPluginHost plugin(pluginFile, host);
    char *title = nullptr, *author = nullptr, *description = nullptr;
    plugin.Init(0, &title, &author, &description);
    plugin.Register();
    plugin.RegisterScriptProcessor();
    plugin.RegisterInterfaceAccess();
    std::printf("plug-in: %s by %s\n%s\n", title ? title : "", author ? author : "", description ? description : "");
    std::printf("registered %d actions in %d groups; %d publication file(s)\n", host.Actions, host.Groups, host.Files);
    // Publication setup: register the web libraries that lie beside the plug-in.
    const int32_t prepareAssets = host.Ids["tamrelPrepareAssets"];
    const char* const params[] = {"ALL", "[Summary]", nullptr};
    const int32_t assets = prepareAssets ? plugin.Exec(prepareAssets, params) : 0;
    std::printf("tamrelPrepareAssets: %s%s\n", host.Variables["[Summary]"].c_str(),
                assets ? "" : (" (failed: " + host.Variables["[LastError]"] + ")").c_str());
    hostsim::FreeHostString(title);
    hostsim::FreeHostString(author);
    hostsim::FreeHostString(description);
    // Which actions there are is the catalogue file's matter (docs/actions.txt); here the plug-in
    // must register some, every one under a name of its own, and set up the web libraries.
    const bool registered = host.Actions > 0 && host.Groups > 0 && static_cast<int>(host.Ids.size()) == host.Actions;
    return registered && assets == 1 && plugin.UnbalancedCalls() == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::printf("smoke run failed: %s\n", e.what());
    return 1;
  }
}

}  // namespace runner
