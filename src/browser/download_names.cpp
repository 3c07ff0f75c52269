#include "browser/download_names.h"
#include "support/file_system_path.h"
#include "support/text.h"

namespace {
// Names Windows gives to devices, with or without an extension ("CON", "nul.txt", "COM1").
bool IsDeviceName(const std::wstring& name) {
  const std::wstring stem = name.substr(0, name.find(L'.'));
  static const wchar_t* const kDevices[] = {
      L"CON",  L"PRN",  L"AUX",  L"NUL",  L"CONIN$", L"CONOUT$", L"COM1", L"COM2", L"COM3", L"COM4", L"COM5", L"COM6",
      L"COM7", L"COM8", L"COM9", L"LPT1", L"LPT2",   L"LPT3",    L"LPT4", L"LPT5", L"LPT6", L"LPT7", L"LPT8", L"LPT9"};
  // Trailing blanks before the extension are ignored by Windows too ("CON .txt").
  std::wstring trimmed = stem;
  while (!trimmed.empty() && trimmed.back() == L' ') trimmed.pop_back();
  for (const wchar_t* device : kDevices)
    if (SameTextAscii(trimmed, device)) return true;
  return false;
}

bool Refused(wchar_t c) { return c < 32 || wcschr(L"<>:\"/\\|?*", c) != nullptr; }
}  // namespace

std::wstring SafeDownloadName(const std::wstring& suggested) {
  const size_t separator = suggested.find_last_of(L"\\/");
  std::wstring name;
  for (wchar_t c : suggested.substr(separator == std::wstring::npos ? 0 : separator + 1)) name += Refused(c) ? L'_' : c;
  // Windows drops trailing dots and blanks; leading ones would hide the file or climb ("..").
  while (!name.empty() && (name.back() == L'.' || name.back() == L' ')) name.pop_back();
  while (!name.empty() && (name.front() == L'.' || name.front() == L' ')) name.erase(0, 1);
  if (name.empty()) return L"download";
  if (IsDeviceName(name)) name = L"_" + name;
  if (name.size() > 200) {
    // Keep the extension of an overlong name.
    const size_t dot = name.find_last_of(L'.');
    const std::wstring extension = dot != std::wstring::npos && name.size() - dot <= 16 ? name.substr(dot) : L"";
    name = name.substr(0, 200 - extension.size()) + extension;
  }
  return name;
}

std::wstring FreeDownloadPath(const std::wstring& folder, const std::wstring& name,
                              const std::function<bool(const std::wstring& path)>& taken) {
  const std::wstring first = JoinPath(folder, name);
  if (!taken(first)) return first;
  const size_t dot = name.find_last_of(L'.');
  const std::wstring stem = dot == std::wstring::npos || dot == 0 ? name : name.substr(0, dot);
  const std::wstring extension = dot == std::wstring::npos || dot == 0 ? L"" : name.substr(dot);
  for (int n = 1; n <= 9999; ++n) {
    const std::wstring path = JoinPath(folder, stem + L" (" + std::to_wstring(n) + L")" + extension);
    if (!taken(path)) return path;
  }
  return std::wstring();
}
