#pragma once
// The file a download becomes in the publication's download folder. The name comes from the
// page (its link, its server's Content-Disposition), so it is hostile: only its last part is
// kept, without separators, characters Windows refuses, ".." or a device name, and the file
// always lands directly inside the folder. A name that is taken gets a number: "file (1).ext".
#include <functional>
#include <string>

// A plain file name made from what the runtime suggests (a full path or a bare name):
// "download" when nothing usable is left.
std::wstring SafeDownloadName(const std::wstring& suggested);

// folder\name, or folder\"stem (n).ext" with the smallest n from 1 for which taken answers
// false; empty when even n = 9999 is taken.
std::wstring FreeDownloadPath(const std::wstring& folder, const std::wstring& name,
                              const std::function<bool(const std::wstring& path)>& taken);
