#pragma once
// A WebView2 Runtime registered in the test prefix's registry as its installer registers it
// (the EBWebView value of the runtime's ClientState key, 32-bit view), removed again when the
// holder goes, also when a failed assertion ends the test early.
#include <windows.h>
#include <string>

namespace testhost {

// The engine double placed as an installed runtime's version folder by the build:
// <exe dir>runtime\138.0.3351.48 (no trailing backslash), holding EBWebView\x86\EmbeddedBrowserWebView.dll.
std::wstring StandInRuntimeFolder();
std::wstring StandInRuntimeVersion();

class TScopedRuntimeRegistration {
 public:
  // root: HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER; folder: the value of EBWebView.
  TScopedRuntimeRegistration(HKEY root, const std::wstring& folder);
  ~TScopedRuntimeRegistration();
  TScopedRuntimeRegistration(const TScopedRuntimeRegistration&) = delete;
  TScopedRuntimeRegistration& operator=(const TScopedRuntimeRegistration&) = delete;
  bool Ok() const { return FOk; }

 private:
  HKEY FRoot;
  bool FCreatedVendorKey = false;  // SOFTWARE\Microsoft\EdgeUpdate did not exist before
  bool FOk = false;
};

}  // namespace testhost
