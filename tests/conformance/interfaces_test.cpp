// The webview's own interfaces: the environment it was created in, and the later interfaces a
// runtime that does not know them refuses.
#include "conformance.h"

namespace conformance {
namespace {

class Interfaces : public ClientTest {};

TEST_F(Interfaces, GetEnvironmentGivesTheEnvironmentThatCreatedTheWebview) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2_2::get_Environment: 'Exposes the CoreWebView2Environment used to create this "
      "CoreWebView2.' (an [out, retval] COM pointer: the caller owns a reference)");
  ComPtr<ICoreWebView2_2> webview2;
  ASSERT_EQ(S_OK, FClient.WebView()->QueryInterface(ICoreWebView2_2::Iid(), &webview2));
  ComPtr<ICoreWebView2Environment> environment;
  ASSERT_EQ(S_OK, webview2->get_Environment(&environment));
  ASSERT_NE(nullptr, environment.Get());
  // The same object: one IUnknown identity.
  ComPtr<IUnknown> given, created;
  ASSERT_EQ(S_OK, environment->QueryInterface(IID_IUnknown, &given));
  ASSERT_EQ(S_OK, FClient.Environment()->QueryInterface(IID_IUnknown, &created));
  EXPECT_EQ(created.Get(), given.Get());
  // The reference is the caller's: releasing it twice more than the client's own would end it.
  const ULONG withOurs = environment->AddRef();
  environment->Release();
  environment.Reset();
  const ULONG without = FClient.Environment()->AddRef();
  FClient.Environment()->Release();
  EXPECT_EQ(withOurs - 1, without);
  EXPECT_EQ(E_POINTER, webview2->get_Environment(nullptr));
}

TEST_F(Interfaces, GetEnvironmentFailsWithInvalidStateOnceTheControllerClosed) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2Controller::Close: 'all other methods and properties ... fail with "
      "HRESULT_FROM_WIN32(ERROR_INVALID_STATE)' once the webview is closed");
  ComPtr<ICoreWebView2_2> webview2;
  ASSERT_EQ(S_OK, FClient.WebView()->QueryInterface(ICoreWebView2_2::Iid(), &webview2));
  ASSERT_EQ(S_OK, FClient.Controller()->Close());
  ComPtr<ICoreWebView2Environment> environment;
  EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_INVALID_STATE), webview2->get_Environment(&environment));
  EXPECT_EQ(nullptr, environment.Get());
}

// Interfaces of runtimes newer than this engine: ICoreWebView2_17 (SharedBuffer) and
// ICoreWebView2Environment12 (CreateSharedBuffer).
constexpr IID kWebView17 = {0x702e75d4, 0xfd44, 0x434d, {0x9d, 0x70, 0x1a, 0x68, 0xa6, 0xb1, 0x19, 0x2a}};
constexpr IID kEnvironment12 = {0xf503db9b, 0x739f, 0x48dd, {0xb1, 0x51, 0xfd, 0xfc, 0xf2, 0x53, 0xf5, 0x4e}};

TEST_F(Interfaces, AnInterfaceTheRuntimeDoesNotOfferIsRefusedWithNoInterface) {
  CONFORMANCE_SOURCE(
      "Microsoft WebView2 'Feature detection': QueryInterface for an interface of a later SDK fails with "
      "E_NOINTERFACE on an older runtime (IUnknown::QueryInterface: the out pointer is set to null)");
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(E_NOINTERFACE, FClient.WebView()->QueryInterface(kWebView17, &object));
  EXPECT_EQ(nullptr, object);
  object = reinterpret_cast<void*>(1);
  EXPECT_EQ(E_NOINTERFACE, FClient.Environment()->QueryInterface(kEnvironment12, &object));
  EXPECT_EQ(nullptr, object);
}

}  // namespace
}  // namespace conformance
