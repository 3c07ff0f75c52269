#pragma once
// The browser events that reach the host, under the names the host sees; the event action
// (zkTamrelOnEvent) accepts exactly these. GotFocus and LostFocus (the WebView got or lost the
// keyboard focus) carry empty details.
inline constexpr wchar_t kNavigationStartingEvent[] = L"NavigationStarting";
inline constexpr wchar_t kNavigationCompletedEvent[] = L"NavigationCompleted";
inline constexpr wchar_t kContentLoadingEvent[] = L"ContentLoading";
inline constexpr wchar_t kTitleChangedEvent[] = L"TitleChanged";
inline constexpr wchar_t kSourceChangedEvent[] = L"SourceChanged";
inline constexpr wchar_t kProcessFailedEvent[] = L"ProcessFailed";
inline constexpr wchar_t kGotFocusEvent[] = L"GotFocus";
inline constexpr wchar_t kLostFocusEvent[] = L"LostFocus";

inline constexpr const wchar_t* kBrowserEventNames[] = {
    kNavigationStartingEvent, kNavigationCompletedEvent, kContentLoadingEvent, kTitleChangedEvent,
    kSourceChangedEvent,      kProcessFailedEvent,       kGotFocusEvent,       kLostFocusEvent};
