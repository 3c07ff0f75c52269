// Whether a path names a file or a folder (links are judged by what they lead to), and the form
// of a path that file-system calls are given.
#include <gtest/gtest.h>
#include <cwchar>
#include <vector>
#include "support/file_system.h"
#include "support/file_system_path.h"
#include "test_env.h"
#include "test_links.h"

using namespace testhost;

TEST(PathTests, FilesFoldersAndNothing) {
  const std::wstring dir = MakeTempDir(L"paths");
  ASSERT_TRUE(WriteFileBytes(dir + L"page.html", "x"));
  // The folder has to exist for the "sub" cases, so a failed CreateDirectoryW ends the test here
  // instead of letting those cases fail for an unrelated reason.
  ASSERT_TRUE(CreateDirectoryW((dir + L"sub").c_str(), nullptr));
  const struct {
    std::wstring Path;
    bool File, Folder;
  } cases[] = {
      {dir + L"page.html", true, false}, {dir + L"sub", false, true}, {dir + L"sub\\", false, true},
      {dir + L"missing", false, false},  {L"", false, false},         {dir + L"page.html\\x", false, false},
  };
  // A path may be a file, a folder or neither, and none of these cases is both. A trailing
  // separator on a folder still names the folder. Treating a file as a folder ("page.html\x") or
  // passing the empty path gives neither.
  for (const auto& c : cases) {
    EXPECT_EQ(FileExistsAt(c.Path), c.File) << Utf8(c.Path);
    EXPECT_EQ(DirectoryExistsAt(c.Path), c.Folder) << Utf8(c.Path);
  }
  // Failed EXPECTs do not end the test, so the temp folder is still removed after them. Only a
  // failed ASSERT above skips this line.
  RemoveTree(dir);
}

TEST(PathTests, ALinkIsWhatItLeadsTo) {
  const std::wstring dir = MakeTempDir(L"links");
  ASSERT_TRUE(CreateDirectoryW((dir + L"real").c_str(), nullptr));
  // If no directory link can be made, the test is skipped rather than failed, so the checks below
  // only run against a real link.
  if (!MakeDirectoryLink(dir + L"alias", dir + L"real")) GTEST_SKIP() << "this system cannot make directory links";
  // The link is judged by its target: with a folder behind it, it counts as a folder and not as a
  // file.
  EXPECT_TRUE(DirectoryExistsAt(dir + L"alias"));
  EXPECT_FALSE(FileExistsAt(dir + L"alias"));
  // Once the folder is gone, the link leads nowhere: it is neither a folder nor a file.
  ASSERT_TRUE(RemoveDirectoryW((dir + L"real").c_str()));
  EXPECT_FALSE(DirectoryExistsAt(dir + L"alias"));
  EXPECT_FALSE(FileExistsAt(dir + L"alias"));
  // The link is removed through its own call before the tree is removed.
  RemoveDirectoryLink(dir + L"alias");
  RemoveTree(dir);
}

// ---- the form file-system calls are given -----------------------------------------------------

