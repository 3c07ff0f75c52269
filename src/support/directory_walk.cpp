/*
 * Walks a folder tree depth first with an explicit stack of frames instead of recursion. Enter
 * reads a folder's whole listing into a frame, sorts it when asked, and pushes it. Run takes the
 * next entry of the top frame: it reports a file, enters a subfolder, and pops the frame once it
 * is used up. Identities of entered folders are kept in a set, so each physical directory is read
 * once.
 */
#include "support/directory_walk.h"
#include <algorithm>
#include <memory>
#include <set>
#include <vector>
#include "support/file_system.h"
#include "support/file_system_path.h"
#include "support/text.h"

namespace {
struct TEntry {
  std::wstring Name;
  bool Directory;
};

// One folder being walked: its entries, read in full, and the next one to handle.
struct TFrame {
  std::wstring Folder;
  std::vector<TEntry> Entries;
  size_t Next = 0;
};

bool IsDotEntry(const wchar_t* name) {
  return (name[0] == L'.' && name[1] == L'\0') || (name[0] == L'.' && name[1] == L'.' && name[2] == L'\0');
}

bool LessIgnoringCase(const TEntry& a, const TEntry& b) {
  const std::wstring ua = UpperAscii(a.Name), ub = UpperAscii(b.Name);
  // A tie on the upper-cased name falls back to the exact name, so "a.txt" and "A.txt" get a fixed
  // order: "A.txt" comes first, since 'A' sorts below 'a'.
  return ua != ub ? ua < ub : a.Name < b.Name;
}

std::vector<TEntry> ReadEntries(const std::wstring& folder) {
  std::vector<TEntry> entries;
  WIN32_FIND_DATAW data;
  TFindHandle find(FindFirst(JoinPath(folder, L"*"), data));
  // A folder that cannot be listed gives no entries and is walked as empty.
  if (!find) return entries;
  do {
    if (!IsDotEntry(data.cFileName))
      entries.push_back({data.cFileName, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileW(find.Get(), &data));
  return entries;
}

class TWalk {
 public:
  explicit TWalk(const TWalkOptions& options) : FOptions(options) {}

  void Enter(const std::wstring& folder) {
    TDirectoryId id;
    if (ReadDirectoryId(folder, id)) {
      // A directory already entered by any path is skipped. One whose identity cannot be read is
      // never recorded, so under UlWalk it may be read again.
      if (!FVisited.insert(id).second) return;
    } else if (FOptions.UnidentifiedLinks == TUnidentifiedLinks::UlSkip &&
               (AttributesAt(folder) & FILE_ATTRIBUTE_REPARSE_POINT)) {
      return;
    }
    auto frame = std::make_unique<TFrame>();
    frame->Folder = folder;
    frame->Entries = ReadEntries(folder);
    if (FOptions.Order == TWalkOrder::WoFilesByName) {
      // Files come before folders, each keeping listing order, and then each part is sorted on its
      // own.
      auto firstFolder = std::stable_partition(frame->Entries.begin(), frame->Entries.end(),
                                               [](const TEntry& e) { return !e.Directory; });
      std::sort(frame->Entries.begin(), firstFolder, LessIgnoringCase);
      std::sort(firstFolder, frame->Entries.end(), LessIgnoringCase);
    }
    FStack.push_back(std::move(frame));
  }

  void Run(const std::function<void(const std::wstring&, const std::wstring&)>& onFile) {
    while (!FStack.empty()) {
      TFrame& top = *FStack.back();
      if (top.Next == top.Entries.size()) {
        FStack.pop_back();
        continue;
      }
      const TEntry entry = top.Entries[top.Next++];
      const std::wstring path = JoinPath(top.Folder, entry.Name);
      if (!entry.Directory)
        onFile(path, entry.Name);
      else if (FOptions.Subfolders)
        Enter(path);  // its entries come next, before the rest of this folder
    }
  }

 private:
  TWalkOptions FOptions;
  std::vector<std::unique_ptr<TFrame>> FStack;
  std::set<TDirectoryId> FVisited;
};
}  // namespace

void WalkDirectory(const std::wstring& folder, const TWalkOptions& options,
                   const std::function<void(const std::wstring& path, const std::wstring& name)>& onFile) {
  TWalk walk(options);
  walk.Enter(folder);
  walk.Run(onFile);
}
