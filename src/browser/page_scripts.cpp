#include "browser/page_scripts.h"
#include "page_scripts.inc"

const std::wstring& BridgeScript() {
  static const std::wstring kText(kBridgeScript);
  return kText;
}

const std::wstring& ConsoleCaptureScript() {
  static const std::wstring kText(kConsoleCaptureScript);
  return kText;
}

const std::wstring& StoredPageScriptText() {
  static const std::wstring kText = BridgeScript() + L"\n\r" + ConsoleCaptureScript();
  return kText;
}
