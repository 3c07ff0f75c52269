// Which documents reach the host and receive what the publication sends: by default those of
// the origins the publication loaded, or the list of zkTamrelTrust. The origin is the one the
// engine gives as the message's (or the WebView's) Source.
#include "host_output_fixture.h"
#include "test_env.h"

using namespace browsertest;

namespace {
const wchar_t kConsoleJson[] = L"{\"level\":\"log\",\"message\":\"hi\"}";

// Each test brings a browser to ready, points a bridge and a console at the host, then uses
// MessagesFrom to change the engine double's Source and compare what arrives with FKBoth or
// FKNothing. Trust is decided per Rectangle at the moment each message is delivered.
class TrustedDocuments : public HostOutputTest {
 protected:
  // Returns what zkTamrelTrust returns: 1 when the list was taken, 0 when it was refused, with the
  // reason left in LastError.
  int32_t Trust(const std::wstring& name, const std::wstring& origins) {
    return Exec("zkTamrelTrust", {name, origins});
  }
  // A bridge and a console on Rectangle name, then the engine's document there is at source.
  void Configure(const std::wstring& name) {
    // The bridge and the console both sit on the same Rectangle, so a single Source decides both
    // deliveries; a result that is half of FKBoth would show that the two paths check trust
    // differently.
    ASSERT_EQ(Bridge(name, L"[Msg]", L"BridgeScript"), 1);
    ASSERT_EQ(DebugConsole(name, L"[Console]", L"ConsoleScript"), 1);
  }
  // What reaches the host from a bridge message and a console line of webview's document at
  // source.
  std::vector<std::string> MessagesFrom(const std::wstring& source, int webview = 1) {
    // Drains deliveries still queued from earlier steps, such as the browser becoming ready, so
    // they fall before the mark and are not counted in this result.
    DrainPostedMessages();
    // Source is set before either message is posted, so both messages carry the same origin.
    Engine().SetSource(webview, source);
    const size_t mark = Mark();
    Engine().PostWebMessage(webview, L"hello");
    // ConsoleMessage wraps the JSON the way the plug-in's console messages are marked, so this
    // message takes the console path and not the bridge.
    Engine().PostWebMessage(webview, ConsoleMessage(kConsoleJson, webview));
    // Deliveries to the host go through the posted-message queue; without this drain, HostOutput
    // would be empty even for a trusted origin.
    DrainPostedMessages();
    return HostOutput(mark);
  }
  // The bridge entries come before the console entries because the messages are posted in that
  // order, and each delivery is a set followed by a run.
  const std::vector<std::string> FKBoth{"set [Msg]=hello", "run BridgeScript",
                                        "set [Console]={\"level\":\"log\",\"message\":\"hi\"}", "run ConsoleScript"};
  const std::vector<std::string> FKNothing{};
};

TEST_F(TrustedDocuments, TheLoadedOriginIsTrustedAndALinkElsewhereIsNot) {
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1", L"HTTPS://Shop.Example.com:443/index.html"), 1);
  ASSERT_TRUE(WaitReady(1));
  ASSERT_NO_FATAL_FAILURE(Configure(L"Rect1"));
  // Compared as a browser compares: another path, the host in other letters, no default port.
  EXPECT_EQ(MessagesFrom(L"https://shop.example.com/cart?id=3"), FKBoth);

  // Records how many log lines exist now, so LogSince returns only the lines the next call adds.
  const size_t logMark = LogTexts().size();
  EXPECT_EQ(MessagesFrom(L"https://ads.example.net/landing"), FKNothing);
  EXPECT_EQ(LogSince(logMark),
            (std::vector<std::string>{
                "Web message from https://ads.example.net dropped: Rectangle \"Rect1\" does not trust that origin "
                "(zkTamrelTrust \"Rect1\" \"https://ads.example.net\" would trust it).",
                "Console line from https://ads.example.net dropped: Rectangle \"Rect1\" does not trust that origin "
                "(zkTamrelTrust \"Rect1\" \"https://ads.example.net\" would trust it)."}));
  // Same host, other scheme or port: other origins.
  EXPECT_EQ(MessagesFrom(L"http://shop.example.com/"), FKNothing);
  EXPECT_EQ(MessagesFrom(L"https://shop.example.com:8443/"), FKNothing);
}

TEST_F(TrustedDocuments, ALinkFromATrustedLocalPageLeadsToAnUntrustedOrigin) {
  testhost::TScopedTempDir folder(L"trust");
  const std::wstring page = folder.Path() + L"index.html";
  ASSERT_TRUE(testhost::WriteFileBytes(page, "<p>local</p>"));
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  // The loaded page is a local file, so the origin it records is "file".
  ASSERT_EQ(Exec("zkTamrelLoadFile", {L"Rect1", page}), 1);
  ASSERT_NO_FATAL_FAILURE(Configure(L"Rect1"));
  // Every local file is the one origin "file".
  EXPECT_EQ(MessagesFrom(L"file:///C:/somewhere/else.html"), FKBoth);
  // A web origin does not match "file", even though the page was reached from a trusted local
  // document.
  EXPECT_EQ(MessagesFrom(L"https://example.com/"), FKNothing);
}

TEST_F(TrustedDocuments, AnotherRectanglesOriginIsNotTrustedHere) {
  AddRectangle("Rect1");
  AddRectangle("Rect2");
  ASSERT_EQ(Create(L"Rect1", L"https://one.example/"), 1);
  ASSERT_EQ(Create(L"Rect2", L"https://two.example/"), 1);
  ASSERT_TRUE(WaitReady(1));
  ASSERT_TRUE(WaitReady(2));
  ASSERT_NO_FATAL_FAILURE(Configure(L"Rect2"));
  // Rect1's loaded origin is not trusted on Rect2 (webview 2), because each Rectangle keeps its
  // own trust.
  EXPECT_EQ(MessagesFrom(L"https://one.example/", 2), FKNothing);
  EXPECT_EQ(MessagesFrom(L"https://two.example/", 2), FKBoth);
}

TEST_F(TrustedDocuments, ASetHtmlDocumentAndABlankPageAreTrusted) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  ASSERT_NO_FATAL_FAILURE(Configure(L"Rect1"));
  ASSERT_EQ(SetHTML(L"Rect1", L"<p>own</p>"), 1);
  DrainPostedMessages();
  // The double, as WebView2, gives a document set from text the Source about:blank.
  ASSERT_EQ(engine::Client().ArgsOf(L"NavigateToString", 1).size(), 1u);
  EXPECT_EQ(MessagesFrom(L"about:blank"), FKBoth);
  // A list that does not name about:blank still trusts it; the TrustList case BlankPageAlways
  // shows the same thing.
  ASSERT_EQ(Trust(L"Rect1", L"https://only.example"), 1);
  EXPECT_EQ(MessagesFrom(L"about:blank"), FKBoth);
}

