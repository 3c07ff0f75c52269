// PathToFileURL: full path, drive and network prefixes, percent-encoding of the UTF-8 bytes.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "actions/file_url.h"
#include "support/file_system.h"
#include "toolhost/test_env.h"

namespace {

struct TUrlCase {
  const char* Label;
  std::wstring Path;
  std::wstring Url;
};
void PrintTo(const TUrlCase& c, std::ostream* os) { *os << c.Label; }

// Relative paths resolve against C:\windows, set as the current directory for each case.
class FileUrl : public ::testing::TestWithParam<TUrlCase> {
 protected:
  void SetUp() override {
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    FSaved = current;
    ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\windows"));
  }
  void TearDown() override { SetCurrentDirectoryW(FSaved.c_str()); }
  std::wstring FSaved;
};

TEST_P(FileUrl, IsBuiltFromTheFullPath) {
  EXPECT_EQ(testhost::Utf8(PathToFileURL(GetParam().Path)), testhost::Utf8(GetParam().Url));
}

INSTANTIATE_TEST_SUITE_P(
    LocalContent, FileUrl,
    ::testing::Values(
        // The three worked examples.
        TUrlCase{"DriveWithBlankAndAccent", L"C:\\Web Apps\\D\u00e9mo\\index.html",
                 L"file:///C:/Web%20Apps/D%C3%A9mo/index.html"},
        TUrlCase{"NetworkWithBlankAndHash", L"\\\\server\\share\\page #1.html",
                 L"file://server/share/page%20%231.html"},
        TUrlCase{"PlusAndPercent", L"C:\\a+b\\50%.html", L"file:///C:/a%2Bb/50%25.html"},
        // Every byte outside letters, digits and - _ . ~ / : is encoded.
        TUrlCase{"KeptCharacters", L"C:\\aZ09-_.~\\x.html", L"file:///C:/aZ09-_.~/x.html"},
        TUrlCase{"EncodedPunctuation", L"C:\\q?&=;,'()!@$[]{}^`\\x.html",
                 L"file:///C:/q%3F%26%3D%3B%2C%27%28%29%21%40%24%5B%5D%7B%7D%5E%60/x.html"},
        TUrlCase{"ThreeByteLetters", L"C:\\\u65e5\u672c\\x.html", L"file:///C:/%E6%97%A5%E6%9C%AC/x.html"},
        TUrlCase{"CharacterBeyondTheBasicPlane", L"C:\\\U0001F600.html", L"file:///C:/%F0%9F%98%80.html"},
        // The full path: normalised, relative to the current directory, trimmed.
        TUrlCase{"ForwardSlashesAndDotSteps", L"C:/x/./y/../z.html", L"file:///C:/x/z.html"},
        TUrlCase{"Relative", L"sub\\p.html", L"file:///C:/windows/sub/p.html"},
        TUrlCase{"RelativeUpward", L"..\\p.html", L"file:///C:/p.html"},
        TUrlCase{"RootOfTheCurrentDrive", L"\\p.html", L"file:///C:/p.html"},
        TUrlCase{"Trimmed", L" \t C:\\a.html \r\n", L"file:///C:/a.html"},
        TUrlCase{"OtherDrive", L"Z:\\tmp\\a.html", L"file:///Z:/tmp/a.html"},
        TUrlCase{"NetworkWithSlashes", L"//server/share/a b.html", L"file://server/share/a%20b.html"},
        // An extended-length prefix names the same file; in a URL it would become a host "?".
        TUrlCase{"ExtendedLengthDrive", L"\\\\?\\C:\\dir\\a b.html", L"file:///C:/dir/a%20b.html"},
        TUrlCase{"ExtendedLengthNetwork", L"\\\\?\\UNC\\server\\share\\a.html", L"file://server/share/a.html"},
        TUrlCase{"DevicePrefixDrive", L"\\\\.\\C:\\a.html", L"file:///C:/a.html"}),
    [](const ::testing::TestParamInfo<TUrlCase>& info) { return std::string(info.param.Label); });

TEST(FullPath, EmptyStaysEmptyAndLongPathsAreWhole) {
  EXPECT_EQ(FullPath(L""), L"");
  // Longer than MAX_PATH: the second call gets a buffer of the size the first reported.
  std::wstring path = L"C:\\";
  while (path.size() < 400) path += L"segment-of-a-long-path\\";
  path += L"page.html";
  EXPECT_EQ(FullPath(path), path);
  EXPECT_EQ(FullPath(path + L"\\..\\x.html"), path.substr(0, path.size() - 9) + L"x.html");
}

}  // namespace
