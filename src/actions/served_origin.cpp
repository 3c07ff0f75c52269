/*
 * Builds and checks host names for the virtual https origin of a served folder.
 * DefaultServedHostName makes a readable label from the Rectangle name and appends 16 hex digits
 * of a 64-bit FNV-1a hash of the name and the executable path. CanonicalServedHostName folds an
 * author's name to lower case and accepts it only when every dot-separated label passes
 * IsValidLabel. Both fold only A to Z, so other characters pass unchanged into the hash or make a
 * label invalid.
 */
#include "actions/served_origin.h"
#include <windows.h>
#include <cstdint>
#include "support/buffer_text.h"
#include "support/text.h"

namespace {
wchar_t FoldAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }
bool IsLetterOrDigit(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9'); }

uint64_t Fnv1a64(const std::wstring& text) {
  uint64_t hash = 14695981039346656037ull;
  for (const wchar_t c : text) {
    const uint16_t unit = static_cast<uint16_t>(c);
    // Each UTF-16 unit feeds its low byte, then its high byte, into the hash.
    for (const uint8_t byte : {static_cast<uint8_t>(unit & 0xFF), static_cast<uint8_t>(unit >> 8)}) {
      hash ^= byte;
      hash *= 1099511628211ull;
    }
  }
  return hash;
}

std::wstring Hex16(uint64_t value) {
  std::wstring out;
  AppendHexDigits(out, value, 16, false);
  return out;
}

bool IsValidLabel(const std::wstring& label) {
  if (label.empty() || label.size() > 63 || label.front() == L'-' || label.back() == L'-') return false;
  for (const wchar_t c : label)
    if (!IsLetterOrDigit(c) && c != L'-') return false;
  return true;
}

bool AllDigits(const std::wstring& label) {
  for (const wchar_t c : label)
    if (c < L'0' || c > L'9') return false;
  return true;
}

}  // namespace

std::wstring DefaultServedHostName(const std::wstring& rectangleName, const std::wstring& hostExecutable) {
  std::wstring folded;
  for (const wchar_t c : rectangleName) folded += FoldAscii(c);
  std::wstring hashed = folded;
  hashed += L'\0';  // no Rectangle name holds a NUL, so name and path cannot trade characters
  for (const wchar_t c : hostExecutable) hashed += FoldAscii(c);
  std::wstring label;
  // Runs of other characters collapse to one "-" and none leads: " My Web App!" gives
  // "my-web-app-", trimmed below to "my-web-app".
  for (const wchar_t c : folded) {
    if (IsLetterOrDigit(c))
      label += c;
    else if (!label.empty() && label.back() != L'-')
      label += L'-';
    // The cap leaves room: 40 characters, a "-" and 16 digits make 57, within a label's 63.
    if (label.size() == 40) break;
  }
  while (!label.empty() && label.back() == L'-') label.pop_back();
  if (label.empty()) label = L"rectangle";
  return label + L"-" + Hex16(Fnv1a64(hashed)) + L".tamreldesk.example";
}

std::wstring DefaultServedHostName(const std::wstring& rectangleName) {
  const std::wstring executable =
      BufferText([](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); });
  return DefaultServedHostName(rectangleName, executable);
}

std::wstring CanonicalServedHostName(const std::wstring& hostName) {
  std::wstring host;
  for (const wchar_t c : Trim(hostName)) host += FoldAscii(c);
  if (host.empty() || host.size() > 253) return std::wstring();
  std::wstring label;
  // The bound runs one past the end so the last label is checked there too, where the all-digits
  // test applies.
  for (size_t i = 0; i <= host.size(); ++i) {
    if (i < host.size() && host[i] != L'.') {
      label += host[i];
      continue;
    }
    if (!IsValidLabel(label)) return std::wstring();  // also an empty label: "..", a leading or trailing dot
    if (i == host.size() && AllDigits(label)) return std::wstring();
    label.clear();
  }
  return host;
}
