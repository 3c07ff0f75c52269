#pragma once
// Arguments of one WebMessageReceived delivery. A message the page posted as a string gives
// its text through TryGetWebMessageAsString; any other value fails there with E_INVALIDARG,
// as the runtime does, and is only available as JSON.
#include <cstdint>
#include <string>

#include "com_object.h"
#include "engine_abi.h"

namespace engine {

class TWebMessageArgs final : public TComObject<engine_abi::ICoreWebView2WebMessageReceivedEventArgs,
                                                engine_abi::IID_ICoreWebView2WebMessageReceivedEventArgs> {
 public:
  TWebMessageArgs(int32_t webview, std::wstring source, std::wstring text, bool isString)
      : FWebview(webview), FSource(std::move(source)), FText(std::move(text)), FIsString(isString) {}
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* value) override;

 private:
  int32_t FWebview;
  std::wstring FSource;
  std::wstring FText;  // the string, or the JSON of a non-string message
  bool FIsString;
};

// JSON string literal of text (quotes, backslashes and control characters escaped).
std::wstring JsonQuote(const std::wstring& text);

}  // namespace engine
