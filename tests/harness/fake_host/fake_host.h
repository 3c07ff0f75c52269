#pragma once
// A fake host for tests that call the plug-in's code in their own process: it stands in for the
// host's callbacks through UseHostServices while it lives, records what the plug-in asks of it
// as short texts ("set NAME=VALUE", "run SCRIPT", "file PATH", "access CODE BUFFER") and answers
// interface access from a table of Rectangle names.
#include <windows.h>
#include <map>
#include <string>
#include <vector>
#include "host/host_services.h"

namespace testhost {

class TFakeHost final : public THostServices {
 public:
  TFakeHost() { UseHostServices(this); }
  ~TFakeHost() override { UseHostServices(nullptr); }
  TFakeHost(const TFakeHost&) = delete;
  TFakeHost& operator=(const TFakeHost&) = delete;

  bool SetVariable(const std::wstring& name, std::wstring_view value) override;
  bool RunScript(const std::wstring& script) override;
  bool AddFile(const std::wstring& path) override;
  bool InterfaceAccess(int32_t code, char*& buffer) override;
  bool CanSetVariables() const override { return SetVariables; }
  bool CanAddFiles() const override { return AddFiles; }
  bool HasInterfaceAccess() const override { return GivesInterfaceAccess; }

  // Which callbacks this host has handed over.
  bool SetVariables = true, AddFiles = true, GivesInterfaceAccess = true, RunScripts = true;
  // Interface code 7: Rectangle name to the answer text; a name not listed is refused.
  std::map<std::string, std::string> Rectangles;
  std::vector<std::string> Calls;
};

}  // namespace testhost
