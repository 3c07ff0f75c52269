// DownloadStarting (ICoreWebView2_4): a download a page starts reaches the client, which can
// drop it (Cancel) or choose its file (ResultFilePath); the operation reports its end.
#include "conformance.h"
#include "webview2/com_handler.h"
#include "webview2/webview2_downloads.h"
#include "webview2/webview2_later.h"

#include <cstdio>

namespace conformance {
namespace {

using TStartingHandler =
    TComHandlerOf<ICoreWebView2DownloadStartingEventHandler, ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs*>;
using TStateHandler = TComHandlerOf<ICoreWebView2StateChangedEventHandler, ICoreWebView2DownloadOperation*, IUnknown*>;

// How one download ended, as its operation reported it.
struct TEnded {
  // The -1 values stay in place when a getter does not fill its field, which keeps them apart from
  // the real values the tests expect.
  COREWEBVIEW2_DOWNLOAD_STATE TState = -1;
  COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON Reason = -1;
  INT64 Bytes = -1;
};

class Downloads : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so this check stops the
    // rest of the setup once the client could not start.
    if (HasFatalFailure()) return;
    FSite.Write(L"index.html", "<title>files</title><a href=\"data.txt\" download>data</a>");
    FSite.Write(L"data.txt", "0123456789");
    ComPtr<ICoreWebView2_3> webview3;
    ASSERT_EQ(S_OK, FClient.WebView()->QueryInterface(ICoreWebView2_3::Iid(), &webview3));
    ASSERT_EQ(S_OK, webview3->SetVirtualHostNameToFolderMapping(L"files.example", FSite.Path().c_str(),
                                                                COREWEBVIEW2_HOST_RESOURCE_ACCESS_KIND_DENY));
    // ICoreWebView2_4 is the interface that carries add_DownloadStarting.
    ASSERT_EQ(S_OK, FClient.WebView()->QueryInterface(ICoreWebView2_4::Iid(), &FWebview4));
  }
  // Handles DownloadStarting with decide(args) and watches each download's end.
  void Handle(std::function<void(ICoreWebView2DownloadStartingEventArgs*)> decide) {
    EventRegistrationToken token{};
    ASSERT_EQ(S_OK, FWebview4->add_DownloadStarting(
                        TStartingHandler::Make(
                            L"download",
                            [this, decide](ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* a) {
                              ++FStarted;
                              // decide runs before the operation is fetched, so Cancel, Handled
                              // and ResultFilePath are already set when the handler returns.
                              decide(a);
                              ComPtr<ICoreWebView2DownloadOperation> operation;
                              a->get_DownloadOperation(&operation);
                              if (!operation) return;
                              // Keeps a reference to each operation so that it and its
                              // StateChanged handler stay alive until the download ends.
                              FOperations.push_back(operation);
                              EventRegistrationToken t{};
                              operation->add_StateChanged(
                                  TStateHandler::Make(L"state",
                                                      [this](ICoreWebView2DownloadOperation* op, IUnknown*) {
                                                        TEnded e;
                                                        op->get_State(&e.TState);
                                                        op->get_InterruptReason(&e.Reason);
                                                        op->get_BytesReceived(&e.Bytes);
                                                        // Only states other than 0 are recorded, so FEnded
                                                        // collects the ends the tests read, never the start
                                                        // of the download.
                                                        if (e.TState != 0) FEnded.push_back(e);
                                                      })
                                      .Get(),
                                  &t);
                            })
                            .Get(),
                        &token));
    ASSERT_TRUE(FClient.NavigateAndWait(L"https://files.example/index.html"));
    // The "1" shows only that the click ran; the download starts afterwards, which is why the
    // tests then wait for FEnded.
    EXPECT_EQ(L"1", FClient.Eval(L"document.querySelector('a').click(); 1"));
  }

  // Each member folder is created with the fixture and removed with it, so every test starts with
  // an empty site and an empty target.
  TTempFolder FSite{L"files"};
  TTempFolder FTarget{L"saved"};
  ComPtr<ICoreWebView2_4> FWebview4;
  std::vector<ComPtr<ICoreWebView2DownloadOperation>> FOperations;
  std::vector<TEnded> FEnded;
  int FStarted = 0;
};

TEST_F(Downloads, ResultFilePathSetsWhereTheFileIsSaved) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2DownloadStartingEventArgs::put_ResultFilePath: 'The path to the file. If setting the path, "
      "the host should ensure that it is an absolute path'; the operation's State becomes COMPLETED");
  const std::wstring file = FTarget.Path() + L"chosen.txt";
  Handle([&](ICoreWebView2DownloadStartingEventArgs* args) {
    args->put_ResultFilePath(file.c_str());
    // Handled TRUE stops the default download interface from appearing while the chosen path is
    // used.
    args->put_Handled(TRUE);
  });
  ASSERT_TRUE(PumpUntil([&] { return !FEnded.empty(); }));
  EXPECT_EQ(2, FEnded[0].TState);  // COMPLETED
  // 10 is the length of "0123456789", the content of data.txt.
  EXPECT_EQ(10, FEnded[0].Bytes);
  char content[32] = {};
  FILE* in = _wfopen(file.c_str(), L"rb");
  ASSERT_NE(nullptr, in);
  // content is zeroed and one byte is kept spare; the comparison uses the count actually read.
  const size_t read = fread(content, 1, sizeof content - 1, in);
  fclose(in);
  EXPECT_EQ("0123456789", std::string(content, read));
}

TEST_F(Downloads, CancelDropsTheDownload) {
  CONFORMANCE_SOURCE(
      "ICoreWebView2DownloadStartingEventArgs::put_Cancel: 'The host may set this flag to cancel the download. If "
      "canceled, the download save dialog is not displayed regardless of the Handled property'; the download ends "
      "INTERRUPTED with USER_CANCELED");
  Handle([](ICoreWebView2DownloadStartingEventArgs* args) { args->put_Cancel(TRUE); });
  ASSERT_TRUE(PumpUntil([&] { return !FEnded.empty(); }));
  // Exactly one start shows that cancelling does not trigger the event a second time.
  EXPECT_EQ(1, FStarted);
  EXPECT_EQ(1, FEnded[0].TState);   // INTERRUPTED
  EXPECT_EQ(26, FEnded[0].Reason);  // USER_CANCELED
}

}  // namespace
}  // namespace conformance
