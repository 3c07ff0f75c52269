#pragma once
// The HTTP answer to one request for a served folder's file, as a static file server gives it:
// GET and HEAD only (405 with "Allow: GET, HEAD" for any other method), HEAD without the body,
// one byte range of a "Range: bytes=..." header honoured (206 with Content-Range, 416 when it
// lies beyond the file), "Accept-Ranges: bytes" on every file.
#include <string>
#include <utility>
#include <vector>

#include "served_files.h"

namespace chromium {

struct TServedAnswer {
  int Status = 200;
  std::vector<std::pair<std::string, std::string>> Headers;  // besides Content-Type and the access headers
  std::string ContentType;
  std::string Body;
};

// `file` is what the folder holds for the request's path (or a refusal).
TServedAnswer AnswerRequest(const std::string& method, const std::string& rangeHeader, TServedFile file);

}  // namespace chromium
