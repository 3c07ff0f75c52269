#pragma once
// Process-wide callback slots handed over by the host; null until it does. The entry points
// fill them; the host services call them, except AddActionCallback, which the catalogue
// registration calls directly (nbRegisterPlugIn has checked it first). HostValue and
// HostThirdValue are kept as the host hands them and never read.
#include <string>
#include "host/host_abi.h"

extern TAddActionProc AddActionCallback;
extern TAddFileProc nbAddFile;
extern uint32_t HostThirdValue;
extern TSetVariableProc SetVariableCallback;
extern TRunScriptProc RunScriptCallback;
extern TInterfaceAccessProc InterfaceAccessCallback;
extern int32_t HostValue;

// Shorthands for HostServices(): each converts to the ANSI code page just before the call and
// does nothing when the host has not handed over that callback.
bool SetHostVariable(const std::wstring& name, std::wstring_view value);
// For a JSON value: characters the code page lacks become JSON escapes (JsonToAnsi).
bool SetHostJsonVariable(const std::wstring& name, std::wstring_view json);
bool RunHostScript(const std::wstring& script);
bool AddPublicationFile(const std::wstring& path);