namespace {
// "d0000000\d0000001\..." filled up so that `head` + the filler + `tail` has exactly `total`
// characters; the filler never begins or ends with a separator.
std::wstring Filler(const std::wstring& head, size_t total, const std::wstring& tail) {
  std::wstring middle;
  // Appends 9-character segments ("d", seven digits, a backslash) until head, filler and tail
  // reach at least `total`. With head "C:\" (3), tail "\x.html" (7) and total 259, the middle
  // needs 249 characters; 28 segments give 252.
  for (int i = 0; head.size() + middle.size() + tail.size() < total; ++i) {
    wchar_t segment[16];
    swprintf(segment, 16, L"d%07d\\", i);
    middle += segment;
  }
  // Cuts the overshoot back so the length is exact, e.g. 252 down to 249. `total` must be at least
  // head plus tail, or this unsigned subtraction wraps.
  middle.resize(total - head.size() - tail.size());
  // A separator at the cut would double the tail's leading one or leave a trailing one, which
  // normalisation would change. Swapping it for 'x' keeps the length.
  if (!middle.empty() && middle.back() == L'\\') middle.back() = L'x';
  return middle;
}

struct TFormCase {
  const char* Label;
  std::wstring Path, Expected;
};
// Lets gtest name a case by its label in failure messages instead of dumping its bytes.
void PrintTo(const TFormCase& c, std::ostream* os) { *os << c.Label; }

std::vector<TFormCase> FormCases() {
  const std::wstring x = L"\\x.html";
  const std::wstring long259 = Filler(L"C:\\", 259, x);  // C:\ + this + \x.html is 259 long
  // The whole path is 260 characters here and 259 in the case above. Drive259 stays as it is and
  // Drive260 gets the "\\?\" prefix, so 260 is the first length that is prefixed.
  const std::wstring long260 = Filler(L"C:\\", 260, x);
  // Filler leaves no separator at either end, so "C:\" + body + "\x.html" has single separators.
  // The long cases' expected texts use body as the already normalised form.
  const std::wstring body = Filler(L"", 300, L"");  // some 300 characters below a root
  std::wstring slashed = body;
  for (auto& c : slashed)
    if (c == L'\\') c = L'/';
  // Short paths come back untouched, even with dots or forward slashes. Full paths of 260 or more
  // characters get the drive or UNC prefix, with separators made backslashes, doubled ones
  // collapsed and "." and ".." resolved. Paths that are not full are never prefixed. Already
  // prefixed paths are normalised at any length, and ".." stops at the drive root or the share.
  return {
      {"Empty", L"", L""},
      {"ShortDrive", L"C:\\a\\b.html", L"C:\\a\\b.html"},
      {"ShortPathsAreLeftToTheSystem", L"C:/a/./b/../c.html", L"C:/a/./b/../c.html"},
      {"ShortNetwork", L"\\\\server\\share\\a.html", L"\\\\server\\share\\a.html"},
      {"Drive259", L"C:\\" + long259 + x, L"C:\\" + long259 + x},
      {"Drive260", L"C:\\" + long260 + x, L"\\\\?\\C:\\" + long260 + x},
      {"LongDrive", L"C:\\" + body, L"\\\\?\\C:\\" + body},
      {"LongNetwork", L"\\\\server\\share\\" + body, L"\\\\?\\UNC\\server\\share\\" + body},
      {"LongForwardSlashes", L"C:/" + slashed + L"/x.html", L"\\\\?\\C:\\" + body + x},
      {"LongNetworkForwardSlashes", L"//server/share/" + slashed, L"\\\\?\\UNC\\server\\share\\" + body},
      {"LongDotDot", L"C:\\" + body + L"\\gone\\deeper\\..\\..\\x.html", L"\\\\?\\C:\\" + body + x},
      {"LongDot", L"C:\\" + body + L"\\.\\x.html\\.", L"\\\\?\\C:\\" + body + x},
      {"LongTrailingSeparator", L"C:\\" + body + L"\\", L"\\\\?\\C:\\" + body + L"\\"},
      {"LongDoubledSeparators", L"C:\\" + body + L"\\\\x.html", L"\\\\?\\C:\\" + body + x},
      {"LongDevicePrefix", L"\\\\.\\C:\\" + body, L"\\\\?\\C:\\" + body},
      // Not full paths: nothing to prefix.
      {"LongRootedOnTheCurrentDrive", L"\\" + body, L"\\" + body},
      {"LongRelative", body, body},
      {"LongDriveRelative", L"C:" + body, L"C:" + body},
      // Already extended-length, whatever the length: the system takes the text literally.
      {"ExtendedAsIs", L"\\\\?\\C:\\a\\b.html", L"\\\\?\\C:\\a\\b.html"},
      {"ExtendedLongAsIs", L"\\\\?\\C:\\" + body, L"\\\\?\\C:\\" + body},
      {"ExtendedSlashesAndDots", L"\\\\?\\C:\\app/pages/./../index.html", L"\\\\?\\C:\\app\\index.html"},
      {"ExtendedDoubledSeparator", L"\\\\?\\C:\\app\\\\index.html", L"\\\\?\\C:\\app\\index.html"},
      {"ExtendedTrailingSeparator", L"\\\\?\\C:\\app\\", L"\\\\?\\C:\\app\\"},
      {"ExtendedDriveRoot", L"\\\\?\\C:\\", L"\\\\?\\C:\\"},
      {"ExtendedUpToTheRoot", L"\\\\?\\C:\\app\\..", L"\\\\?\\C:\\"},
      {"ExtendedNotAboveTheRoot", L"\\\\?\\C:\\..\\..\\x.html", L"\\\\?\\C:\\x.html"},
      {"ExtendedNetwork", L"\\\\?\\UNC\\server\\share\\app/../a.html", L"\\\\?\\UNC\\server\\share\\a.html"},
      {"ExtendedNetworkNotAboveTheShare", L"\\\\?\\UNC\\server\\share\\..\\a.html",
       L"\\\\?\\UNC\\server\\share\\a.html"},
      {"ExtendedNetworkRoot", L"\\\\?\\UNC\\server\\share\\", L"\\\\?\\UNC\\server\\share\\"},
      {"ExtendedNetworkLowerCase", L"\\\\?\\unc\\server\\share\\a\\..\\b", L"\\\\?\\unc\\server\\share\\b"},
  };
}

class FileSystemForm : public ::testing::TestWithParam<TFormCase> {};

TEST_P(FileSystemForm, IsExtendedLengthFromMaxPathOnAndNormalisedThere) {
  // Comparing UTF-8 texts lets a failure show readable paths.
  EXPECT_EQ(Utf8(FileSystemPath(GetParam().Path)), Utf8(GetParam().Expected));
}

// Each label becomes the test's name, so labels must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Paths, FileSystemForm, ::testing::ValuesIn(FormCases()),
                         [](const ::testing::TestParamInfo<TFormCase>& info) { return std::string(info.param.Label); });
}  // namespace

// A folder that already ends in a separator of either kind gets no second one, and its own kind is
// kept ("C:/app/"). A share without a trailing separator gets a backslash.
TEST(PathJoin, PutsExactlyOneSeparatorBetweenFolderAndNameAndKeepsRoots) {
  const struct {
    std::wstring Folder, Name, Joined;
  } cases[] = {
      {L"C:\\app", L"index.html", L"C:\\app\\index.html"},
      {L"C:\\app\\", L"index.html", L"C:\\app\\index.html"},
      {L"C:/app/", L"index.html", L"C:/app/index.html"},
      {L"C:\\", L"index.html", L"C:\\index.html"},
      {L"\\\\?\\C:\\", L"index.html", L"\\\\?\\C:\\index.html"},
      {L"\\\\?\\C:\\app\\", L"*.*", L"\\\\?\\C:\\app\\*.*"},
      {L"\\\\server\\share\\", L"a.html", L"\\\\server\\share\\a.html"},
      {L"\\\\server\\share", L"a.html", L"\\\\server\\share\\a.html"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8(JoinPath(c.Folder, c.Name)), Utf8(c.Joined)) << Utf8(c.Folder);
}