TEST_F(TrustedDocuments, ADataUrlLoadedIsTrustedAsExactlyThatDocument) {
  const std::wstring data = L"data:text/html,<script>tamrelDesk.postMessage('x')</script>";
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1", data), 1);
  ASSERT_TRUE(WaitReady(1));
  ASSERT_NO_FATAL_FAILURE(Configure(L"Rect1"));
  // The loaded data: URL is an origin in its own right, so only the identical URL matches.
  EXPECT_EQ(MessagesFrom(data), FKBoth);
  const size_t logMark = LogTexts().size();
  EXPECT_EQ(MessagesFrom(L"data:text/html,<p>other</p>"), FKNothing);
  // Instead of repeating the data URL, the log line describes it and suggests "*", since no single
  // entry in a list can name a data URL.
  EXPECT_EQ(LogSince(logMark)[0],
            "Web message from a data: URL not loaded through the plug-in dropped: Rectangle \"Rect1\" does not trust "
            "that origin (zkTamrelTrust \"Rect1\" \"*\" would trust it).");
}

TEST_F(TrustedDocuments, AMessageWithoutASourceIsUntrustedUnlessEveryOriginIs) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  ASSERT_NO_FATAL_FAILURE(Configure(L"Rect1"));
  const size_t logMark = LogTexts().size();
  // An empty Source gives an empty origin, which the drop line calls an unknown origin.
  EXPECT_EQ(MessagesFrom(L""), FKNothing);
  EXPECT_EQ(LogSince(logMark)[0],
            "Web message from an unknown origin dropped: Rectangle \"Rect1\" does not trust that origin "
            "(zkTamrelTrust \"Rect1\" \"*\" would trust it).");
  // A javascript: URL has no origin, so it is dropped just like an empty Source.
  EXPECT_EQ(MessagesFrom(L"javascript:void(0)"), FKNothing);
  // "*" is the behaviour of a browser that checks nothing.
  ASSERT_EQ(Trust(L"Rect1", L"*"), 1);
  // "*" also trusts a message whose origin is unknown.
  EXPECT_EQ(MessagesFrom(L""), FKBoth);
  EXPECT_EQ(MessagesFrom(L"https://anything.example/"), FKBoth);
}

