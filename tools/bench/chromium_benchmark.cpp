// Timing figures of the plug-in on the Chromium engine, through the tools' host (the plug-in
// untouched) and the plug-in's actions (the tests assert behaviour, never time): start to ready, script and
// message round trips, a navigation, a picture, create/destroy cycles, and the plug-in's PDF and picture
// against the engine's own calls as ratios.
//   wine bin/chromium_benchmark.exe   (run from anywhere; finds bin/chromium-engine/)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "toolhost/test_env.h"
#include "message_loop.h"
#include "tool_host.h"

namespace {

using toolhost::TToolHost;

double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

int GFailures = 0;
int GNavigationsCompleted = 0;  // NavigationCompleted values of [WebEventName]
int GEchoes = 0;                // values set in [echo]
int GAnswers = 0;               // of those, the page's host function answers ("pong")

// Dispatches messages until `done` holds (true) or `ms` milliseconds have passed (false).
bool PumpUntil(const std::function<bool()>& done, DWORD ms) { return hostsim::PumpMessagesUntil(done, ms); }

void Report(const char* what, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2], p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  std::printf("%-44s n=%-4zu median %8.2f ms   p95 %8.2f ms\n", what, ms.size(), median, p95);
  std::fflush(stdout);
}

// A step that did not finish: reported, and the run goes on to the cleanup.
bool Failed(const char* what) {
  std::printf("%-44s did not finish\n", what);
  std::fflush(stdout);
  ++GFailures;
  return false;
}

bool Ready(TToolHost& host, const std::string& name) {
  return PumpUntil([&] { return host.Exec(9, {name, "WEBVIEW_CREATED", "[ready]"}) == 1; }, 30000);
}

// Runs one ExecuteJS and waits for its result variable.
bool Script(TToolHost& host, const std::string& name, const std::string& script, int n) {
  const std::string variable = "[bench" + std::to_string(n) + "]";
  return host.Exec(4, {name, script, variable}) == 1 && PumpUntil([&] { return host.HasVar(variable); }, 30000);
}

// The median of a list of times.
double Median(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return ms.empty() ? 0 : ms[ms.size() / 2];
}

// A file the plug-in writes through an action: the time from the call to "True" in its variable.
bool PluginOutput(TToolHost& host, int32_t action, const std::vector<std::wstring>& params, const std::string& variable,
                  double& ms) {
  host.Variables.erase(variable);
  const double t = Now();
  if (host.ExecW(action, params) != 1) return false;
  if (!PumpUntil([&] { return host.HasVar(variable); }, 30000)) return false;
  ms = Now() - t;
  return host.Variables[variable] == "True";
}

}  // namespace

// The plug-in's PDF and picture against the engine's own calls on the same page with the same
// settings (WebView2's defaults; a PNG), taken in turns so that both see the same machine; the
// ratio of the medians is what the plug-in adds.
int MeasureOutputs(TToolHost& host, testhost::TRectangleWindow& window, const std::wstring& folder, int) {
  using TEngineFile = HRESULT(__cdecl*)(HWND, const wchar_t*);
  HMODULE engine = GetModuleHandleW(L"WebView2Loader.dll");
  auto enginePdf =
      reinterpret_cast<TEngineFile>(reinterpret_cast<void*>(GetProcAddress(engine, "ChromiumEngine_PrintPdf")));
  auto enginePng =
      reinterpret_cast<TEngineFile>(reinterpret_cast<void*>(GetProcAddress(engine, "ChromiumEngine_CapturePng")));
  if (!enginePdf || !enginePng) return Failed("engine's own PDF and picture exports");
  const int32_t pdfAction = 26, pictureAction = 27;  // zkTamrelPrintToPDF, zkTamrelCapture
  const std::wstring pluginPdf = folder + L"plugin.pdf", directPdf = folder + L"direct.pdf";
  const std::wstring pluginPng = folder + L"plugin.png", directPng = folder + L"direct.png";
  std::vector<double> pdfPlugin, pdfDirect, pngPlugin, pngDirect;
  for (int i = 0; i < 20; ++i) {
    double ms = 0;
    if (!PluginOutput(host, pdfAction, {L"Bench", pluginPdf, L"", L"[benchPdf]"}, "[benchPdf]", ms))
      return Failed("zkTamrelPrintToPDF");
    pdfPlugin.push_back(ms);
    double t = Now();
    if (enginePdf(window.Hwnd(), directPdf.c_str()) != S_OK) return Failed("engine's own PDF");
    pdfDirect.push_back(Now() - t);
    if (!PluginOutput(host, pictureAction, {L"Bench", pluginPng, L"[benchPng]"}, "[benchPng]", ms))
      return Failed("zkTamrelCapture");
    pngPlugin.push_back(ms);
    t = Now();
    if (enginePng(window.Hwnd(), directPng.c_str()) != S_OK) return Failed("engine's own picture");
    pngDirect.push_back(Now() - t);
  }
  Report("PDF through zkTamrelPrintToPDF", pdfPlugin);
  Report("PDF through the engine's own call", pdfDirect);
  Report("picture through zkTamrelCapture (PNG)", pngPlugin);
  Report("picture through the engine's own call (PNG)", pngDirect);
  std::printf("%-44s %8.3f\n", "ratio plug-in / engine, PDF", Median(pdfPlugin) / Median(pdfDirect));
  std::printf("%-44s %8.3f\n", "ratio plug-in / engine, picture", Median(pngPlugin) / Median(pngDirect));
  std::fflush(stdout);
  return 0;
}

