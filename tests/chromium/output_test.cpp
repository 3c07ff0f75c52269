// PDF files, pictures and printing on the real engine: the PDF's text, pages and page box read
// back with Debian's poppler tools (pdftotext, pdfinfo, pdftoppm, run as Unix programs), the
// pictures decoded with Windows' imaging component, and the print dialog request the headless
// engine records.
#include <objbase.h>
#include <wincodec.h>
#include <wrl/client.h>
#include <cstdlib>
#include "actions/action_table.h"
#include "chromium_fixture.h"

namespace chromiumtest {
namespace {

using Microsoft::WRL::ComPtr;

// The Unix path of a Windows path, for the Unix programs.
std::string UnixPathOf(const std::wstring& windowsPath) {
  using TUnixName = char*(__cdecl*)(const wchar_t*);
  // kernel32 is searched by name for this export and looked up once per process; when it is
  // absent, every later call returns an empty string, so the commands built from it name an empty
  // path.
  static const auto kUnixName = reinterpret_cast<TUnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!kUnixName) return std::string();
  // The Unix name comes back as a process-heap buffer, which is copied into the result and then
  // freed with HeapFree.
  char* path = kUnixName(windowsPath.c_str());
  if (!path) return std::string();
  std::string out = path;
  HeapFree(GetProcessHeap(), 0, path);
  return out;
}

// What a Unix command line writes to its standard output, through /bin/sh: Wine starts a Unix
// program without a handle to wait on, so the output goes to a part file that is renamed when
// the command has ended, and the test waits (30 s at most) for the name to appear.
std::string UnixOutput(const std::string& line, const std::wstring& out) {
  // The output name is deleted first so that a report left by an earlier command cannot end the
  // wait at once. Tests that reuse one file name, such as long.pdf in a loop, depend on this.
  DeleteFileW(out.c_str());
  const std::string target = UnixPathOf(out);
  // mv follows the command with ";", not "&&", so the final name appears even when the command
  // fails; the caller then reads whatever was written, possibly nothing. Standard error is dropped
  // so only standard output is captured.
  const std::string script = line + " > '" + target + ".part' 2>/dev/null; mv '" + target + ".part' '" + target + "'";
  // The script goes inside double quotes for sh -c, which is why paths in it are wrapped in single
  // quotes instead.
  std::wstring command = L"\"" + WindowsPathOf("/bin/sh") + L"\" -c \"" + testhost::Widen(script) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // CreateProcessW may write into its command line, so it is passed the string's own writable
  // buffer rather than a constant.
  if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return "(" + line + " did not start)";
  // Both handles are closed at once because completion is detected by the file's name, not by the
  // process.
  if (info.hThread) CloseHandle(info.hThread);
  if (info.hProcess) CloseHandle(info.hProcess);
  if (!testhost::PumpUntil([&] { return GetFileAttributesW(out.c_str()) != INVALID_FILE_ATTRIBUTES; }, 30000))
    return "(" + line + " did not end)";
  return testhost::ReadFileBytes(out);
}

// What a poppler tool reports for a PDF on its standard output.
std::string PopplerText(const std::string& tool, const std::wstring& pdf) {
  // pdftotext is given "-" so it writes UTF-8 text to standard output. pdfinfo takes only the
  // path.
  const std::string arguments =
      tool == "pdftotext" ? " -enc UTF-8 '" + UnixPathOf(pdf) + "' -" : " '" + UnixPathOf(pdf) + "'";
  // The capture file sits beside the PDF, for example invoice.pdf.pdfinfo.txt.
  return UnixOutput("/usr/bin/" + tool + arguments, pdf + L"." + testhost::Widen(tool) + L".txt");
}

// "Pages:" and "Page size:" of pdfinfo's report.
std::string InfoField(const std::string& info, const std::string& field) {
  // "Pages:" cannot match "Page size:" because the colon is part of the search. A missing field
  // gives an empty string.
  const size_t at = info.find(field + ":");
  if (at == std::string::npos) return std::string();
  // Spaces after the colon are skipped; for "Pages:          1\n" the result is "1". Without a
  // newline, the rest of the report is returned.
  size_t from = info.find_first_not_of(' ', at + field.size() + 1);
  return info.substr(from, info.find('\n', from) - from);
}

struct TRgb {
  // -1 in each channel marks "no pixel read": it differs from any real 0..255 value by at least 1,
  // so with tolerance 0 Near rejects it against any colour.
  int R = -1, G = -1, B = -1;
};
std::ostream& operator<<(std::ostream& out, const TRgb& c) { return out << c.R << "," << c.G << "," << c.B; }
bool Near(const TRgb& a, const TRgb& b, int tolerance) {
  return std::abs(a.R - b.R) <= tolerance && std::abs(a.G - b.G) <= tolerance && std::abs(a.B - b.B) <= tolerance;
}

// The centre pixel of the first page, rendered by pdftoppm as a PPM picture (P6, 8 bits).
TRgb PdfCentre(const std::wstring& pdf) {
  // At 20 dpi a letter page becomes a 170 x 220 picture (612/72*20, 792/72*20). Only page 1 is
  // rendered, and with no output root the picture goes to standard output.
  const std::string ppm = UnixOutput("/usr/bin/pdftoppm -r 20 -f 1 -l 1 '" + UnixPathOf(pdf) + "'", pdf + L".ppm");
  int width = 0, height = 0, maximum = 0, header = 0;
  // %n records how many characters the header used up to the maximum value. Any maximum other than
  // 255, such as 65535 for 16-bit samples, is rejected.
  if (sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maximum, &header) != 3 || maximum != 255) return TRgb{};
  // The +1 skips the single whitespace byte that ends a PPM header. For "P6\n170 220\n255" the
  // header is 14 characters, so pixel data starts at 15. The centre pixel is at 15 + 3*(110*170 +
  // 85) = 56370.
  const size_t at = static_cast<size_t>(header + 1) + 3u * (static_cast<size_t>(height / 2) * width + width / 2);
  // Output that is truncated or is an error text yields the "no pixel" colour, not a read past the
  // end.
  if (at + 3 > ppm.size()) return TRgb{};
  return TRgb{static_cast<unsigned char>(ppm[at]), static_cast<unsigned char>(ppm[at + 1]),
              static_cast<unsigned char>(ppm[at + 2])};
}

