/*
 * Allocates, frees and replaces host strings as fixed GlobalAlloc blocks copied with their
 * terminator; freeing nulls the variable, so a second free does nothing.
 */
#include "host_strings.h"
#include <windows.h>
#include <cstring>

namespace hostsim {

char* NewHostString(const std::string& text) {
  auto p = static_cast<char*>(GlobalAlloc(GMEM_FIXED, text.size() + 1));
  if (p) std::memcpy(p, text.c_str(), text.size() + 1);
  return p;
}

void FreeHostString(char*& buffer) {
  if (buffer) GlobalFree(buffer);
  buffer = nullptr;
}

void ReplaceHostString(char** variable, const std::string& text) {
  FreeHostString(*variable);
  *variable = NewHostString(text);
}

}  // namespace hostsim
