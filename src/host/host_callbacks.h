#pragma once
// The callbacks the host hands over, kept in the host layer's own state (host_services.cpp) and
// reached only through these functions: null until the host hands them over. The entry points
// store them; the catalogue registration adds its actions through AddHostAction; everything
// else calls the host through HostServices(). The host value and the third value of
// nbRegisterPlugIn are kept as the host hands them and never read.
#include <string>
#include "host/host_abi.h"

// nbInitPlugIn's first argument.
void KeepHostValue(int32_t value);
// nbRegisterPlugIn's four arguments, stored before anything else runs.
void TakeRegisterCallbacks(TAddActionProc addAction, TAddFileProc addFile, uint32_t third,
                           TSetVariableProc setVariable);
void TakeRunScriptCallback(TRunScriptProc runScript);
void TakeInterfaceAccessCallback(TInterfaceAccessProc interfaceAccess);

// Whether the host has handed over its add-action callback.
bool CanAddHostActions();
// One add-action call exactly as the host takes it; nothing when there is no callback.
void AddHostAction(int32_t id, const char* name, const char* hint, int32_t count, int32_t highIndex,
                   const uint8_t* types);

// Puts a set-variable callback in place of the host's and gives back the one it replaced (a test
// records what the converting setter hands the host).
TSetVariableProc ReplaceSetVariableCallback(TSetVariableProc setVariable);

// Shorthands for HostServices(): each converts to the ANSI code page just before the call and
// does nothing when the host has not handed over that callback.
bool SetHostVariable(const std::wstring& name, std::wstring_view value);
// For a JSON value: characters the code page lacks become JSON escapes (JsonToAnsi).
bool SetHostJsonVariable(const std::wstring& name, std::wstring_view json);
bool RunHostScript(const std::wstring& script);
bool AddPublicationFile(const std::wstring& path);