// A picture file decoded by Windows' imaging component: its size and its centre pixel.
struct TPicture {
  UINT Width = 0, Height = 0;
  TRgb Centre;
  std::string Error;
};
TPicture Decode(const std::wstring& path) {
  static const CLSID kImagingFactory = {0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
  static const GUID kBgra32 = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0f}};
  TPicture picture;
  // Its result is ignored; if COM is not usable, CoCreateInstance fails below and reports "no
  // imaging factory".
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);  // S_FALSE when the thread has it already
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICFormatConverter> converter;
  if (FAILED(CoCreateInstance(kImagingFactory, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IWICImagingFactory),
                              reinterpret_cast<void**>(factory.GetAddressOf()))))
    return TPicture{0, 0, TRgb{}, "no imaging factory"};
  // Each failure returns what was already known. The size is kept once GetSize has succeeded, so a
  // conversion or pixel error still reports it.
  if (FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                &decoder)) ||
      FAILED(decoder->GetFrame(0, &frame)) || FAILED(frame->GetSize(&picture.Width, &picture.Height)))
    return TPicture{0, 0, TRgb{}, "not a picture"};
  // The frame is converted to the format constant given here, which is read below as four bytes
  // per pixel in blue, green, red, alpha order.
  if (FAILED(factory->CreateFormatConverter(&converter)) ||
      FAILED(
          converter->Initialize(frame.Get(), kBgra32, WICBitmapDitherTypeNone, nullptr, 0, WICBitmapPaletteTypeCustom)))
    return TPicture{picture.Width, picture.Height, TRgb{}, "no conversion"};
  // A 1 x 1 rectangle at the centre, for example (320, 200) in a 640 x 400 picture; the stride and
  // buffer size of 4 match that one pixel.
  const WICRect centre = {static_cast<INT>(picture.Width / 2), static_cast<INT>(picture.Height / 2), 1, 1};
  BYTE bgra[4] = {};
  if (FAILED(converter->CopyPixels(&centre, 4, 4, bgra)))
    return TPicture{picture.Width, picture.Height, TRgb{}, "no pixels"};
  // The bytes are reordered from blue-first to red, green, blue.
  picture.Centre = TRgb{bgra[2], bgra[1], bgra[0]};
  return picture;
}

// A page of one colour and a line of text.
std::wstring ColouredPage(const std::wstring& colour, const std::wstring& text) {
  // The zero margin and the 100vh block make the background fill the view, while the text sits at
  // the top, so the centre pixel shows the background colour.
  return L"<html><body style=\"margin:0;background:" + colour +
         L"\"><div style=\"height:100vh\"><p style=\"font:16px sans-serif;margin:0\">" + text +
         L"</p></div></body></html>";
}

