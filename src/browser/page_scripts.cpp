/*
 * Builds each page script text once, on first use, from the included constants. It then puts a
 * host's own token in place of the placeholder in the combined stored text.
 */
#include "browser/page_scripts.h"
#include "page_scripts.inc"
#include "support/text.h"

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

const wchar_t kPageTokenPlaceholder[] = L"__TAMREL_CONSOLE__";

std::wstring StoredPageScriptTextFor(const std::wstring& token) {
  return ReplaceAll(StoredPageScriptText(), kPageTokenPlaceholder, token);
}
