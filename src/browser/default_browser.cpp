/*
 * Checks a URL's scheme and hands only http and https URLs to the shell.
 */
#include "browser/default_browser.h"
#include <windows.h>
#include <shellapi.h>
#include "support/text.h"

namespace {
bool HasWebScheme(const std::wstring& url) {
  const size_t colon = url.find(L':');
  if (colon == std::wstring::npos || url.compare(colon, 3, L"://") != 0) return false;
  const std::wstring scheme = url.substr(0, colon);
  return SameTextAscii(scheme, L"https") || SameTextAscii(scheme, L"http");
}
}  // namespace

bool OpenInDefaultBrowser(const std::wstring& url) {
  if (!HasWebScheme(url)) return false;
  // ShellExecuteW answers a value above 32 when it started the program.
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}