int Measure(TToolHost& host, testhost::TRectangleWindow& window, const std::wstring& folder) {
  int n = 0;
  double t = Now();
  host.Exec(1, {"Keeper", ""});
  if (!Ready(host, "Keeper") || !Script(host, "Keeper", "1", ++n)) return Failed("first browser");
  std::printf("%-44s %8.2f ms\n", "browser start, first browser ready + script", Now() - t);

  std::vector<double> create;
  for (int i = 0; i < 20; ++i) {
    t = Now();
    host.Exec(1, {"Bench", ""});
    if (!Ready(host, "Bench") || !Script(host, "Bench", "1", ++n)) return Failed("create to ready");
    create.push_back(Now() - t);
    if (i < 19) host.Exec(5, {"Bench"});
  }
  Report("create to ready + script (browser running)", create);

  std::vector<double> scripts;
  for (int i = 0; i < 300; ++i) {
    t = Now();
    if (!Script(host, "Bench", "document.title.length", ++n)) return Failed("ExecuteJS");
    scripts.push_back(Now() - t);
  }
  Report("ExecuteJS round trip", scripts);

  const std::wstring file = folder + L"page.html";
  testhost::WriteFileBytes(file, "<!doctype html><title>bench</title><body>bench</body>");
  std::vector<double> navigations;
  auto completed = [] { return GNavigationsCompleted; };
  for (int i = 0; i < 50; ++i) {
    const int before = completed();
    t = Now();
    host.ExecW(17, {L"Bench", file});
    if (!PumpUntil([&] { return completed() > before; }, 30000)) return Failed("LoadFile");
    navigations.push_back(Now() - t);
  }
  Report("LoadFile to NavigationCompleted", navigations);

  // The page now holds the bridge (a first about:blank never runs the page scripts).
  host.Exec(6, {"Bench", "[echo]", ""});
  Script(host, "Bench", "window.chrome.webview.addEventListener('message', e => tamrelDesk.postMessage(e.data)); 0",
         ++n);
  std::vector<double> messages;
  for (int i = 0; i < 300; ++i) {
    const int before = GEchoes;
    t = Now();
    host.Exec(7, {"Bench", "ping " + std::to_string(i)});
    if (!PumpUntil([&] { return GEchoes > before; }, 30000)) return Failed("message");
    messages.push_back(Now() - t);
  }
  Report("host -> page -> host message", messages);

  // The same message, on which the page calls a host function and posts its answer back: the
  // difference of the medians is the host function's round trip (page -> host script -> page).
  host.Exec(36, {"Bench", "ask", "Answer", ""});
  host.OnRunScript = [&](const std::string& script) {
    if (script == "Answer") host.Exec(37, {"Bench", host.Variables["[HostCallId]"], "\"pong\"", "json"});
  };
  Script(host, "Bench",
         "window.chrome.webview.addEventListener('message', e => { if (e.data === 'call') "
         "tamrelDesk.call('ask').then(v => tamrelDesk.postMessage(v)); }); 0",
         ++n);
  std::vector<double> calls;
  for (int i = 0; i < 300; ++i) {
    const int before = GAnswers;
    t = Now();
    host.Exec(7, {"Bench", "call"});
    if (!PumpUntil([&] { return GAnswers > before; }, 30000)) return Failed("host function");
    calls.push_back(Now() - t);
  }
  host.OnRunScript = nullptr;
  Report("host -> page, host function, page -> host", calls);
  std::printf("%-44s %8.2f ms   (ExecuteJS %.2f ms, page message %.2f ms)\n",
              "host function round trip (median difference)", Median(calls) - Median(messages), Median(scripts),
              Median(messages));

  using TCapture = HRESULT(__cdecl*)(HWND, const wchar_t*);
  auto capture = reinterpret_cast<TCapture>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"WebView2Loader.dll"), "ChromiumEngine_CapturePng")));
  std::vector<double> pictures;
  for (int i = 0; capture && i < 20; ++i) {
    t = Now();
    if (capture(window.Hwnd(), (folder + L"page.png").c_str()) != S_OK) return Failed("picture");
    pictures.push_back(Now() - t);
  }
  Report("picture of a 640x400 page (PNG)", pictures);
  return MeasureOutputs(host, window, folder, n);
}

int wmain() {
  const std::wstring engine = testhost::ExeDirectory() + L"chromium-engine\\";
  testhost::TScopedLocalAppData appData;
  TToolHost host(engine + L"zkTamrelDesk.nbp");  // finds the engine beside itself
  host.OnSet = [](const std::string& name, const std::string& value) {
    if (name == "[WebEventName]" && value == "NavigationCompleted") ++GNavigationsCompleted;
    if (name == "[echo]") ++GEchoes;
    if (name == "[echo]" && value == "pong") ++GAnswers;
  };
  host.Start();
  testhost::TRectangleWindow keeperWindow(640, 400), window(640, 400);
  host.Rectangles["Keeper"] = keeperWindow.Hwnd();
  host.Rectangles["Bench"] = window.Hwnd();
  const std::wstring folder = testhost::MakeTempDir(L"bench");
  Measure(host, window, folder);
  // Whatever happened, the browsers end with run-mode cleanup.
  const double t = Now();
  host.Message(2);
  std::printf("%-44s %8.2f ms\n", "run-mode cleanup, browser ended", Now() - t);
  testhost::RemoveTree(folder);
  std::fflush(stdout);
  TerminateProcess(GetCurrentProcess(), GFailures ? 1 : 0);
  return 0;
}
