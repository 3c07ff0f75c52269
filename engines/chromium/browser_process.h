#pragma once
// One headless Chromium process per user-data folder, shared by every environment and page
// that uses the folder, in this process and in others, as WebView2 shares one browser process
// per folder. It ends, through the protocol, when the last of them lets go (the destructor then
// returns only once no process with that user-data folder is left), and by its watchdog when
// every client process is gone.
#include <windows.h>

#include <memory>
#include <set>
#include <string>

#include "cdp_connection.h"

namespace chromium {

class TBrowserProcess {
 public:
  // The browser of this folder, started when none runs; null on failure (*error says why).
  static std::shared_ptr<TBrowserProcess> ForFolder(const std::wstring& userDataFolder,
                                                    const std::wstring& extraArguments, HRESULT* error);
  // The Unix path of the browser binary: TAMREL_CHROMIUM or /usr/lib/chromium/chromium.
  static std::string BinaryPath();
  // Running browser processes of this DLL.
  static int Running();

  ~TBrowserProcess();
  TBrowserProcess(const TBrowserProcess&) = delete;
  TBrowserProcess& operator=(const TBrowserProcess&) = delete;

  TCdpConnection& Cdp() { return *FConnection; }
  const std::shared_ptr<TCdpConnection>& Connection() const { return FConnection; }
  const std::wstring& Version() const { return FVersion; }
  const std::string& UserDataDir() const { return FUserDataDir; }
  // A page target this process created (the others' pages keep a shared browser alive).
  void AddOwnTarget(const std::string& targetId);

 private:
  TBrowserProcess() = default;
  HRESULT Start(const std::wstring& userDataFolder, const std::wstring& extraArguments);
  // Connects to the browser another process runs on this folder; false when none answers.
  bool Join(const std::wstring& userDataFolder);
  bool OthersUseIt();

  std::set<std::string> FOwnTargets;
  std::string FUserDataDir;  // Unix path
  std::shared_ptr<TCdpConnection> FConnection;
  std::wstring FVersion;
  bool FStarted = false;
};

}  // namespace chromium
