/*
 * Builds the action catalogue once and answers lookups in it by id and by name. BuildTable appends
 * group headers and action rows in registration order; each action row comes from the Action
 * template, which binds a handler and checks its argument count against the parameter specs.
 * ActionTable keeps the result in a function-local static built on the first call, so every later
 * call, and every pointer FindAction returns, refers to that one vector. FindAction and ActionId
 * scan it from the start and skip headers by their zero id.
 */
#include "actions/action_table.h"
#include "actions/action_handlers.h"
#include "actions/action_words.h"
#include "browser/browser_event_names.h"
#include "browser/link_words.h"

namespace {
// ---- parameters ------------------------------------------------------------------------------------
// Every action on a browser takes the Rectangle that holds it first.
constexpr TParamSpec kRectangle = {ptObject, {L"Rectangle object name", fkObject, 28, {}}};

// Text makes a one-line field at the usual height of 28 with the type code chosen; Memo always has
// type ptText and a height chosen per action; Combo is ptText with the list of words as its
// choices, so a combo's value reaches the handler as plain text.
constexpr TParamSpec Text(TParamType type, const wchar_t* caption) { return {type, {caption, fkText, 28, {}}}; }
constexpr TParamSpec Memo(const wchar_t* caption, int32_t height) { return {ptText, {caption, fkMemo, height, {}}}; }
constexpr TParamSpec Combo(const wchar_t* caption, TWordList words) { return {ptText, {caption, fkCombo, 28, words}}; }
// A parameter without an editor field (the action has no editor).
constexpr TParamSpec Plain(TParamType type) { return {type, {}}; }

// Shared as the last parameter of actions 4, 21, 22 and 23, so changing its caption or type
// changes all four editors together.
constexpr TParamSpec kResultVariable = Text(ptVariable, L"NeoBook result variable (optional)");
// The second parameter of actions 21, 22 and 23, after the Rectangle.
constexpr TParamSpec kContainerId = Text(ptText, L"HTML container element ID");

// Words takes the array by reference and deduces its length, so each list's Count follows its
// array when words are added; the lists point into the inline constexpr arrays of the word
// headers, which live for the whole program.
constexpr TWordList kEvents = Words(kBrowserEventNames);
constexpr TWordList kInformation = Words(kInformationKinds);
constexpr TWordList kCommands = Words(kBrowserCommands);
constexpr TWordList kPrintDialogWords = Words(kPrintDialogs);
constexpr TWordList kRecovery = Words(kRecoverySettings);
constexpr TWordList kOtherLinks = Words(kOtherLinkWords);
constexpr TWordList kNewWindows = Words(kNewWindowWords);
constexpr TWordList kAnswers = Words(kAnswerKinds);
// The last parameter of actions 36 and 38; the 30000 default appears here only in the caption.
constexpr TParamSpec kTimeout = Text(ptText, L"Time-out in ms (empty: 30000)");

// Each row is pushed in the order the editor and registration read it; the position of a row
// matters for registration, while the lookups below go by Id and Name alone.
std::vector<TActionRow> BuildTable() {
  // Publications depend on these names: they are registered exactly as written here, in this order.
  std::vector<TActionRow> rows;
  // A header has id 0 and no handler, so FindAction and ActionId pass over it; it only groups the
  // rows that follow it.
  rows.push_back(Header("Initiation"));
  // The brace list is a TParamSpec array whose length becomes N: here N is 2, and the
  // static_assert in Action fails to compile unless CreateBrowserHost takes exactly two arguments.
  rows.push_back(Action<&CreateBrowserHost>(
      1, "zkTamrelCreate",
      "Create a WebView2 browser inside a named Rectangle. Parameters: Rectangle name, initial URL (optional).",
      L"Create WebView", {kRectangle, Text(ptText, L"Initial URL (optional)")}));
  // Ids do not follow table order (5 comes right after 1); nothing here requires them to, because
  // FindAction matches on the Id field.
  rows.push_back(Action<&DestroyBrowser>(5, "zkTamrelDestroy", "Destroy the WebView2 browser attached to a Rectangle.",
                                         L"Destroy WebView", {kRectangle}));
  rows.push_back(Header("Navigation"));
  rows.push_back(Action<&NavigateBrowser>(2, "zkTamrelNavigate",
                                          "Navigate the browser attached to a Rectangle to a URL.", L"Navigate",
                                          {kRectangle, Text(ptText, L"Destination URL")}));
  rows.push_back(Action<&BrowserBack>(10, "zkTamrelBack", "Navigate backward in the WebView history.", L"Browser Back",
                                      {kRectangle}));
  rows.push_back(Action<&BrowserForward>(11, "zkTamrelForward", "Navigate forward in the WebView history.",
                                         L"Browser Forward", {kRectangle}));
  rows.push_back(Action<&BrowserRefresh>(12, "zkTamrelRefresh", "Reload the current WebView document.",
                                         L"Browser Refresh", {kRectangle}));
  rows.push_back(Action<&BrowserStop>(13, "zkTamrelStop",
                                      "Stop the current WebView navigation and pending resource fetches.",
                                      L"Stop Navigation", {kRectangle}));
  // The word list is given twice: once as the combo's choices in the editor field, and once as the
  // row's AcceptedWords.
  rows.push_back(Action<&ControlBrowser>(
      16, "zkTamrelControl", "Perform Back, Forward, Refresh or Stop using a selectable browser operation.",
      L"Browser Control", {kRectangle, Combo(L"Browser operation", kCommands)}, kCommands));
  rows.push_back(Header("Execution"));
  rows.push_back(Action<&SetBrowserHTML>(3, "zkTamrelSetHTML",
                                         "Display an HTML document in the browser attached to a Rectangle.",
                                         L"Set HTML", {kRectangle, Memo(L"HTML source", 190)}));
  // Three parameters: the handler gets args[0], args[1] and args[2] of the fixed four-slot
  // TActionArgs; the fourth slot is never passed.
  rows.push_back(Action<&ExecuteJavaScript>(
      4, "zkTamrelExecuteJS",
      "Execute JavaScript in a Rectangle WebView and optionally store the JSON result in a NeoBook variable.",
      L"Execute JavaScript", {kRectangle, Memo(L"JavaScript source", 170), kResultVariable}));
  rows.push_back(Action<&ConfigureBridge>(6, "zkTamrelBridge",
                                          "Configure JavaScript-to-VisualNEO messaging for a Rectangle. Incoming "
                                          "messages are stored in a variable and can trigger a NeoBook action script.",
                                          L"JavaScript Bridge",
                                          {kRectangle, Text(ptVariable, L"NeoBook variable for incoming messages"),
                                           Memo(L"NeoBook action script to run when a message arrives", 125)}));
  rows.push_back(Action<&PostWebMessage>(
      7, "zkTamrelPostMessage", "Send a text message from VisualNEO to the JavaScript page in a Rectangle.",
      L"Post Web Message", {kRectangle, Memo(L"Message text to send to the webpage", 110)}));
  rows.push_back(Action<&ConfigureBrowserEvent>(
      8, "zkTamrelOnEvent",
      "Configure a browser event callback. Supported: NavigationStarting, NavigationCompleted, ContentLoading, "
      "TitleChanged, SourceChanged and ProcessFailed.",
      L"Browser Event Handler",
      {kRectangle, Combo(L"Browser event to handle", kEvents),
       Text(ptVariable, L"NeoBook variable to receive event details"),
       Memo(L"NeoBook action script to execute when the event occurs", 125)},
      kEvents));
  rows.push_back(Header("Information"));
  rows.push_back(Action<&GetBrowserInfo>(9, "zkTamrelGetInfo",
                                         "Retrieve the current URL, document title, back/forward availability or "
                                         "WebView creation status into a NeoBook variable.",
                                         L"Get Browser Information",
                                         {kRectangle, Combo(L"Information to retrieve", kInformation),
                                          Text(ptVariable, L"NeoBook variable to receive the result")},
                                         kInformation));
  rows.push_back(Header("Zooming"));
  // The 25-500 range is stated only in the hint and caption; the table itself checks no value.
  rows.push_back(Action<&SetZoomPercentage>(14, "zkTamrelSetZoom", "Set WebView zoom percentage from 25 to 500.",
                                            L"Set Browser Zoom",
                                            {kRectangle, Text(ptNumber, L"Zoom percentage (25-500)")}));
  // ActionId compares names exactly, letter case included, so this row is found only under this
  // spelling, without the zk prefix the other rows use.
  rows.push_back(Action<&GetBrowserZoom>(
      15, "tamrelGetZoom", "Get current WebView zoom percentage into a VisualNEO variable.", L"Get Browser Zoom",
      {kRectangle, Text(ptVariable, L"NeoBook variable to receive zoom percentage")}));
  rows.push_back(Header("File I/O"));
  rows.push_back(
      Action<&LoadLocalHTMLFile>(17, "zkTamrelLoadFile",
                                 "Load a local HTML file into the WebView2 Rectangle. Relative CSS, JavaScript, image "
                                 "and other resource URLs resolve relative to the HTML file.",
                                 L"Load Local HTML File", {kRectangle, Text(ptPath, L"HTML file path")}));
  // Built into a local first because Action has no argument for RegistersFolderFiles; the flag is
  // set on the copy before it is pushed.
  TActionRow loadFolder = Action<&LoadLocalWebApp>(
      18, "zkTamrelLoadFolder",
      "Load a local web application folder using its start page (index.html by default). Relative assets resolve "
      "relative to the start page.",
      L"Load Local Web Application Folder",
      {kRectangle, Text(ptPath, L"Application folder path"), Text(ptText, L"Start page (default: index.html)")});
  // With this flag set, confirming this action's editor registers the files of the chosen folder.
  loadFolder.RegistersFolderFiles = true;
  rows.push_back(loadFolder);
  rows.push_back(Header("Console"));
  rows.push_back(Action<&ConfigureDebugConsole>(
      19, "zkTamrelDebugConsole",
      "Capture JavaScript console.log/info/warn/error/debug, uncaught errors and unhandled promise rejections. Stores "
      "each JSON event in a variable and optionally runs an action script.",
      L"JavaScript Developer Console",
      {kRectangle, Text(ptVariable, L"NeoBook variable for each console event"),
       Memo(L"NeoBook action script to run for each console event (optional)", 125)}));
  rows.push_back(Action<&ClearDebugConsole>(
      20, "zkTamrelDebugClear", "Clear the VisualNEO variable configured for JavaScript debug console output.",
      L"Clear JavaScript Developer Console", {kRectangle}));
  rows.push_back(Header("Tabular JS"));
  rows.push_back(Action<&CreateTabulatorGrid>(
      21, "zkTamrelTabulator",
      "Create or replace a Tabulator data grid in an HTML element. Requires the local Tabulator JS and CSS assets in "
      "the loaded web application.",
      L"Create Tabulator Data Grid",
      {kRectangle, kContainerId, Memo(L"Tabulator configuration JSON", 170), kResultVariable}));
  rows.push_back(Header("Quill JS"));
  rows.push_back(Action<&CreateQuillEditor>(
      22, "zkTamrelQuillEditor",
      "Create or replace a Quill rich-text editor in an HTML element. Requires the local Quill JS and CSS assets in "
      "the loaded web application.",
      L"Create Quill Rich Text Editor",
      {kRectangle, kContainerId, Memo(L"Quill options JSON (e.g. theme/modules)", 170), kResultVariable}));
  rows.push_back(Header("Apache Echart JS"));
  rows.push_back(
      Action<&CreateEChartsChart>(23, "zkTamrelECharts",
                                  "Create or replace an Apache ECharts visualization in an HTML element. Requires the "
                                  "local ECharts JS asset in the loaded web application.",
                                  L"Create Apache ECharts Visualization",
                                  {kRectangle, kContainerId, Memo(L"ECharts option JSON", 190), kResultVariable}));
  rows.push_back(Header("Prepare Setup"));
  // A null editor title makes Action skip every Fields entry, so the row carries its two type
  // bytes but no editor fields, and the empty field specs of Plain are never stored.
  rows.push_back(Action<&PrepareWebAssets>(
      24, "tamrelPrepareAssets",
      "Register bundled ECharts, themes, Tabulator and/or Quill files as VisualNEO publication dependencies. "
      "Components: ECHARTS, THEMES, TABULATOR, QUILL or ALL. Run during publication setup/design before publishing.",
      nullptr, {Plain(ptText), Plain(ptVariable)}));
  // Later actions come after every earlier entry, so that the ids and calls before them stay.
  rows.push_back(Header("Served Web App"));
  // Like row 18, built as a local so the folder-file flag can be set; it has four parameters, the
  // most TActionArgs holds.
  TActionRow serveFolder = Action<&ServeLocalWebApp>(
      25, "zkTamrelServeFolder",
      "Serve a local web application folder from a virtual https origin, where ES modules and fetch work, and open its "
      "start page (index.html by default). An empty host name gives one unique to the Rectangle.",
      L"Serve Local Web Application Folder",
      {kRectangle, Text(ptPath, L"Application folder path"), Text(ptText, L"Start page (default: index.html)"),
       Text(ptText, L"Virtual host name (optional)")});
  serveFolder.RegistersFolderFiles = true;
  rows.push_back(serveFolder);
  rows.push_back(Header("PDF, Pictures and Printing"));
  // The option syntax, paper sizes and scale range are stated only in the hint; the handler reads
  // the options from the third argument as one string.
  rows.push_back(Action<&PrintPageToPDF>(
      26, "zkTamrelPrintToPDF",
      "Write the current page to a PDF file. Options: landscape, background, headers, scale=0.1-2, "
      "paper=A4|A3|A5|Letter|Legal|W x H (mm), margins=mm or top right bottom left. The variable receives True or "
      "the failure.",
      L"Print Page to PDF",
      {kRectangle, Text(ptPath, L"PDF file path"),
       Text(ptText, L"Options (e.g. landscape, background, paper=A4, margins=10) - optional"),
       Text(ptVariable, L"NeoBook variable to receive True or the failure (optional)")}));
  rows.push_back(Action<&CapturePage>(
      27, "zkTamrelCapture",
      "Write a picture of what the browser shows to a PNG or JPEG file (by its extension). The variable receives "
      "True or the failure.",
      L"Capture Browser Picture",
      {kRectangle, Text(ptPath, L"Picture file path (.png, .jpg or .jpeg)"),
       Text(ptVariable, L"NeoBook variable to receive True or the failure (optional)")}));
  // The combo choices come from kPrintDialogs, the lower-case words browser and system, and the
  // same list becomes the row's AcceptedWords.
  rows.push_back(Action<&PrintPage>(
      28, "zkTamrelPrint",
      "Open the browser's print preview (browser) or the system's print dialog (system) for the current page.",
      L"Print Page", {kRectangle, Combo(L"Print dialog", kPrintDialogWords)}, kPrintDialogWords));
  rows.push_back(Header("Keyboard and Recovery"));
  rows.push_back(Action<&ConfigureShortcuts>(
      29, "zkTamrelShortcuts",
      "Take key combinations such as Ctrl+S, F5 or Escape from the page while the browser has the focus: the variable "
      "receives the combination pressed and the action script runs. An empty list takes none.",
      L"Browser Shortcut Keys",
      {kRectangle, Text(ptText, L"Key combinations (e.g. Ctrl+S, F5, Escape)"),
       Text(ptVariable, L"NeoBook variable to receive the combination pressed"),
       Memo(L"NeoBook action script to run when one is pressed", 125)}));
  // The words on and off come from kRecoverySettings, whose own comment says their letter case is
  // ignored.
  rows.push_back(Action<&ConfigureRecovery>(
      30, "zkTamrelRecovery",
      "Switch the recovery after a crash on or off (on by default): a crashed page is reloaded, a browser whose "
      "process ended is created again and opens its last page.",
      L"Crash Recovery", {kRectangle, Combo(L"Recovery (on or off)", kRecovery)}, kRecovery));
  rows.push_back(Header("Security"));
  rows.push_back(Action<&TrustOrigins>(
      31, "zkTamrelTrust",
      "Choose the origins whose pages may use the bridge and the console capture and receive messages and "
      "components: scheme://host[:port], *.domain for its subdomains, file, or * for every origin. Empty: the "
      "origins the publication loaded.",
      L"Trusted Origins",
      {kRectangle,
       Text(ptText, L"Trusted origins (e.g. https://example.com, *.example.com, file) - empty: what was loaded")}));
  // Settings travel as one free-text string in the second argument; the list of names here exists
  // only in the hint and caption.
  rows.push_back(Action<&SetBrowserSwitches>(
      32, "zkTamrelSettings",
      "Turn the browser's own features on or off: devtools, contextmenu, shortcuts, autofill, passwords, statusbar, "
      "zoomkeys, dialogs, each =on or =off (e.g. devtools=off, contextmenu=off).",
      L"Browser Settings", {kRectangle, Text(ptText, L"Settings (e.g. devtools=off, contextmenu=off, dialogs=off)")}));
  rows.push_back(Header("Links and Windows"));
  // Two combos, but a row holds a single AcceptedWords list, here the new-window words; the
  // other-link words reach only the editor's combo choices.
  rows.push_back(Action<&SetLinks>(
      33, "zkTamrelLinks",
      "Choose where the pages may lead the browser: the allowed sites (scheme://host[:port], *.domain, file; empty: "
      "anywhere), what a link elsewhere does (block, or browser: the default browser) and what a new window does "
      "(window: the browser's own, same: this browser, browser: the default browser, block).",
      L"Links and New Windows",
      {kRectangle, Text(ptText, L"Allowed sites (e.g. https://example.com, *.example.com, file) - empty: anywhere"),
       Combo(L"Links to other sites", kOtherLinks), Combo(L"New windows", kNewWindows)},
      kNewWindows));
  rows.push_back(Header("Permissions and Downloads"));
  rows.push_back(Action<&SetPermissionRules>(
      34, "zkTamrelPermissions",
      "Decide the pages' permission requests: camera, microphone, geolocation, notifications, clipboardread and the "
      "other kinds, each =allow, =deny or =ask (the browser's prompt); * for every kind not listed. Empty: the "
      "browser decides.",
      L"Page Permissions",
      {kRectangle, Text(ptText, L"Permission rules (e.g. camera=allow, microphone=deny, geolocation=ask, *=deny)")}));
  // Three of the four parameters are free text or variables; whether the folder argument means a
  // folder or the word block is left to the handler.
  rows.push_back(Action<&ConfigureDownloads>(
      35, "zkTamrelDownloads",
      "Save the pages' downloads into a folder without a dialog (a name that exists gets a number), or refuse them "
      "with block; when one ends, the variable receives a JSON line (url, file, state, bytes, reason) and the "
      "action script runs. Empty folder: the browser's default.",
      L"Page Downloads",
      {kRectangle, Text(ptText, L"Download folder, or block (empty: the browser's default)"),
       Text(ptVariable, L"NeoBook variable to receive each finished download (optional)"),
       Memo(L"NeoBook action script to run when a download ends (optional)", 125)}));
  rows.push_back(Header("Host Functions"));
  // The answer to a call comes through action 37 with the id from [HostCallId], so these two rows
  // are meant to be used together.
  rows.push_back(Action<&DeclareHostFunction>(
      36, "zkTamrelHostFunction",
      "Let the page call a host function: window.tamrelDesk.call(name, ...args) returns a Promise; the script runs "
      "with [HostCallName], [HostCallArgs] (JSON array) and [HostCallId] set and answers with zkTamrelHostReturn. "
      "An empty script removes the name.",
      L"Host Function",
      {kRectangle, Text(ptText, L"Function name (as the page calls it)"),
       Memo(L"NeoBook action script to run for each call (empty: remove)", 125), kTimeout}));
  // The kind word must come from kAnswerKinds (json, text, error); it is the last of four
  // arguments.
  rows.push_back(Action<&ReturnHostCall>(
      37, "zkTamrelHostReturn",
      "Answer a host call: the page's Promise resolves with the value (kind json or text) or is rejected with an "
      "Error whose message is the value (kind error).",
      L"Host Function Answer",
      {kRectangle, Text(ptText, L"Call id (the value of [HostCallId])"), Memo(L"Value", 90),
       Combo(L"Kind of value", kAnswers)},
      kAnswers));
  // Four parameters, equal to kMostActionParams; a fifth would fail the static_assert in Action
  // that compares N with the size of TActionArgs.
  rows.push_back(Action<&EvaluateScript>(
      38, "zkTamrelEvaluate",
      "Execute JavaScript and await its result when it is a Promise: the variable receives the JSON of the value, or "
      "{\"error\": message} when the script throws, its promise is rejected or the time-out passes.",
      L"Evaluate JavaScript",
      {kRectangle, Memo(L"JavaScript source", 150), Text(ptVariable, L"NeoBook variable to receive the JSON result"),
       kTimeout}));
  // The vector is returned by value and kept by ActionTable, which never changes it afterwards.
  return rows;
}
}  // namespace

