/*
 * Rewrites file URLs between Windows drive roots and the Unix directories Wine maps them to. A
 * table of drive roots is built on first use from the drives present at that moment. Each entry
 * pairs the Windows URL prefix with the percent-escaped Unix one, and both directions swap only
 * that prefix.
 */
#include "url_mapping.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "unix_paths.h"

namespace chromium {
namespace {

struct TDriveRoot {
  std::string Windows;  // "file:///C:/"
  std::string Unix;     // "file:///.../drive_c/"
};

// Percent-escapes every byte outside letters, digits and - _ . ~ / : in upper-case hex, so a space
// becomes %20.
std::string Escaped(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~' || c == '/' || c == ':') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

// Longest Unix root first, so that C: (inside the prefix) wins over Z: (the Unix root).
const std::vector<TDriveRoot>& Roots() {
  // Outside Wine no drive yields a Unix path, so the table is empty and both mappings return their
  // input unchanged. Drives added after the first call are never seen.
  static const std::vector<TDriveRoot> kRoots = [] {
    std::vector<TDriveRoot> list;
    const DWORD drives = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
      if (!(drives & (1u << i))) continue;
      const wchar_t root[] = {static_cast<wchar_t>(L'A' + i), L':', L'\\', 0};
      std::string unix = UnixPath(root);
      if (unix.empty()) continue;
      // The trailing slash makes a root match only whole directory names.
      if (unix.back() != '/') unix += '/';
      list.push_back(
          TDriveRoot{std::string("file:///") + static_cast<char>('A' + i) + ":/", "file://" + Escaped(unix)});
    }
    std::sort(list.begin(), list.end(),
              [](const TDriveRoot& a, const TDriveRoot& b) { return a.Unix.size() > b.Unix.size(); });
    return list;
  }();
  return kRoots;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char a = text[i], b = prefix[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
    if (a != b) return false;
  }
  return true;
}

// file:///X:/...
bool IsWindowsFileUrl(const std::string& url) {
  // More than 10 bytes are needed so that index 10, the slash after the drive letter's colon,
  // exists.
  return url.size() > 10 && StartsWithNoCase(url, "file:///") && std::isalpha(static_cast<unsigned char>(url[8])) &&
         url[9] == ':' && url[10] == '/';
}

}  // namespace

std::string ToBrowserUrl(const std::string& url) {
  for (const TDriveRoot& root : Roots())
    if (StartsWithNoCase(url, root.Windows)) return root.Unix + url.substr(root.Windows.size());
  return url;
}

std::string FromBrowserUrl(const std::string& url) {
  // A file page already under its Windows URL (file_pages.cpp) stays as it is; "file:///" is
  // also the Unix root that Z: stands for.
  if (IsWindowsFileUrl(url)) return url;
  for (const TDriveRoot& root : Roots())
    if (url.compare(0, root.Unix.size(), root.Unix) == 0) return root.Windows + url.substr(root.Unix.size());
  return url;
}

}  // namespace chromium
