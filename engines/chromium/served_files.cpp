/*
 * Maps a URL path onto a file below a folder and reads it, refusing any path that could reach
 * outside the folder. ServeFromFolder strips the query and fragment, percent-decodes the rest, and
 * has SafeSegments split and vet the segments. It then walks the folder one segment at a time,
 * checking each link against the folder's own final path. A folder maps to its index.html, and the
 * file is checked the same way before it is read. Refused() gives 403, and a default TServedFile
 * gives 404.
 */
#include "served_files.h"

#include <windows.h>

#include <cwctype>
#include <vector>

#include "scoped_handle.h"
#include "text_utf8.h"

namespace chromium {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Needs two characters after the '%', so "%4" at the end or "%zz" stays as it is.
    if (text[i] == '%' && i + 2 < text.size() + 0 && i + 2 <= text.size() - 1 + 0) {
      const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        // Decoding happens before splitting, so "%2F" acts as a separator and "%2e%2e" becomes a
        // ".." segment that SafeSegments refuses. "%00" becomes a control character, which is
        // refused too.
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// Only the part before the first dot counts, so "con.txt" and "aux.tar.gz" are devices. COM and
// LPT count only with a single digit, so "COM1" is a device and "COM10" is not.
bool IsDeviceName(const std::wstring& segment) {
  std::wstring base = segment.substr(0, segment.find(L'.'));
  for (wchar_t& c : base) c = static_cast<wchar_t>(towupper(c));
  static const wchar_t* const kDevices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
  for (const wchar_t* device : kDevices)
    if (base == device) return true;
  return base.size() == 4 && (base.compare(0, 3, L"COM") == 0 || base.compare(0, 3, L"LPT") == 0) && base[3] >= L'0' &&
         base[3] <= L'9';
}

// The decoded path's segments, or false when one of them would leave the folder or name
// something other than a plain file or folder name.
bool SafeSegments(const std::string& decoded, std::vector<std::wstring>& segments) {
  size_t start = 0;
  // The <= lets the segment after the last slash be read. Empty segments, from "//" or a leading
  // slash, are skipped.
  while (start <= decoded.size()) {
    size_t end = decoded.find('/', start);
    if (end == std::string::npos) end = decoded.size();
    const std::string segment = decoded.substr(start, end - start);
    start = end + 1;
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") return false;
    for (const char c : segment)
      if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32) return false;
    const std::wstring wide = FromUtf8(segment);
    if (wide.empty() || IsDeviceName(wide)) return false;
    // Windows drops trailing dots and blanks, so "..." or "a. " would name another entry.
    if (wide.back() == L'.' || wide.back() == L' ') return false;
    segments.push_back(wide);
  }
  return true;
}

// The final path of a file or folder with every link resolved; empty when it cannot be opened.
std::wstring FinalPath(const std::wstring& path) {
  TScopedHandle handle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle.Valid()) return std::wstring();
  // A path longer than the 1024-unit buffer gives an empty result. StartsWithFolder never accepts
  // it, and ServeFromFolder treats it as a missing root.
  std::wstring out(1024, L'\0');
  const DWORD n = GetFinalPathNameByHandleW(handle.Get(), &out[0], static_cast<DWORD>(out.size()), 0);
  if (n == 0 || n >= out.size()) return std::wstring();
  out.resize(n);
  return out;
}

// The added backslash keeps "C:\site2" from matching the folder "C:\site". The length test means
// the folder itself does not count. Case is ignored.
bool StartsWithFolder(const std::wstring& path, const std::wstring& folder) {
  std::wstring prefix = folder;
  if (prefix.empty() || prefix.back() != L'\\') prefix += L'\\';
  return path.size() > prefix.size() &&
         CompareStringOrdinal(path.c_str(), static_cast<int>(prefix.size()), prefix.c_str(),
                              static_cast<int>(prefix.size()), TRUE) == CSTR_EQUAL;
}

