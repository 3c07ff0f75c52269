/*
 * Lists the files of a folder tree whose names match a wildcard pattern, with ASCII letters
 * compared without case. ListMatchingFiles walks each folder's files first, by name, skips links
 * that cannot be identified, and asks MatchesWildcard about every file name.
 */
#include "publishing/asset_listing.h"
#include "support/directory_walk.h"
#include "support/text.h"

bool MatchesWildcard(const std::wstring& name, const std::wstring& pattern) {
  // Greedy match with backtracking to the last "*".
  size_t n = 0, p = 0, starP = std::wstring::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == L'?' || UpperAsciiChar(pattern[p]) == UpperAsciiChar(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == L'*') {
      starP = p++;
      starN = n;
    } else if (starP != std::wstring::npos) {
      // After a mismatch, the last star takes one more character and matching resumes just after
      // it: for name "ab.txt" and pattern "*.txt", n moves to 1, then to 2, where ".txt" matches.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

std::vector<std::wstring> ListMatchingFiles(const std::wstring& folder, const std::wstring& pattern,
                                            bool allSubfolders) {
  std::vector<std::wstring> out;
  TWalkOptions options;
  options.Order = TWalkOrder::WoFilesByName;
  options.UnidentifiedLinks = TUnidentifiedLinks::UlSkip;
  options.Subfolders = allSubfolders;
  WalkDirectory(folder, options, [&](const std::wstring& path, const std::wstring& name) {
    if (MatchesWildcard(name, pattern)) out.push_back(path);
  });
  return out;
}
