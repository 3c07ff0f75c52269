// Origins as a browser compares them, and the trust lists that name them.
#include "browser/trusted_origins.h"
#include <gtest/gtest.h>

namespace {

// Url goes in and Origin is the expected result of OriginOfURL; an empty Origin means the URL has
// none.
struct TOriginCase {
  const char* Label;
  std::wstring Url;
  std::wstring Origin;
};
// Lets gtest print the label in failure messages instead of the raw bytes of the struct.
void PrintTo(const TOriginCase& c, std::ostream* os) { *os << c.Label; }

class OriginOf : public ::testing::TestWithParam<TOriginCase> {};

TEST_P(OriginOf, IsTheBrowsersOrigin) { EXPECT_EQ(OriginOfURL(GetParam().Url), GetParam().Origin); }

// A default port is dropped only for its own scheme (443 is kept on http), and 0443 is read as the
// number 443. Neither an @ in the path nor one after a backslash changes the host. Every file: URL
// becomes "file", about:blank is the only about page with an origin, blob: takes the origin of the
// URL inside it, a data: URL is its own whole text, and port 65536 is out of range.
INSTANTIATE_TEST_SUITE_P(
    Urls, OriginOf,
    ::testing::Values(
        TOriginCase{"PathAndQueryLeftOut", L"https://example.com/a/b?c=1#d", L"https://example.com"},
        TOriginCase{"SchemeAndHostInLowerCase", L"HTTPS://Shop.EXAMPLE.com/", L"https://shop.example.com"},
        TOriginCase{"DefaultPortLeftOut", L"https://example.com:443/x", L"https://example.com"},
        TOriginCase{"HttpDefaultPort", L"http://example.com:80", L"http://example.com"},
        TOriginCase{"OtherPortKept", L"https://example.com:8443/", L"https://example.com:8443"},
        TOriginCase{"HttpsPortOnHttpKept", L"http://example.com:443/", L"http://example.com:443"},
        TOriginCase{"PortWithLeadingZeros", L"https://example.com:0443/", L"https://example.com"},
        TOriginCase{"UserInformationLeftOut", L"https://user:pw@example.com/", L"https://example.com"},
        TOriginCase{"AtInPathIsNoUser", L"https://example.com/@evil.example", L"https://example.com"},
        TOriginCase{"BackslashEndsTheHost", L"https://example.com\\@evil.example/", L"https://example.com"},
        TOriginCase{"NoPath", L"https://example.com", L"https://example.com"},
        TOriginCase{"QueryRightAfterHost", L"https://example.com?x", L"https://example.com"},
        TOriginCase{"IPv6Host", L"http://[::1]:8080/", L"http://[::1]:8080"},
        TOriginCase{"FileUrl", L"file:///C:/pages/index.html", L"file"},
        TOriginCase{"FileUrlInUpperCase", L"FILE:///C:/x.html", L"file"},
        TOriginCase{"BlankPage", L"about:blank", L"about:blank"},
        TOriginCase{"BlankPageInUpperCase", L"About:Blank#top", L"about:blank"},
        TOriginCase{"OtherAboutPage", L"about:srcdoc", L""},
        TOriginCase{"BlobOfAnOrigin", L"blob:https://example.com/1234", L"https://example.com"},
        TOriginCase{"DataUrlIsItsOwnOrigin", L"data:text/html,<p>x</p>", L"data:text/html,<p>x</p>"},
        TOriginCase{"JavascriptUrl", L"javascript:alert(1)", L""}, TOriginCase{"NoUrl", L"example.com", L""},
        TOriginCase{"Empty", L"", L""}, TOriginCase{"PortTooLarge", L"https://example.com:65536/", L""},
        TOriginCase{"PortNotANumber", L"https://example.com:8x/", L""},
        TOriginCase{"BlanksAroundTrimmed", L"  https://example.com/ ", L"https://example.com"}));

struct TTrustCase {
  const char* Label;
  std::wstring List;
  std::wstring Origin;
  bool Trusted;
};
void PrintTo(const TTrustCase& c, std::ostream* os) { *os << c.Label; }

class TrustList : public ::testing::TestWithParam<TTrustCase> {};

TEST_P(TrustList, TrustsWhatItNames) {
  TTrustedOrigins trust;
  trust.AddLoaded(L"https://loaded.example/");
  // SetList returns an empty string when it accepts the list, and the error text otherwise.
  ASSERT_EQ(trust.SetList(GetParam().List), L"");
  EXPECT_EQ(trust.Trusts(GetParam().Origin), GetParam().Trusted);
}

// Entries are separated by ";" or ",". A scheme-less *.example.com means https on the default port
// and matches any deeper subdomain but not the domain itself. about:blank is trusted under any
// list, an empty origin is trusted only under "*", and a data URL is never matched by a list.
INSTANTIATE_TEST_SUITE_P(
    Lists, TrustList,
    ::testing::Values(
        TTrustCase{"ExactOrigin", L"https://example.com", L"https://example.com", true},
        TTrustCase{"ExactWithSlashAndCase", L"HTTPS://Example.com:443/", L"https://example.com", true},
        TTrustCase{"OtherScheme", L"https://example.com", L"http://example.com", false},
        TTrustCase{"OtherPort", L"https://example.com", L"https://example.com:8443", false},
        TTrustCase{"OtherHostWithSameEnd", L"https://example.com", L"https://evilexample.com", false},
        TTrustCase{"SubdomainOfExactIsNot", L"https://example.com", L"https://a.example.com", false},
        TTrustCase{"SubdomainPattern", L"*.example.com", L"https://a.b.example.com", true},
        TTrustCase{"SubdomainPatternNotTheDomain", L"*.example.com", L"https://example.com", false},
        TTrustCase{"SubdomainPatternNotLookAlike", L"*.example.com", L"https://aexample.com", false},
        TTrustCase{"SubdomainPatternIsHttps", L"*.example.com", L"http://a.example.com", false},
        TTrustCase{"SubdomainPatternWithScheme", L"http://*.example.com", L"http://a.example.com", true},
        TTrustCase{"SubdomainPatternWithPort", L"*.example.com:8443", L"https://a.example.com:8443", true},
        TTrustCase{"SubdomainPatternOtherPort", L"*.example.com", L"https://a.example.com:8443", false},
        TTrustCase{"File", L"file", L"file", true}, TTrustCase{"FileNotWeb", L"file", L"https://example.com", false},
        TTrustCase{"SeveralEntries", L"https://a.example; file, https://b.example", L"https://b.example", true},
        TTrustCase{"ListReplacesLoaded", L"https://a.example", L"https://loaded.example", false},
        TTrustCase{"EmptyListMeansLoaded", L"", L"https://loaded.example", true},
        TTrustCase{"EmptyListNotOthers", L" ", L"https://other.example", false},
        TTrustCase{"BlankPageAlways", L"https://a.example", L"about:blank", true},
        TTrustCase{"UnknownNotByAList", L"https://a.example, file", L"", false},
        TTrustCase{"UnknownNotByDefault", L"", L"", false},
        TTrustCase{"DataUrlNotByAList", L"https://a.example", L"data:text/html,x", false},
        TTrustCase{"StarTrustsAll", L"*", L"https://any.example", true},
        TTrustCase{"StarTrustsUnknown", L"*", L"", true}));

struct TBadEntry {
  const char* Label;
  std::wstring List;
  std::wstring Failure;
};
void PrintTo(const TBadEntry& c, std::ostream* os) { *os << c.Label; }

// The common ending of every failure text; it starts with a blank because it follows the sentence
// before it.
const wchar_t kHelp[] =
    L" Write scheme://host[:port] (https://example.com), *.example.com for its subdomains, file for local files, or * "
    L"for every origin.";

class WrongEntry : public ::testing::TestWithParam<TBadEntry> {};

TEST_P(WrongEntry, FailsAndKeepsTheListBefore) {
  TTrustedOrigins trust;
  ASSERT_EQ(trust.SetList(L"https://kept.example"), L"");
  EXPECT_EQ(trust.SetList(GetParam().List), GetParam().Failure);
  EXPECT_TRUE(trust.Trusts(L"https://kept.example"));
  EXPECT_FALSE(trust.Trusts(L"https://new.example"));
}

// Only the entry without a scheme gets the extra hint naming its https form; a path, a star inside
// the host, or a port above 65535 gets the plain "is no origin".
INSTANTIATE_TEST_SUITE_P(
    Entries, WrongEntry,
    ::testing::Values(
        TBadEntry{"NoScheme", L"https://new.example, example.com",
                  std::wstring(L"\"example.com\" is no origin: name its scheme, as in https://example.com.") + kHelp},
        TBadEntry{"WithPath", L"https://new.example/app/",
                  std::wstring(L"\"https://new.example/app/\" is no origin.") + kHelp},
        TBadEntry{"StarInside", L"https://a*.example.com",
                  std::wstring(L"\"https://a*.example.com\" is no origin.") + kHelp},
        TBadEntry{"BadPort", L"https://new.example:99999",
                  std::wstring(L"\"https://new.example:99999\" is no origin.") + kHelp}));

// Without a list, Describe names the loaded origins in the order they were added, each once after
// normalisation, and skips URLs that have no origin. With a list, it names the normalised entries.
TEST(TrustDescription, NamesTheListOrWhatWasLoaded) {
  TTrustedOrigins trust;
  trust.AddLoaded(L"file:///C:/a.html");
  trust.AddLoaded(L"https://A.example/x");
  trust.AddLoaded(L"https://a.example/y");  // once
  // This has no origin, so it is left out of the description.
  trust.AddLoaded(L"not a url");
  EXPECT_EQ(trust.Describe(), L"what the publication loaded (file, https://a.example)");
  ASSERT_EQ(trust.SetList(L"*.example.com;file"), L"");
  EXPECT_EQ(trust.Describe(), L"https://*.example.com, file");
}

}  // namespace