TEST_F(TrustedDocuments, AListReplacesTheLoadedOriginsAndEmptyRestoresThem) {
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1", L"https://a.example/"), 1);
  // Given before the browser is ready: it holds from the start.
  ASSERT_EQ(Trust(L"Rect1", L"*.example.com, file"), 1);
  ASSERT_TRUE(WaitReady(1));
  EXPECT_TRUE(LogHas("Trusted origins of Rectangle \"Rect1\": https://*.example.com, file"));
  ASSERT_NO_FATAL_FAILURE(Configure(L"Rect1"));
  // a.example was loaded, but a list replaces the loaded origins instead of adding to them.
  EXPECT_EQ(MessagesFrom(L"https://a.example/"), FKNothing);
  EXPECT_EQ(MessagesFrom(L"https://shop.example.com/"), FKBoth);
  // *.example.com matches only subdomains, not example.com itself.
  EXPECT_EQ(MessagesFrom(L"https://example.com/"), FKNothing);
  EXPECT_EQ(MessagesFrom(L"file:///C:/x.html"), FKBoth);
  // Loaded after the list: still not trusted while the list stands.
  ASSERT_EQ(Navigate(L"Rect1", L"https://b.example/"), 1);
  EXPECT_EQ(MessagesFrom(L"https://b.example/"), FKNothing);
  // An empty list restores the loaded origins; b.example, loaded while the list stood, was
  // recorded all the same.
  ASSERT_EQ(Trust(L"Rect1", L""), 1);
  EXPECT_TRUE(
      LogHas("Trusted origins of Rectangle \"Rect1\": what the publication loaded (https://a.example, "
             "https://b.example)"));
  EXPECT_EQ(MessagesFrom(L"https://a.example/"), FKBoth);
  EXPECT_EQ(MessagesFrom(L"https://b.example/"), FKBoth);
  EXPECT_EQ(MessagesFrom(L"https://shop.example.com/"), FKNothing);
}

TEST_F(TrustedDocuments, AWrongListFailsAndKeepsTheOneBefore) {
  ASSERT_NO_FATAL_FAILURE(ReadyHost());
  ASSERT_NO_FATAL_FAILURE(Configure(L"Rect1"));
  ASSERT_EQ(Trust(L"Rect1", L"https://a.example"), 1);
  // A blank separates the entries here, so the second one fails; the whole list is refused and
  // b.example is not added.
  EXPECT_EQ(Trust(L"Rect1", L"https://b.example www.example.com"), 0);
  EXPECT_EQ(LastError(),
            "\"www.example.com\" is no origin: name its scheme, as in https://www.example.com. Write "
            "scheme://host[:port] (https://example.com), *.example.com for its subdomains, file for local files, or "
            "* for every origin.");
  EXPECT_EQ(MessagesFrom(L"https://a.example/"), FKBoth);
  EXPECT_EQ(MessagesFrom(L"https://b.example/"), FKNothing);
  // A Rectangle with no browser is refused before its list is read.
  EXPECT_EQ(Trust(L"Nobody", L"*"), 0);
  EXPECT_EQ(LastError(), "No WebView2 instance is attached to \"Nobody\".");
}

