// The one folder walk: its two orders, the own-files-only walk, link cycles and the policy for
// links that cannot be identified.
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "support/directory_walk.h"
#include "test_env.h"
#include "test_links.h"

using namespace testhost;

namespace {
// Returns each visited path with the folder cut off its front, so the folder must end in a
// backslash; each call also checks that the name given is the tail of its path.
std::vector<std::wstring> Walked(const std::wstring& folder, const TWalkOptions& options) {
  std::vector<std::wstring> relative;
  WalkDirectory(folder, options, [&](const std::wstring& path, const std::wstring& name) {
    EXPECT_EQ(path.substr(path.size() - name.size()), name);
    relative.push_back(path.substr(folder.size()));
  });
  return relative;
}

TWalkOptions Options(TWalkOrder order, TUnidentifiedLinks links, bool subfolders = true) {
  TWalkOptions options;
  options.Order = order;
  options.UnidentifiedLinks = links;
  options.Subfolders = subfolders;
  return options;
}

// Builds three folders and six files: three files at the top, and one file in each of sub,
// sub\deeper and Alpha.
void MakeTree(const std::wstring& dir) {
  for (const wchar_t* folder : {L"sub", L"sub\\deeper", L"Alpha"})
    ASSERT_TRUE(CreateDirectoryW((dir + folder).c_str(), nullptr));
  for (const wchar_t* file : {L"b.txt", L"A.txt", L"z", L"sub\\c.txt", L"sub\\deeper\\d.txt", L"Alpha\\e.txt"})
    ASSERT_TRUE(WriteFileBytes(dir + file, "x"));
}
}  // namespace

TEST(DirectoryWalk, FilesByNameComeBeforeEachSubfolderInTurn) {
  TScopedTempDir dir(L"walk");
  MakeTree(dir.Path());
  const auto all = Options(TWalkOrder::WoFilesByName, TUnidentifiedLinks::UlSkip);
  // The folder's own files come first, sorted by name, then each subfolder with its files, taken
  // in name order.
  EXPECT_EQ(Walked(dir.Path(), all), (std::vector<std::wstring>{L"A.txt", L"b.txt", L"z", L"Alpha\\e.txt",
                                                                L"sub\\c.txt", L"sub\\deeper\\d.txt"}));
  // With subfolders off, only the three top-level files are visited.
  const auto own = Options(TWalkOrder::WoFilesByName, TUnidentifiedLinks::UlSkip, false);
  EXPECT_EQ(Walked(dir.Path(), own), (std::vector<std::wstring>{L"A.txt", L"b.txt", L"z"}));
}

TEST(DirectoryWalk, AsFoundWalksEverySubfolderWhereItStands) {
  TScopedTempDir dir(L"walk");
  MakeTree(dir.Path());
  auto walked = Walked(dir.Path(), Options(TWalkOrder::WoAsFound, TUnidentifiedLinks::UlWalk));
  // Whatever the listing order, a subfolder's files come together, right after each other.
  const auto at = [&](const wchar_t* name) { return std::find(walked.begin(), walked.end(), name) - walked.begin(); };
  // Only a difference of exactly one shows that nothing else was visited between sub's file and
  // deeper's file.
  EXPECT_EQ(at(L"sub\\deeper\\d.txt") - at(L"sub\\c.txt"), 1) << "sub's own file, then its subfolder's";
  std::sort(walked.begin(), walked.end());
  EXPECT_EQ(walked, (std::vector<std::wstring>{L"A.txt", L"Alpha\\e.txt", L"b.txt", L"sub\\c.txt",
                                               L"sub\\deeper\\d.txt", L"z"}));
}

TEST(DirectoryWalk, ALinkCycleIsWalkedOnceAndADanglingLinkAddsNothing) {
  TScopedTempDir dir(L"walk");
  MakeTree(dir.Path());
  // The link points from inside sub back to the root, which makes a cycle.
  if (!MakeDirectoryLink(dir.Path() + L"sub\\back", dir.Path()))
    GTEST_SKIP() << "this system cannot make directory links";
  for (const auto order : {TWalkOrder::WoAsFound, TWalkOrder::WoFilesByName})
    EXPECT_EQ(Walked(dir.Path(), Options(order, TUnidentifiedLinks::UlWalk)).size(), 6u);

  // A link whose target is gone cannot be identified: walked (and empty) or skipped, never a failure.
  ASSERT_TRUE(CreateDirectoryW((dir.Path() + L"gone").c_str(), nullptr));
  // Removing the cycle first means the counts below come from the tree and the dangling link
  // alone.
  RemoveDirectoryLink(dir.Path() + L"sub\\back");
  if (!MakeDirectoryLink(dir.Path() + L"dangling", dir.Path() + L"gone")) GTEST_SKIP();
  ASSERT_TRUE(RemoveDirectoryW((dir.Path() + L"gone").c_str()));
  // Skipping the link that cannot be identified adds nothing to the six files.
  EXPECT_EQ(Walked(dir.Path(), Options(TWalkOrder::WoFilesByName, TUnidentifiedLinks::UlSkip)).size(), 6u);
  // Walking it also adds nothing, because its target no longer exists.
  EXPECT_EQ(Walked(dir.Path(), Options(TWalkOrder::WoAsFound, TUnidentifiedLinks::UlWalk)).size(), 6u);
}
