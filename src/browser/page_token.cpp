#include "browser/page_token.h"
#include <windows.h>
#include <ntsecapi.h>
#include <cstdint>
#include "support/errors.h"
#include "support/text.h"

std::wstring NewPageToken() {
  uint32_t bits[4] = {};
  // RtlGenRandom: the system's generator, in advapi32 since Windows XP.
  if (!RtlGenRandom(bits, sizeof(bits))) Fail(L"The system gave no random bytes for the page token.");
  std::wstring token = L"__TAMREL_";
  for (const uint32_t part : bits) token += HexUpper8(part);
  return token + L"__";
}
