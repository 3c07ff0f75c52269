/*
 * Checks a start page's characters and joins a relative page to its folder. Rooted pages (a
 * leading slash, a drive colon or an extended prefix) are left as given.
 */
#include "actions/start_page.h"
#include "support/text.h"

namespace {
bool HasExtendedPrefix(const std::wstring& page) {
  return StartsWith(page, L"\\\\?\\") || StartsWith(page, L"\\\\.\\");
}

bool IsRootedPage(const std::wstring& page) {
  return (!page.empty() && (page[0] == L'\\' || page[0] == L'/')) || (page.size() >= 2 && page[1] == L':') ||
         HasExtendedPrefix(page);
}
}  // namespace

bool HasInvalidPathCharacters(const std::wstring& page) {
  // Skips the four-character prefix, whose "?" would otherwise count as invalid.
  const size_t from = HasExtendedPrefix(page) ? 4 : 0;
  for (size_t i = from; i < page.size(); ++i) {
    const wchar_t c = page[i];
    if (c < 32 || c == L'"' || c == L'<' || c == L'>' || c == L'|' || c == L'*' || c == L'?') return true;
  }
  return false;
}

std::wstring StartPagePath(const std::wstring& folder, const std::wstring& page) {
  if (IsRootedPage(page)) return page;
  const wchar_t last = folder.empty() ? L'\0' : folder.back();
  // A drive alone joins without a separator: "C:" and "index.html" give "C:index.html".
  if (last == L'\\' || last == L'/' || last == L':') return folder + page;
  return folder + L"\\" + page;
}
