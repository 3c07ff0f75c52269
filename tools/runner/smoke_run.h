#pragma once
// The smoke run: loads a plug-in file once, untouched, as VisualNEO does, prints what the host
// receives (title, author, description, how many actions, groups and publication files it
// registers, what tamrelPrepareAssets reports) and returns 0 when the plug-in registered its
// actions under names of their own, set up the web libraries and left no host call unbalanced.
#include <string>

namespace runner {

int SmokeRun(const std::wstring& pluginFile);

}  // namespace runner
