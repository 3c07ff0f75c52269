// The IUnknown that the plug-in's COM objects share: each answers IUnknown and its one
// interface, refuses every other with a null pointer, and the last Release frees it.
#include <gtest/gtest.h>
#include <memory>
#include "webview2/com_handler.h"
#include "webview2/environment_options.h"

namespace {
// Queries `riid` and gives back the result and the pointer answered (released again).
HRESULT Query(IUnknown* object, REFIID riid, void*& answered) {
  answered = reinterpret_cast<void*>(1);
  const HRESULT hr = object->QueryInterface(riid, &answered);
  if (SUCCEEDED(hr)) static_cast<IUnknown*>(answered)->Release();
  return hr;
}
}  // namespace

TEST(ComObject, AHandlerAnswersItsInterfacesAndTheLastReleaseFreesIt) {
  const auto alive = std::make_shared<int>(0);
  ICoreWebView2ExecuteScriptCompletedHandler* handler =
      TExecuteScriptCompletedHandler::Make(L"the test", [alive](HRESULT, LPCWSTR) {}).Detach();
  ASSERT_EQ(alive.use_count(), 2);

  void* answered = nullptr;
  EXPECT_EQ(Query(handler, IID_IUnknown, answered), S_OK);
  EXPECT_EQ(answered, handler);
  EXPECT_EQ(Query(handler, ICoreWebView2ExecuteScriptCompletedHandler::Iid(), answered), S_OK);
  EXPECT_EQ(answered, handler);
  EXPECT_EQ(Query(handler, ICoreWebView2EnvironmentOptions::Iid(), answered), E_NOINTERFACE);
  EXPECT_EQ(answered, nullptr);
  EXPECT_EQ(handler->QueryInterface(IID_IUnknown, nullptr), E_POINTER);

  EXPECT_EQ(handler->AddRef(), 2u);
  EXPECT_EQ(handler->Release(), 1u);
  EXPECT_EQ(alive.use_count(), 2);
  EXPECT_EQ(handler->Release(), 0u);
  EXPECT_EQ(alive.use_count(), 1);  // the object and its callable are gone
}

TEST(ComObject, EnvironmentOptionsAnswerTheFirstOptionsInterfaceOnly) {
  const Microsoft::WRL::ComPtr<ICoreWebView2EnvironmentOptions> options =
      TEnvironmentOptions::Make(L"--flag", L"de", L"1.2.3.4", true);
  void* answered = nullptr;
  EXPECT_EQ(Query(options.Get(), ICoreWebView2EnvironmentOptions::Iid(), answered), S_OK);
  EXPECT_EQ(answered, options.Get());
  EXPECT_EQ(Query(options.Get(), ICoreWebView2ExecuteScriptCompletedHandler::Iid(), answered), E_NOINTERFACE);
  EXPECT_EQ(answered, nullptr);

  LPWSTR language = nullptr;
  ASSERT_EQ(options->get_Language(&language), S_OK);
  ASSERT_NE(language, nullptr);
  EXPECT_STREQ(language, L"de");
  CoTaskMemFree(language);
}
