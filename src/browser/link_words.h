#pragma once
// The words of zkTamrelLinks, in the order its editor offers them (the first is the default).
inline constexpr wchar_t kLinksBlock[] = L"block";
inline constexpr wchar_t kLinksBrowser[] = L"browser";
inline constexpr wchar_t kLinksSame[] = L"same";
inline constexpr wchar_t kLinksWindow[] = L"window";
inline constexpr const wchar_t* kOtherLinkWords[] = {kLinksBlock, kLinksBrowser};
inline constexpr const wchar_t* kNewWindowWords[] = {kLinksWindow, kLinksSame, kLinksBrowser, kLinksBlock};
