#pragma once
#include <string>

// The bridge script and the console-capture script injected into every document: the text of
// src/browser/scripts/*.js, lines broken by LF, without a break after the last line.
const std::wstring& BridgeScript();
const std::wstring& ConsoleCaptureScript();
// The text the browser host stores in its InitScript list: bridge, LF, CR, console capture.
// The list registers each of its lines ended by CR LF.
const std::wstring& StoredPageScriptText();
