/*
 * Turns the switches a publication names into WebView2 setter calls. ParseBrowserSettings fills a
 * TBrowserSwitches whose State slots follow kNames, and Merge lays a later request over a kept
 * one. ApplyBrowserSettings then queries Settings3 and Settings4 and calls Put for each slot that
 * is not -1, gathering what it could not set into one message.
 */
#include "browser/browser_settings.h"
#include <wrl/client.h>
#include "support/text.h"
#include "webview2/webview2_settings.h"

using Microsoft::WRL::ComPtr;

namespace {
// In the order the failures list them; the first five of ICoreWebView2Settings, then
// shortcuts (Settings3), then autofill and passwords (Settings4).
const wchar_t* const kNames[kBrowserSwitchCount] = {L"devtools", L"contextmenu", L"statusbar", L"zoomkeys",
                                                    L"dialogs",  L"shortcuts",   L"autofill",  L"passwords"};
const wchar_t kKnownNames[] =
    L"Known settings: devtools, contextmenu, shortcuts, autofill, passwords, statusbar, "
    L"zoomkeys, dialogs";
// Slot 5 needs Settings3 and slots 6 and 7 need Settings4; Put and ApplyBrowserSettings both rely
// on this order of kNames.
constexpr int kShortcuts = 5, kAutofill = 6;

// Index 7 reaches the default case, so callers pass 0 to 7 only, with three non-null for slot 5
// and four non-null above it.
HRESULT Put(ICoreWebView2Settings* base, ICoreWebView2Settings3* three, ICoreWebView2Settings4* four, int index,
            BOOL on) {
  switch (index) {
    case 0: return base->put_AreDevToolsEnabled(on);
    case 1: return base->put_AreDefaultContextMenusEnabled(on);
    case 2: return base->put_IsStatusBarEnabled(on);
    case 3: return base->put_IsZoomControlEnabled(on);
    case 4: return base->put_AreDefaultScriptDialogsEnabled(on);
    case kShortcuts: return three->put_AreBrowserAcceleratorKeysEnabled(on);
    case kAutofill: return four->put_IsGeneralAutofillEnabled(on);
    default: return four->put_IsPasswordAutosaveEnabled(on);
  }
}

void AddName(std::wstring& list, const wchar_t* name) {
  if (!list.empty()) list += L", ";
  list += name;
}
}  // namespace

bool TBrowserSwitches::Empty() const {
  for (int8_t state : State)
    if (state >= 0) return false;
  return true;
}

// Only slots that later sets to 0 or 1 overwrite; a -1 in later keeps the current value.
void TBrowserSwitches::Merge(const TBrowserSwitches& later) {
  for (int i = 0; i < kBrowserSwitchCount; ++i)
    if (later.State[i] >= 0) State[i] = later.State[i];
}

// switches is written only on success, so a failed parse leaves the caller's switches as they
// were.
bool ParseBrowserSettings(const std::wstring& text, TBrowserSwitches& switches, std::wstring& failure) {
  TBrowserSwitches read;
  for (const std::wstring& entry : SplitListEntries(text)) {
    const size_t equals = entry.find(L'=');
    // Without '=' the whole entry is the name and the value is empty, so "devtools" alone fails as
    // neither on nor off.
    const std::wstring name = entry.substr(0, equals);
    int index = 0;
    while (index < kBrowserSwitchCount && !SameTextAscii(name, kNames[index])) ++index;
    if (index == kBrowserSwitchCount) {
      failure = L"Unknown setting \"" + name + L"\". " + kKnownNames + L".";
      return false;
    }
    const std::wstring value = equals == std::wstring::npos ? std::wstring() : entry.substr(equals + 1);
    const bool on = SameTextAscii(value, L"on");
    if (!on && !SameTextAscii(value, L"off")) {
      const std::wstring known = kNames[index];
      failure = L"The setting " + known + L" is on or off, not \"" + value + L"\": write " + known + L"=on or " +
                known + L"=off.";
      return false;
    }
    // A repeated name overwrites its slot: "devtools=on devtools=off" leaves State[0] at 0.
    read.State[index] = on ? 1 : 0;
  }
  if (read.Empty()) {
    failure = std::wstring(L"No setting given. ") + kKnownNames + L", each =on or =off.";
    return false;
  }
  switches = read;
  return true;
}

std::wstring ApplyBrowserSettings(ICoreWebView2Settings* settings, const TBrowserSwitches& switches) {
  if (!settings) return L"The WebView2 settings are not available.";
  // A runtime without Settings3 has no Settings4 either.
  ComPtr<ICoreWebView2Settings3> three;
  ComPtr<ICoreWebView2Settings4> four;
  if (FAILED(settings->QueryInterface(ICoreWebView2Settings3::Iid(), &three))) three = nullptr;
  // Settings4 is asked for only when Settings3 exists, so a null three always comes with a null
  // four.
  if (three && FAILED(settings->QueryInterface(ICoreWebView2Settings4::Iid(), &four))) four = nullptr;
  std::wstring lacking3, lacking4, refused;
  bool applied = false;
  for (int i = 0; i < kBrowserSwitchCount; ++i) {
    if (switches.State[i] < 0) continue;
    // A switch whose interface is missing is listed instead of called, and the loop goes on to set
    // the remaining switches.
    if ((i == kShortcuts && !three) || (i > kShortcuts && !four)) {
      AddName(i == kShortcuts ? lacking3 : lacking4, kNames[i]);
      continue;
    }
    const HRESULT hr = Put(settings, three.Get(), four.Get(), i, switches.State[i] ? TRUE : FALSE);
    // A refused call is listed as the name followed by its HRESULT; applied records that at least
    // one setter succeeded.
    if (FAILED(hr))
      AddName(refused, (kNames[i] + (L" (HRESULT 0x" + HexUpper8(static_cast<uint32_t>(hr)) + L")")).c_str());
    else
      applied = true;
  }
  std::wstring failure;
  if (!lacking3.empty())
    failure = L"This WebView2 runtime cannot switch " + lacking3 + L" (no ICoreWebView2Settings3): update it.";
  if (!lacking4.empty())
    failure += (failure.empty() ? L"" : L" ") + (L"This WebView2 runtime cannot switch " + lacking4) +
               L" (no ICoreWebView2Settings4): update it.";
  if (!refused.empty())
    failure += (failure.empty() ? L"" : L" ") + (L"The browser refused the setting " + refused) + L".";
  // Added only when some setter succeeded, so the caller can tell a partial failure; an empty
  // result means every requested switch was set.
  if (!failure.empty() && applied) failure += L" The other settings were applied.";
  return failure;
}
