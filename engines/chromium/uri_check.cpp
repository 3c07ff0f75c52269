/*
 * Accepts a URI only with a well-formed scheme and no control characters, and, for schemes with an
 * authority, a "//" and a host part.
 */
#include "uri_check.h"

namespace chromium {
namespace {

bool IsSchemeChar(wchar_t c, bool first) {
  const bool letter = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
  if (first) return letter;
  return letter || (c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'.';
}

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return text;
}

}  // namespace

bool IsNavigableUri(const std::wstring& uri) {
  const size_t colon = uri.find(L':');
  // A leading colon leaves no scheme at all, so the URI is refused.
  if (colon == std::wstring::npos || colon == 0) return false;
  for (size_t i = 0; i < colon; ++i)
    if (!IsSchemeChar(uri[i], i == 0)) return false;
  for (wchar_t c : uri)
    if (c < 0x20 || c == 0x7F) return false;
  const std::wstring scheme = Lower(uri.substr(0, colon));
  const bool file = scheme == L"file";
  // Any other scheme (mailto:, about:, data: and the like) passes on the scheme and
  // control-character checks alone.
  if (!file && scheme != L"http" && scheme != L"https" && scheme != L"ws" && scheme != L"wss" && scheme != L"ftp")
    return true;
  if (uri.compare(colon + 1, 2, L"//") != 0) return false;
  if (file) return true;
  // The authority runs to the first "/", "?" or "#": a host is required, a blank is not allowed.
  const size_t start = colon + 3;
  const size_t end = uri.find_first_of(L"/?#", start);
  const std::wstring authority = uri.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
  const size_t at = authority.rfind(L'@');
  const std::wstring hostPort = at == std::wstring::npos ? authority : authority.substr(at + 1);
  if (hostPort.empty() || hostPort[0] == L':') return false;
  for (wchar_t c : hostPort)
    if (c == L' ' || c == L'\t') return false;
  return true;
}

}  // namespace chromium
