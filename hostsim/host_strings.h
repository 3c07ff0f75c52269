#pragma once
// The host's string memory: a text crosses between host and plug-in as a zero-terminated ANSI
// buffer from GlobalAlloc (fixed memory). The host frees with GlobalFree the buffers the
// plug-in hands it (nbInitPlugIn's texts), and answers an interface request by putting a buffer
// of its own in the plug-in's variable, whose old buffer it frees; the plug-in frees the new one.
#include <string>

namespace hostsim {

char* NewHostString(const std::string& text);  // null when the memory cannot be had
void FreeHostString(char*& buffer);            // GlobalFree, then null; a null buffer is left alone
// Frees *variable and puts a new host string holding `text` in its place.
void ReplaceHostString(char** variable, const std::string& text);

}  // namespace hostsim
