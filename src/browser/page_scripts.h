#pragma once
#include <string>

// The bridge script and the console-capture script injected into every document: the text of
// src/browser/scripts/*.js, lines broken by LF, without a break after the last line.
const std::wstring& BridgeScript();
const std::wstring& ConsoleCaptureScript();
// The text a browser host stores in its InitScript list: bridge, LF, CR, console capture.
// The list registers each of its lines ended by CR LF.
const std::wstring& StoredPageScriptText();
// Where the scripts' text holds the token that marks the plug-in's own page messages, and
// the stored text with a browser host's own token (page_token.h) there.
extern const wchar_t kPageTokenPlaceholder[];
std::wstring StoredPageScriptTextFor(const std::wstring& token);
