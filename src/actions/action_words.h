#pragma once
// The words the information, browser-control and print actions accept, in the order the editor
// offers them.
inline constexpr wchar_t kInfoURL[] = L"URL";
inline constexpr wchar_t kInfoTitle[] = L"TITLE";
inline constexpr wchar_t kInfoCanGoBack[] = L"CAN_GO_BACK";
inline constexpr wchar_t kInfoCanGoForward[] = L"CAN_GO_FORWARD";
inline constexpr wchar_t kInfoWebViewCreated[] = L"WEBVIEW_CREATED";
inline constexpr const wchar_t* kInformationKinds[] = {kInfoURL, kInfoTitle, kInfoCanGoBack, kInfoCanGoForward,
                                                       kInfoWebViewCreated};

inline constexpr wchar_t kCommandBack[] = L"BACK";
inline constexpr wchar_t kCommandForward[] = L"FORWARD";
inline constexpr wchar_t kCommandRefresh[] = L"REFRESH";
inline constexpr wchar_t kCommandStop[] = L"STOP";
inline constexpr const wchar_t* kBrowserCommands[] = {kCommandBack, kCommandForward, kCommandRefresh, kCommandStop};

inline constexpr wchar_t kPrintDialogBrowser[] = L"browser";
inline constexpr wchar_t kPrintDialogSystem[] = L"system";
inline constexpr const wchar_t* kPrintDialogs[] = {kPrintDialogBrowser, kPrintDialogSystem};
// zkTamrelRecovery switches the recovery after a crash on or off (letter case ignored).
inline constexpr wchar_t kRecoveryOn[] = L"on";
inline constexpr wchar_t kRecoveryOff[] = L"off";
inline constexpr const wchar_t* kRecoverySettings[] = {kRecoveryOn, kRecoveryOff};
// zkTamrelHostReturn: how the answer's value reaches the page (letter case ignored).
inline constexpr wchar_t kAnswerJson[] = L"json";
inline constexpr wchar_t kAnswerText[] = L"text";
inline constexpr wchar_t kAnswerError[] = L"error";
inline constexpr const wchar_t* kAnswerKinds[] = {kAnswerJson, kAnswerText, kAnswerError};
