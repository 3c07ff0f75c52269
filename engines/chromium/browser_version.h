#pragma once
// Browser versions as WebView2 writes them: "major.minor.build.patch", optionally followed by a
// blank and a channel name ("120.0.6099.224 beta").
#include <string>
#include <vector>

namespace chromium {

// The version in a product name such as "HeadlessChrome/120.0.6099.224" or in the line
// "Chromium 120.0.6099.224 built on Debian"; empty when there is none.
std::wstring VersionIn(const std::string& text);
// The installed browser's version (`<binary> --version`), asked once; empty when unknown.
std::wstring InstalledBrowserVersion();
// The four numbers of a version string (a channel name after a blank is ignored); false when
// the text is not such a version.
bool ParseVersion(const std::wstring& text, std::vector<unsigned long>& parts);

}  // namespace chromium
