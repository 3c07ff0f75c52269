/*
 * Builds the one-line JSON record reported when a download ends and names the runtime's interrupt
 * reason. DownloadReasonName indexes kReasons by the enum value; DownloadReportJson joins url,
 * file, state, bytes and reason in that fixed order, escaping each text field through Quoted.
 */
#include "browser/download_report.h"

namespace {
// By COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON.
const wchar_t* const kReasons[] = {L"",
                                   L"file_failed",
                                   L"file_access_denied",
                                   L"file_no_space",
                                   L"file_name_too_long",
                                   L"file_too_large",
                                   L"file_malicious",
                                   L"file_transient_error",
                                   L"file_blocked_by_policy",
                                   L"file_security_check_failed",
                                   L"file_too_short",
                                   L"file_hash_mismatch",
                                   L"network_failed",
                                   L"network_timeout",
                                   L"network_disconnected",
                                   L"network_server_down",
                                   L"network_invalid_request",
                                   L"server_failed",
                                   L"server_no_range",
                                   L"server_bad_content",
                                   L"server_unauthorized",
                                   L"server_certificate_problem",
                                   L"server_forbidden",
                                   L"server_unexpected_response",
                                   L"server_content_length_mismatch",
                                   L"server_cross_origin_redirect",
                                   L"user_canceled",
                                   L"user_shutdown",
                                   L"user_paused",
                                   L"download_process_crashed"};

// A JSON string: quotes, backslashes and control characters escaped.
std::wstring Quoted(const std::wstring& text) {
  static const wchar_t kHex[] = L"0123456789abcdef";
  std::wstring out = L"\"";
  for (wchar_t c : text) {
    if (c == L'"' || c == L'\\') {
      out += L'\\';
      out += c;
    } else if (c < 0x20) {
      out += L"\\u00";
      out += kHex[(c >> 4) & 0xF];
      out += kHex[c & 0xF];
    } else {
      out += c;
    }
  }
  return out + L"\"";
}
}  // namespace

std::wstring DownloadReasonName(COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON reason) {
  // The table holds 30 entries, 0 to 29; any other value, e.g. 40 or -1, becomes "reason_40" or
  // "reason_-1" instead of reading past the table.
  if (reason >= 0 && reason < static_cast<int32_t>(sizeof(kReasons) / sizeof(kReasons[0]))) return kReasons[reason];
  return L"reason_" + std::to_wstring(reason);
}

std::wstring DownloadReportJson(const std::wstring& url, const std::wstring& file, const std::wstring& state,
                                int64_t bytes, const std::wstring& reason) {
  // bytes goes out as a bare JSON number; a URL or file name containing quotes or backslashes
  // still stays one valid string.
  return L"{\"url\":" + Quoted(url) + L",\"file\":" + Quoted(file) + L",\"state\":" + Quoted(state) + L",\"bytes\":" +
         std::to_wstring(bytes) + L",\"reason\":" + Quoted(reason) + L"}";
}
