// The Chromium engine's serving of a mapped folder, called directly: files by URL path with
// their MIME types, 404 for what is not there, and 403 for every way out of the folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "served_files.h"
#include "toolhost/test_env.h"
#include "testhost/test_links.h"

namespace {

using chromium::MimeTypeOf;
using chromium::ServeFromFolder;
using chromium::TServedFile;

// parent\app (the served folder) beside parent\outside, with links from inside the folder
// to a file and a folder outside it, and one to a file inside it.
class ServedFiles : public ::testing::Test {
 protected:
  // FParent + L"app" and FParent + L"outside" are joined without a separator, so this relies on
  // MakeTempDir returning a path that ends in one; FApp and outside are then siblings in the same
  // parent.
  void SetUp() override {
    FParent = testhost::MakeTempDir(L"served");
    ASSERT_FALSE(FParent.empty());
    FApp = FParent + L"app";
    const std::wstring outside = FParent + L"outside";
    for (const std::wstring& dir : {FApp, FApp + L"\\sub", outside})
      ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
    ASSERT_TRUE(testhost::WriteFileBytes(FApp + L"\\index.html", "<p>index</p>"));
    ASSERT_TRUE(testhost::WriteFileBytes(FApp + L"\\sub\\page.html", "<p>page</p>"));
    ASSERT_TRUE(testhost::WriteFileBytes(FApp + L"\\data.json", "{\"n\":1}"));
    ASSERT_TRUE(testhost::WriteFileBytes(FApp + L"\\a b \u00e9.txt", "blank"));
    ASSERT_TRUE(testhost::WriteFileBytes(outside + L"\\secret.txt", "secret"));
    // FLinks is true only if all three links were made; && stops at the first failure, and the
    // link test skips when FLinks is false.
    FLinks = testhost::MakeDirectoryLink(FApp + L"\\link.txt", outside + L"\\secret.txt") &&
             testhost::MakeDirectoryLink(FApp + L"\\outdir", outside) &&
             testhost::MakeDirectoryLink(FApp + L"\\inlink.json", FApp + L"\\data.json");
  }
  // The links are removed by name first, then RemoveTree deletes the parent with both folders.
  void TearDown() override {
    for (const wchar_t* link : {L"\\link.txt", L"\\outdir", L"\\inlink.json"})
      testhost::RemoveDirectoryLink(FApp + link);
    testhost::RemoveTree(FParent);
  }
  // Each test serves from FApp, so "/" means the app folder and outside lies one level up.
  TServedFile Get(const std::string& path) const { return ServeFromFolder(FApp, path); }

  std::wstring FParent, FApp;
  bool FLinks = false;
};

// "/" falls back to index.html, "." segments and doubled slashes are collapsed, query and fragment
// are dropped, and %20 and %C3%A9 decode as UTF-8 to the space and é of "a b é.txt".
TEST_F(ServedFiles, FilesBelowTheFolderAreServedWithTheirTypes) {
  const struct {
    const char* Path;
    const char* Body;
    const char* Type;
  } cases[] = {
      {"/index.html", "<p>index</p>", "text/html; charset=utf-8"},
      {"/", "<p>index</p>", "text/html; charset=utf-8"},
      {"/sub/page.html", "<p>page</p>", "text/html; charset=utf-8"},
      {"/sub/./page.html", "<p>page</p>", "text/html; charset=utf-8"},
      {"//sub//page.html", "<p>page</p>", "text/html; charset=utf-8"},
      {"/data.json?v=2#top", "{\"n\":1}", "application/json"},
      {"/a%20b%20%C3%A9.txt", "blank", "text/plain; charset=utf-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    const TServedFile file = Get(c.Path);
    EXPECT_EQ(file.Status, 200);
    EXPECT_EQ(file.Body, c.Body);
    EXPECT_EQ(file.MimeType, c.Type);
  }
  // The folder may be named with a trailing separator.
  EXPECT_EQ(ServeFromFolder(FApp + L"\\", "/data.json").Body, "{\"n\":1}");
}

TEST_F(ServedFiles, MissingFilesAreNotFound) {
  // "/sub/" names a folder without index.html, and "/index.html/x" treats a file as a folder; both
  // give 404 with an empty body.
  for (const char* path : {"/missing.js", "/sub/", "/sub/missing/x.html", "/index.html/x"}) {
    SCOPED_TRACE(path);
    const TServedFile file = Get(path);
    EXPECT_EQ(file.Status, 404);
    EXPECT_TRUE(file.Body.empty());
  }
}

TEST_F(ServedFiles, PathsThatWouldLeaveTheFolderAreRefused) {
  // Dot segments plain or percent-encoded in either letter case, encoded slashes and backslashes,
  // drive letters, a UNC path, the "::$DATA" stream suffix, device names with or without an
  // extension, a trailing dot and "..." must all give 403, never 404 or the file.
  for (const char* path :
       {"/../outside/secret.txt", "/sub/../../outside/secret.txt", "/%2e%2e/outside/secret.txt",
        "/%2E%2E/outside/secret.txt", "/sub/..%2F..%2Foutside%2Fsecret.txt", "/..%5Coutside%5Csecret.txt",
        "/sub%5C..%5C..%5Coutside%5Csecret.txt", "/C:/Windows/win.ini", "/Z:%5Cetc%5Cpasswd",
        "/%5C%5Cserver%5Cshare%5Cx", "/index.html::$DATA", "/con", "/NUL.txt", "/com1", "/index.html.", "/..."}) {
    SCOPED_TRACE(path);
    const TServedFile file = Get(path);
    EXPECT_EQ(file.Status, 403);
    EXPECT_TRUE(file.Body.empty());
  }
}

// link.txt and outdir lead outside, so they are refused even as a folder path, and no byte of
// secret.txt may appear; inlink.json leads to data.json inside, so it is served.
TEST_F(ServedFiles, LinksAreFollowedOnlyWhileTheyStayInsideTheFolder) {
  if (!FLinks) GTEST_SKIP() << "this system cannot make links";
  for (const char* path : {"/link.txt", "/outdir/secret.txt", "/outdir/", "/outdir"}) {
    SCOPED_TRACE(path);
    const TServedFile file = Get(path);
    EXPECT_EQ(file.Status, 403);
    EXPECT_EQ(file.Body.find("secret"), std::string::npos);
  }
  const TServedFile inside = Get("/inlink.json");
  EXPECT_EQ(inside.Status, 200);
  EXPECT_EQ(inside.Body, "{\"n\":1}");
}

// Only the last extension counts, so "archive.tar.gz" and a name without one both get
// application/octet-stream; ".JS" and ".PNG" map as their lower-case forms do, and text types
// carry charset=utf-8.
TEST(ServedFileTypes, ComeFromTheExtensionInAnyLetterCase) {
  const struct {
    const wchar_t* Name;
    const char* Type;
  } cases[] = {
      {L"app.JS", "text/javascript; charset=utf-8"},
      {L"m.mjs", "text/javascript; charset=utf-8"},
      {L"s.css", "text/css; charset=utf-8"},
      {L"d.json", "application/json"},
      {L"i.svg", "image/svg+xml"},
      {L"p.PNG", "image/png"},
      {L"w.wasm", "application/wasm"},
      {L"f.woff2", "font/woff2"},
      {L"archive.tar.gz", "application/octet-stream"},
      {L"noextension", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(MimeTypeOf(c.Name), c.Type) << testhost::Utf8(c.Name);
}

}  // namespace