class Output : public ChromiumTest {
 protected:
  void SetUp() override {
    ReadyHost("Out");
    // The Rectangle's window is kept for the engine's print-dialog query, which is keyed by that
    // handle.
    FRectangle = Host().Rectangles["Out"];
  }
  void Show(const std::wstring& html) {
    // This asserts both that action 3 returns 1 for the HTML and that Navigated succeeds around
    // the call.
    ASSERT_TRUE(Navigated("Out", [&] { ASSERT_EQ(ExecW(3, {L"Out", html}), 1); }));
  }
  // Runs the action and waits for the outcome in its variable.
  std::string Pdf(const std::wstring& file, const std::wstring& options) {
    // Waits until the action sets "[pdf]"; the tests expect "True" on success.
    return NextValueOf("[pdf]", [&] { ExecW(ActionId("zkTamrelPrintToPDF"), {L"Out", file, options, L"[pdf]"}); });
  }
  std::string Capture(const std::wstring& file) {
    return NextValueOf("[picture]", [&] { ExecW(ActionId("zkTamrelCapture"), {L"Out", file, L"[picture]"}); });
  }

  HWND FRectangle = nullptr;
  TTempFolder FFolder;
};

TEST_F(Output, PdfHoldsThePagesTextOnLetterPaperByDefault) {
  Show(ColouredPage(L"white", L"Invoice 2026-117: 4,250 EUR for Gr\u00fcnwald"));
  const std::wstring file = FFolder.Path() + L"invoice.pdf";
  // With empty options, the page box must be letter size.
  ASSERT_EQ(Pdf(file, L""), "True");
  EXPECT_EQ(testhost::ReadFileBytes(file).compare(0, 5, "%PDF-"), 0);
  const std::string text = PopplerText("pdftotext", file);
  // The ü is searched for as its UTF-8 bytes, matching pdftotext's -enc UTF-8.
  EXPECT_NE(text.find("Invoice 2026-117: 4,250 EUR for Gr\xc3\xbcnwald"), std::string::npos) << text;
  const std::string info = PopplerText("pdfinfo", file);
  EXPECT_EQ(InfoField(info, "Pages"), "1") << info;
  EXPECT_EQ(InfoField(info, "Page size"), "612 x 792 pts (letter)") << info;
}

TEST_F(Output, LongPagesGiveSeveralPagesAndThePaperAndOrientationSetThePageBox) {
  std::wstring html = L"<html><body>";
  // 150 paragraphs are enough that every paper size in the cases below needs at least two pages.
  for (int i = 1; i <= 150; ++i) html += L"<p>Line " + std::to_wstring(i) + L" of the long report</p>";
  Show(html + L"</body></html>");
  // Page boxes in points (1/72 inch); Chromium rounds the paper to whole CSS pixels, so the
  // boxes are within a point of the paper asked for.
  const struct {
    const wchar_t* Options;
    double Width, Height;
  } cases[] = {
      {L"paper=A4", 595.276, 841.89},
      {L"paper=A4, landscape", 841.89, 595.276},
      {L"paper=A5, margins=5 10 5 10", 419.528, 595.276},
      {L"paper=100 x 200, scale=0.5", 283.465, 566.929},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testhost::Utf8(c.Options));
    const std::wstring file = FFolder.Path() + L"long.pdf";
    ASSERT_EQ(Pdf(file, c.Options), "True");
    const std::string info = PopplerText("pdfinfo", file);
    double width = 0, height = 0;
    ASSERT_EQ(sscanf(InfoField(info, "Page size").c_str(), "%lf x %lf pts", &width, &height), 2) << info;
    EXPECT_NEAR(width, c.Width, 1.0) << info;
    EXPECT_NEAR(height, c.Height, 1.0) << info;
    EXPECT_GE(atoi(InfoField(info, "Pages").c_str()), 2) << info;
    EXPECT_NE(PopplerText("pdftotext", file).find("Line 150 of the long report"), std::string::npos);
  }
}

TEST_F(Output, BackgroundsArePrintedOnlyWhenAskedAndAnExistingFileIsReplaced) {
  Show(ColouredPage(L"rgb(20, 90, 200)", L"Blue report"));
  const std::wstring file = FFolder.Path() + L"background.pdf";
  // The 100000-byte filler is longer than the PDF, so writing in place would leave filler bytes
  // behind.
  FFolder.Write(L"background.pdf", std::string(100000, 'x'));
  ASSERT_EQ(Pdf(file, L"background"), "True");
  const std::string with = testhost::ReadFileBytes(file);
  EXPECT_EQ(with.compare(0, 5, "%PDF-"), 0);
  EXPECT_EQ(with.find("xxxxxxxxxx"), std::string::npos);  // replaced, not overwritten in place
  const TRgb coloured = PdfCentre(file);
  // The tolerance of 12 allows for rasterizing at 20 dpi.
  EXPECT_TRUE(Near(coloured, TRgb{20, 90, 200}, 12)) << coloured;
  ASSERT_EQ(Pdf(file, L"background=no"), "True");
  const TRgb plain = PdfCentre(file);
  EXPECT_TRUE(Near(plain, TRgb{255, 255, 255}, 3)) << plain;
}

