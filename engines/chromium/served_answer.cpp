/*
 * Builds the HTTP answer for one served-folder request from the method, the Range header and the
 * file lookup. AnswerRequest turns other methods away first and makes a refused or missing file
 * into a plain-text error. Otherwise it asks ParseRange which slice of the file to send.
 * Content-Length is set last from the chosen body, and only then is the body dropped for HEAD.
 */
#include "served_answer.h"

#include <cstdlib>

namespace chromium {
namespace {

constexpr char kPlainText[] = "text/plain; charset=utf-8";

std::string Trimmed(const std::string& text) {
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return std::string();
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

bool Digits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

enum class TRange { None, Satisfiable, Unsatisfiable };

// One "bytes=first-last", "bytes=first-" or "bytes=-suffix" range of a file of `size` bytes.
// Several ranges, other units or a malformed header are ignored (the whole file), as RFC 9110
// lets a server do.
TRange ParseRange(const std::string& header, size_t size, size_t* first, size_t* last) {
  // Examples for a 1000-byte file: "bytes=-200" gives 800-999 and "bytes=500-" gives 500-999.
  // "bytes=900-5000" is clipped to 900-999. "bytes=1000-" and "bytes=-0" are unsatisfiable, and
  // "bytes=5-3" is ignored.
  std::string value = Trimmed(header);
  if (value.compare(0, 6, "bytes=") != 0) return TRange::None;
  value = Trimmed(value.substr(6));
  if (value.find(',') != std::string::npos) return TRange::None;
  const size_t dash = value.find('-');
  if (dash == std::string::npos) return TRange::None;
  const std::string from = Trimmed(value.substr(0, dash)), to = Trimmed(value.substr(dash + 1));
  if (from.empty()) {
    // The 15-digit cap keeps strtoull far below overflow.
    if (!Digits(to) || to.size() > 15) return TRange::None;
    const size_t suffix = static_cast<size_t>(std::strtoull(to.c_str(), nullptr, 10));
    if (suffix == 0 || size == 0) return TRange::Unsatisfiable;
    *first = suffix >= size ? 0 : size - suffix;
    *last = size - 1;
    return TRange::Satisfiable;
  }
  if (!Digits(from) || from.size() > 15 || (!to.empty() && (!Digits(to) || to.size() > 15))) return TRange::None;
  const unsigned long long start = std::strtoull(from.c_str(), nullptr, 10);
  const unsigned long long end = to.empty() ? size - 1 : std::strtoull(to.c_str(), nullptr, 10);
  if (!to.empty() && end < start) return TRange::None;
  // For an empty file every start is caught here, so the wrapped value of size - 1 from the
  // open-ended case is never stored.
  if (start >= size) return TRange::Unsatisfiable;
  *first = static_cast<size_t>(start);
  *last = static_cast<size_t>(end >= size ? size - 1 : end);
  return TRange::Satisfiable;
}

}  // namespace

TServedAnswer AnswerRequest(const std::string& method, const std::string& rangeHeader, TServedFile file) {
  TServedAnswer answer;
  const bool head = method == "HEAD";
  if (method != "GET" && !head) {
    answer.Status = 405;
    answer.Headers.emplace_back("Allow", "GET, HEAD");
    answer.ContentType = kPlainText;
    return answer;
  }
  if (file.Status != 200) {
    answer.Status = file.Status;
    answer.ContentType = kPlainText;
    answer.Body = file.Status == 403 ? "403 Forbidden" : "404 Not Found";
  } else {
    answer.ContentType = file.MimeType;
    answer.Headers.emplace_back("Accept-Ranges", "bytes");
    const size_t size = file.Body.size();
    size_t first = 0, last = 0;
    switch (ParseRange(rangeHeader, size, &first, &last)) {
      case TRange::None: answer.Body = std::move(file.Body); break;
      case TRange::Satisfiable:
        answer.Status = 206;
        answer.Headers.emplace_back("Content-Range", "bytes " + std::to_string(first) + "-" + std::to_string(last) +
                                                         "/" + std::to_string(size));
        // first is at most last, and last is at most size - 1, so the slice stays inside the body.
        answer.Body = file.Body.substr(first, last - first + 1);
        break;
      case TRange::Unsatisfiable:
        answer.Status = 416;
        answer.Headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
        answer.ContentType = kPlainText;
        break;
    }
  }
  // Counted after the range and error cases, so it matches the body that GET would send.
  answer.Headers.emplace_back("Content-Length", std::to_string(answer.Body.size()));
  if (head) answer.Body.clear();  // the length of what GET would send, no content
  return answer;
}

}  // namespace chromium
