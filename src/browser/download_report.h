#pragma once
// The JSON line a download's end gives the publication's variable:
// {"url":"...","file":"...","state":"completed","bytes":1234,"reason":""}. state is completed,
// interrupted or blocked; reason the runtime's interrupt reason in lower case
// ("network_failed", "user_canceled"), empty when there is none.
#include <cstdint>
#include <string>
#include "webview2/webview2_downloads.h"

std::wstring DownloadReasonName(COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON reason);
std::wstring DownloadReportJson(const std::wstring& url, const std::wstring& file, const std::wstring& state,
                                int64_t bytes, const std::wstring& reason);
