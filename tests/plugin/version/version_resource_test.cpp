// The plug-in file's version resource, read back as Windows reads it for the file's properties
// (GetFileVersionInfoW and VerQueryValueW): file and product version from the project's one
// version number, the product name, a description and a copyright.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {
// Builds the plug-in's path from this test program's own file. GetModuleFileNameW with a null
// module names the running executable, and everything after its last backslash or slash is
// replaced by zkTamrelDesk.nbp, so the plug-in is expected to lie beside the test executable.
std::wstring PluginPath() {
  wchar_t exe[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring path(exe, n);
  return path.substr(0, path.find_last_of(L"\\/") + 1) + L"zkTamrelDesk.nbp";
}

// Returns the whole version-information block, or an empty vector when the file has none or it
// cannot be read. Callers treat empty as failure and report GetLastError.
std::vector<BYTE> VersionInfoOf(const std::wstring& file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) return {};
  std::vector<BYTE> info(size);
  if (!GetFileVersionInfoW(file.c_str(), 0, size, info.data())) return {};
  return info;
}

// Widens each char to one wchar_t without any code-page conversion. That holds for plain ASCII
// text such as the version text.
std::wstring Widen(const char* text) { return std::wstring(text, text + strlen(text)); }
}  // namespace

TEST(VersionResource, FixedInfoCarriesTheProjectVersionForADll) {
  std::vector<BYTE> info = VersionInfoOf(PluginPath());
  ASSERT_FALSE(info.empty()) << "no version resource; error " << GetLastError();
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // The root query "\\" returns the fixed VS_FIXEDFILEINFO part of the block rather than a string
  // value.
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  // MAKELONG(low, high) puts the major number in the high word and the minor number in the low
  // word. Version 1.2.3 gives MS 0x00010002 and LS 0x00030000, because the fourth (build) word is
  // 0.
  const DWORD ms = MAKELONG(TAMREL_VERSION_MINOR, TAMREL_VERSION_MAJOR);
  const DWORD ls = MAKELONG(0, TAMREL_VERSION_PATCH);
  EXPECT_EQ(fixed->dwFileVersionMS, ms);
  EXPECT_EQ(fixed->dwFileVersionLS, ls);
  EXPECT_EQ(fixed->dwProductVersionMS, ms);
  EXPECT_EQ(fixed->dwProductVersionLS, ls);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
  EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
  // Only a debug flag that the mask also declares valid counts.
  EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask & VS_FF_DEBUG, 0u);
}

TEST(VersionResource, PropertiesShowVersionProductDescriptionAndCopyright) {
  std::vector<BYTE> info = VersionInfoOf(PluginPath());
  ASSERT_FALSE(info.empty()) << "no version resource; error " << GetLastError();
  struct TTranslation {
    WORD Language;
    WORD CodePage;
  }* translation = nullptr;
  UINT length = 0;
  ASSERT_TRUE(
      VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
  ASSERT_GE(length, sizeof(TTranslation));
  wchar_t block[64];
  // The first translation entry names the string block. Language 0x0409 with code page 0x04B0
  // formats as \StringFileInfo\040904b0\.
  swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", translation->Language, translation->CodePage);

  const std::wstring version = Widen(TAMREL_VERSION_TEXT);
  const struct {
    const wchar_t* Name;
    std::wstring Expected;  // empty: any non-empty text
  } cases[] = {
      {L"FileVersion", version},          {L"ProductVersion", version},
      {L"ProductName", L"tamrelDesk"},    {L"OriginalFilename", L"zkTamrelDesk.nbp"},
      {L"InternalName", L"zkTamrelDesk"}, {L"FileDescription", L""},
      {L"LegalCopyright", L""},
  };
  for (const auto& c : cases) {
    wchar_t* value = nullptr;
    UINT chars = 0;
    const std::wstring query = std::wstring(block) + c.Name;
    ASSERT_TRUE(VerQueryValueW(info.data(), query.c_str(), reinterpret_cast<void**>(&value), &chars)) << query;
    // The returned length is in characters and may include the terminating null. wcsnlen stops at
    // the first null within that count.
    const std::wstring text(value, wcsnlen(value, chars));
    if (c.Expected.empty()) {
      // An expected text that is left empty asks only for at least ten characters, so a short
      // placeholder fails.
      EXPECT_GE(text.size(), 10u) << query;
    } else {
      EXPECT_EQ(text, c.Expected) << query;
    }
  }
  wchar_t* copyright = nullptr;
  UINT chars = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), (std::wstring(block) + L"LegalCopyright").c_str(),
                             reinterpret_cast<void**>(&copyright), &chars));
  EXPECT_EQ(std::wstring(copyright, wcsnlen(copyright, chars)).rfind(L"Copyright", 0), 0u);
}