// Only Name and Types are set: Id stays 0, Count 0 and Invoke null, which is what keeps FindAction
// and ActionId from ever returning a header.
TActionRow Header(const char* caption) {
  TActionRow row;
  row.Name = caption;
  row.Types = {ptHeader};
  return row;
}

// A function-local static is initialised once, on the first call, and C++ makes that
// initialisation safe when threads race to it; it then lives until the program ends, so row
// references stay valid.
const std::vector<TActionRow>& ActionTable() {
  static const std::vector<TActionRow> kTable = BuildTable();
  return kTable;
}

// Ids of zero or below never name an action, so this returns null for them without scanning;
// otherwise the first row with a matching id wins, e.g. FindAction(24) gives the PrepareWebAssets
// row.
const TActionRow* FindAction(int32_t id) {
  // Checking here also rejects 0 up front, the id every header carries, even though the scan would
  // match headers otherwise.
  if (id <= 0) return nullptr;
  for (const TActionRow& row : ActionTable())
    if (row.Id == id) return &row;
  return nullptr;
}

// Header rows are skipped by their zero id, so a caption such as Navigation yields 0 even though
// it equals that header's Name; ActionId("zkTamrelBack") gives 10.
int32_t ActionId(const std::string& name) {
  for (const TActionRow& row : ActionTable())
    if (row.Id != 0 && name == row.Name) return row.Id;
  return 0;
}