TEST_F(TrustedDocuments, TheListEndsWithTheBrowser) {
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1", L"https://a.example/"), 1);
  ASSERT_TRUE(WaitReady(1));
  ASSERT_EQ(Trust(L"Rect1", L"*"), 1);
  ASSERT_EQ(Destroy(L"Rect1"), 1);
  ASSERT_EQ(Create(L"Rect1", L"https://a.example/"), 1);
  // The recreated browser is the engine's second webview, and it starts with the default trust of
  // its loaded origin; the earlier "*" has gone.
  ASSERT_TRUE(WaitReady(2));
  ASSERT_NO_FATAL_FAILURE(Configure(L"Rect1"));
  EXPECT_EQ(MessagesFrom(L"https://other.example/", 2), FKNothing);
  EXPECT_EQ(MessagesFrom(L"https://a.example/", 2), FKBoth);
}

// ---- sending into a document ----------------------------------------------------------------------

TEST_F(TrustedDocuments, NothingIsSentIntoAnUntrustedDocument) {
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1", L"https://a.example/"), 1);
  ASSERT_TRUE(WaitReady(1));
  DrainPostedMessages();
  // The Source changes after the load, so sending checks the current document and not the URL that
  // was loaded.
  Engine().SetSource(1, L"https://ads.example.net/page");
  const std::string refusal =
      "The page in Rectangle \"Rect1\" is from https://ads.example.net, which it does not trust: nothing was sent. "
      "zkTamrelTrust \"Rect1\" \"https://ads.example.net\" would trust it.";
  EXPECT_EQ(PostMessageToPage(L"Rect1", L"secret"), 0);
  EXPECT_EQ(LastError(), refusal);
  // The grid, editor and chart helpers are refused with the same reason; the counts of 0 below
  // show that nothing reached the engine.
  EXPECT_EQ(Exec("zkTamrelTabulator", {L"Rect1", L"grid", L"{\"data\":[]}", L""}), 0);
  EXPECT_EQ(LastError(), refusal);
  EXPECT_EQ(Exec("zkTamrelQuillEditor", {L"Rect1", L"editor", L"", L""}), 0);
  EXPECT_EQ(Exec("zkTamrelECharts", {L"Rect1", L"chart", L"{}", L""}), 0);
  EXPECT_EQ(Engine().CountOf(L"PostWebMessageAsString", 1), 0);
  EXPECT_EQ(Engine().CountOf(L"ExecuteScript", 1), 0);
  // The author's own code stays free: it can look at location.origin itself.
  EXPECT_EQ(ExecJS(L"Rect1", L"location.origin", L""), 1);
  EXPECT_EQ(Engine().CountOf(L"ExecuteScript", 1), 1);

  Engine().SetSource(1, L"https://a.example/other");
  EXPECT_EQ(PostMessageToPage(L"Rect1", L"for you"), 1);
  EXPECT_EQ(Exec("zkTamrelECharts", {L"Rect1", L"chart", L"{}", L""}), 1);
  EXPECT_EQ(Engine().ArgsOf(L"PostWebMessageAsString", 1), std::vector<std::wstring>{L"for you"});
  // Two ExecuteScript calls: the earlier ExecJS and this ECharts call.
  EXPECT_EQ(Engine().CountOf(L"ExecuteScript", 1), 2);
}

TEST_F(TrustedDocuments, ABrowserNotReadyYetSaysSoBeforeAnyTrustCheck) {
  AddRectangle("Rect1");
  ASSERT_EQ(Create(L"Rect1", L"https://a.example/"), 1);
  // Before the browser is ready, the not-ready error comes back, not the trust refusal, and its
  // wording differs between posting and running script.
  EXPECT_EQ(PostMessageToPage(L"Rect1", L"early"), 0);
  EXPECT_EQ(LastError(), "WebView2 is still initializing; cannot post a message yet.");
  EXPECT_EQ(Exec("zkTamrelECharts", {L"Rect1", L"chart", L"{}", L""}), 0);
  EXPECT_EQ(LastError(), "WebView2 is still initializing; retry JavaScript after it is ready.");
}

}  // namespace