TEST_F(Output, HeadersPrintThePagesTitleAboveIt) {
  Show(L"<html><head><title>Certificate of attendance</title></head><body><p>Awarded to Ada</p></body></html>");
  const std::wstring file = FFolder.Path() + L"certificate.pdf";
  ASSERT_EQ(Pdf(file, L"headers"), "True");
  const std::string with = PopplerText("pdftotext", file);
  EXPECT_NE(with.find("Certificate of attendance"), std::string::npos) << with;
  EXPECT_NE(with.find("Awarded to Ada"), std::string::npos) << with;
  ASSERT_EQ(Pdf(file, L"headers=no"), "True");
  const std::string without = PopplerText("pdftotext", file);
  EXPECT_EQ(without.find("Certificate of attendance"), std::string::npos) << without;
  EXPECT_NE(without.find("Awarded to Ada"), std::string::npos) << without;
}

TEST_F(Output, ASecondPdfWhileOneIsWrittenFailsAsDocumented) {
  Show(ColouredPage(L"white", L"Two at once"));
  const int id = ActionId("zkTamrelPrintToPDF");
  // The first PDF is started but not awaited, so it is still being written when the second call is
  // made.
  ASSERT_EQ(ExecW(id, {L"Out", FFolder.Path() + L"one.pdf", L"", L"[one]"}), 1);
  EXPECT_EQ(ExecW(id, {L"Out", FFolder.Path() + L"two.pdf", L"", L"[two]"}), 0);
  const std::string busy =
      "Another PDF of Rectangle \"Out\" is still being written; wait for its result before the next one.";
  EXPECT_EQ(Host().Var("[LastError]"), busy);
  EXPECT_EQ(Host().Var("[two]"), busy);
  ASSERT_TRUE(testhost::PumpUntil([&] { return Host().HasVar("[one]"); }, 20000));
  EXPECT_EQ(Host().Var("[one]"), "True");
  // The refused request never creates its file.
  EXPECT_EQ(GetFileAttributesW((FFolder.Path() + L"two.pdf").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(Output, PicturesHaveTheBrowsersSizeAndShowThePage) {
  Show(ColouredPage(L"rgb(10, 200, 30)", L""));
  const struct {
    const wchar_t* Name;
    const char* Magic;
    int Tolerance;  // JPEG is lossy
  } cases[] = {{L"page.png", "\x89PNG", 0}, {L"page.jpg", "\xff\xd8\xff", 6}, {L"page.jpeg", "\xff\xd8\xff", 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testhost::Utf8(c.Name));
    const std::wstring file = FFolder.Path() + c.Name;
    ASSERT_EQ(Capture(file), "True");
    EXPECT_EQ(testhost::ReadFileBytes(file).compare(0, strlen(c.Magic), c.Magic), 0);
    const TPicture picture = Decode(file);
    ASSERT_EQ(picture.Error, "");
    // 640 x 400 is the size expected of the browser in the "Out" Rectangle.
    EXPECT_EQ(picture.Width, 640u);
    EXPECT_EQ(picture.Height, 400u);
    EXPECT_TRUE(Near(picture.Centre, TRgb{10, 200, 30}, c.Tolerance)) << picture.Centre;
  }
}

TEST_F(Output, PrintDialogRequestsAreRecordedByTheHeadlessEngine) {
  Show(ColouredPage(L"white", L"Print me"));
  ASSERT_EQ(ExecW(ActionId("zkTamrelPrint"), {L"Out", L"system"}), 1);
  ASSERT_EQ(ExecW(ActionId("zkTamrelPrint"), {L"Out", L"browser"}), 1);
  using TRequests = int32_t(__cdecl*)(HWND, int32_t*, int32_t);
  // The function is found by its export name in WebView2Loader.dll and returns how many requests
  // it wrote.
  const auto requests = reinterpret_cast<TRequests>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"WebView2Loader.dll"), "ChromiumEngine_PrintDialogRequests")));
  ASSERT_NE(requests, nullptr);
  // The -1 fillers would show any entry the function did not write.
  int32_t kinds[4] = {-1, -1, -1, -1};
  ASSERT_EQ(requests(FRectangle, kinds, 4), 2);
  // Entries follow call order: the "system" request is recorded as 1, the "browser" one as 0.
  EXPECT_EQ(kinds[0], 1);
  EXPECT_EQ(kinds[1], 0);
}

}  // namespace
}  // namespace chromiumtest
