/*
 * Produces the answers of the argument object for one received web message. Also provides
 * JsonQuote, which turns text into a JSON string literal for messages posted as strings.
 */
#include "web_message_args.h"

#include <cwchar>

#include "com_strings.h"
#include "engine_core.h"

namespace engine {

namespace {
bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
}  // namespace

std::wstring JsonQuote(const std::wstring& text) {
  std::wstring out = L"\"";
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    // A lone surrogate is written as its escape, as the page's JSON.stringify writes it; a pair as it is.
    const bool paired = (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ||
                        (IsLowSurrogate(c) && i > 0 && IsHighSurrogate(text[i - 1]));
    const bool lone = (IsHighSurrogate(c) || IsLowSurrogate(c)) && !paired;
    switch (c) {
      case L'"': out += L"\\\""; break;
      case L'\\': out += L"\\\\"; break;
      case L'\n': out += L"\\n"; break;
      case L'\r': out += L"\\r"; break;
      case L'\t': out += L"\\t"; break;
      case L'\b': out += L"\\b"; break;
      case L'\f': out += L"\\f"; break;
      default:
        if (c < 0x20 || lone) {
          wchar_t buf[8];
          swprintf(buf, 8, L"\\u%04x", static_cast<unsigned>(c));
          out += buf;
        } else {
          out += c;
        }
    }
  }
  out += L'"';
  return out;
}

HRESULT TWebMessageArgs::get_Source(LPWSTR* value) {
  Behaviour().Record(L"get_Source", L"", FWebview);
  return CopyOutString(FSource, value);
}

HRESULT TWebMessageArgs::get_WebMessageAsJson(LPWSTR* value) {
  Behaviour().Record(L"get_WebMessageAsJson", L"", FWebview);
  // A string message is quoted on the way out, so hi becomes "hi". Any other message is already
  // JSON and is returned as is.
  return CopyOutString(FIsString ? JsonQuote(FText) : FText, value);
}

HRESULT TWebMessageArgs::TryGetWebMessageAsString(LPWSTR* value) {
  Behaviour().Record(L"TryGetWebMessageAsString", L"", FWebview);
  if (!value) return E_POINTER;
  *value = nullptr;
  if (!FIsString) return E_INVALIDARG;
  return CopyOutWholeString(FText, value);
}

}  // namespace engine