bool IsLink(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool ReadWholeFile(const std::wstring& path, std::string& body) {
  TScopedHandle handle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle.Valid()) return false;
  LARGE_INTEGER size;
  // Files over 256 MiB are not read.
  if (!GetFileSizeEx(handle.Get(), &size) || size.QuadPart > 256 * 1024 * 1024) return false;
  body.assign(static_cast<size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  // An empty file needs no read. Otherwise a single ReadFile must return every byte.
  return body.empty() ||
         (ReadFile(handle.Get(), &body[0], static_cast<DWORD>(body.size()), &read, nullptr) && read == body.size());
}

TServedFile Refused() {
  TServedFile file;
  file.Status = 403;
  return file;
}

}  // namespace

// The extension is whatever follows the last dot, lowercased, so "PAGE.HTML" maps to text/html. A
// name without a dot gets application/octet-stream.
std::string MimeTypeOf(const std::wstring& fileName) {
  const size_t dot = fileName.rfind(L'.');
  std::wstring ext = dot == std::wstring::npos ? std::wstring() : fileName.substr(dot + 1);
  for (wchar_t& c : ext) c = static_cast<wchar_t>(towlower(c));
  static const struct {
    const wchar_t* Ext;
    const char* Type;
  } kTypes[] = {
      {L"html", "text/html; charset=utf-8"},
      {L"htm", "text/html; charset=utf-8"},
      {L"js", "text/javascript; charset=utf-8"},
      {L"mjs", "text/javascript; charset=utf-8"},
      {L"css", "text/css; charset=utf-8"},
      {L"json", "application/json"},
      {L"map", "application/json"},
      {L"txt", "text/plain; charset=utf-8"},
      {L"xml", "application/xml"},
      {L"svg", "image/svg+xml"},
      {L"png", "image/png"},
      {L"jpg", "image/jpeg"},
      {L"jpeg", "image/jpeg"},
      {L"gif", "image/gif"},
      {L"webp", "image/webp"},
      {L"ico", "image/x-icon"},
      {L"wasm", "application/wasm"},
      {L"woff", "font/woff"},
      {L"woff2", "font/woff2"},
      {L"ttf", "font/ttf"},
      {L"otf", "font/otf"},
      {L"mp3", "audio/mpeg"},
      {L"wav", "audio/wav"},
      {L"mp4", "video/mp4"},
      {L"webm", "video/webm"},
      {L"pdf", "application/pdf"},
  };
  for (const auto& entry : kTypes)
    if (ext == entry.Ext) return entry.Type;
  return "application/octet-stream";
}

TServedFile ServeFromFolder(const std::wstring& folder, const std::string& urlPath) {
  const std::string path = urlPath.substr(0, urlPath.find_first_of("?#"));
  std::vector<std::wstring> segments;
  if (!SafeSegments(PercentDecoded(path), segments)) return Refused();

  // Both sides of every later comparison come from FinalPath, so they share its form.
  const std::wstring root = FinalPath(folder);
  if (root.empty()) return TServedFile();
  // Each step is checked where it lies: a link anywhere on the way may not lead outside.
  std::wstring current = folder;
  while (!current.empty() && current.back() == L'\\') current.pop_back();
  for (const std::wstring& segment : segments) {
    current += L'\\' + segment;
    const DWORD attributes = GetFileAttributesW(current.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return TServedFile();
    // Only link steps are resolved here. A missing step ends in 404 before any link beyond it is
    // examined.
    if (IsLink(attributes) && !StartsWithFolder(FinalPath(current), root)) return Refused();
  }
  DWORD attributes = GetFileAttributesW(current.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    current += L"\\index.html";
    attributes = GetFileAttributesW(current.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return TServedFile();
  }
  if (attributes == INVALID_FILE_ATTRIBUTES) return TServedFile();
  // Whatever the way there, the file itself must end up inside the folder.
  if (!StartsWithFolder(FinalPath(current), root)) return Refused();

  TServedFile file;
  // A file that cannot be read, or is too large, also ends in 404.
  if (!ReadWholeFile(current, file.Body)) return TServedFile();
  file.Status = 200;
  file.MimeType = MimeTypeOf(current);
  return file;
}

}  // namespace chromium
