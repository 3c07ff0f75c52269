#pragma once
// The one place the plug-in starts another program for a page: a link or new window that the
// publication sends to the user's default browser (zkTamrelLinks). The shell's ShellExecuteW,
// called through the plug-in's import table, which the tests replace.
#include <string>

// Opens an http or https URL in the user's default browser; false for any other URL (never a
// file or program a page names) and when the shell refused.
bool OpenInDefaultBrowser(const std::wstring& url);
