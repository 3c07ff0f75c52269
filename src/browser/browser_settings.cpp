#include "browser/browser_settings.h"
#include <wrl/client.h>
#include <algorithm>
#include "support/text.h"
#include "webview2/webview2_settings.h"

using Microsoft::WRL::ComPtr;

namespace {
enum TSwitch { kDevTools, kContextMenu, kShortcuts, kAutofill, kPasswords, kStatusBar, kZoomKeys, kDialogs };

// The interface a switch's setter belongs to: 1 for ICoreWebView2Settings, else 3 or 4.
int InterfaceOf(int sw) {
  switch (sw) {
    case kShortcuts: return 3;
    case kAutofill:
    case kPasswords: return 4;
    default: return 1;
  }
}

HRESULT Put(ICoreWebView2Settings* base, ICoreWebView2Settings3* three, ICoreWebView2Settings4* four, int sw, BOOL on) {
  switch (sw) {
    case kDevTools: return base->put_AreDevToolsEnabled(on);
    case kContextMenu: return base->put_AreDefaultContextMenusEnabled(on);
    case kShortcuts: return three->put_AreBrowserAcceleratorKeysEnabled(on);
    case kAutofill: return four->put_IsGeneralAutofillEnabled(on);
    case kPasswords: return four->put_IsPasswordAutosaveEnabled(on);
    case kStatusBar: return base->put_IsStatusBarEnabled(on);
    case kZoomKeys: return base->put_IsZoomControlEnabled(on);
    case kDialogs: return base->put_AreDefaultScriptDialogsEnabled(on);
    default: return E_INVALIDARG;
  }
}

std::wstring KnownNames() {
  std::wstring text;
  for (const wchar_t* name : BrowserSwitchNames()) text += (text.empty() ? L"" : L", ") + std::wstring(name);
  return text;
}

std::wstring Joined(const std::vector<std::wstring>& names) {
  std::wstring text;
  for (const std::wstring& name : names) text += (text.empty() ? L"" : L", ") + name;
  return text;
}
}  // namespace

const std::vector<const wchar_t*>& BrowserSwitchNames() {
  static const std::vector<const wchar_t*> names = {L"devtools",  L"contextmenu", L"shortcuts", L"autofill",
                                                    L"passwords", L"statusbar",   L"zoomkeys",  L"dialogs"};
  return names;
}

bool ParseBrowserSettings(const std::wstring& text, std::vector<TSwitchSetting>& settings, std::wstring& failure) {
  std::vector<TSwitchSetting> read;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find_first_of(L",; \t\r\n", at), text.size());
    const std::wstring entry = text.substr(at, end - at);
    at = end + 1;
    if (entry.empty()) continue;
    const size_t equals = entry.find(L'=');
    const std::wstring name = entry.substr(0, equals);
    const std::vector<const wchar_t*>& names = BrowserSwitchNames();
    const auto found =
        std::find_if(names.begin(), names.end(), [&](const wchar_t* n) { return SameTextAscii(name, n); });
    if (found == names.end()) {
      failure = L"Unknown setting \"" + name + L"\". Known settings: " + KnownNames() + L".";
      return false;
    }
    const std::wstring value = equals == std::wstring::npos ? std::wstring() : entry.substr(equals + 1);
    if (!SameTextAscii(value, L"on") && !SameTextAscii(value, L"off")) {
      failure = L"The setting " + std::wstring(*found) + L" is on or off, not \"" + value + L"\": write " +
                std::wstring(*found) + L"=on or " + std::wstring(*found) + L"=off.";
      return false;
    }
    MergeBrowserSettings(read, {TSwitchSetting{static_cast<int>(found - names.begin()), SameTextAscii(value, L"on")}});
  }
  if (read.empty()) {
    failure = L"No setting given. Known settings: " + KnownNames() + L", each =on or =off.";
    return false;
  }
  settings = std::move(read);
  return true;
}

void MergeBrowserSettings(std::vector<TSwitchSetting>& into, const std::vector<TSwitchSetting>& later) {
  for (const TSwitchSetting& setting : later) {
    const auto same =
        std::find_if(into.begin(), into.end(), [&](const TSwitchSetting& s) { return s.Switch == setting.Switch; });
    if (same != into.end())
      same->On = setting.On;
    else
      into.push_back(setting);
  }
}

std::wstring ApplyBrowserSettings(ICoreWebView2Settings* settings, const std::vector<TSwitchSetting>& list) {
  if (!settings) return L"The WebView2 settings are not available.";
  ComPtr<ICoreWebView2Settings3> three;
  ComPtr<ICoreWebView2Settings4> four;
  std::vector<std::wstring> lacking3, lacking4, refused;
  size_t applied = 0;
  for (const TSwitchSetting& setting : list) {
    const int needs = InterfaceOf(setting.Switch);
    const std::wstring name = BrowserSwitchNames()[static_cast<size_t>(setting.Switch)];
    if (needs >= 3 && !three && FAILED(settings->QueryInterface(ICoreWebView2Settings3::Iid(), &three)))
      three = nullptr;
    if (needs == 4 && !four && FAILED(settings->QueryInterface(ICoreWebView2Settings4::Iid(), &four))) four = nullptr;
    if ((needs >= 3 && !three) || (needs == 4 && !four)) {
      (needs == 3 ? lacking3 : lacking4).push_back(name);
      continue;
    }
    const HRESULT hr = Put(settings, three.Get(), four.Get(), setting.Switch, setting.On ? TRUE : FALSE);
    if (FAILED(hr))
      refused.push_back(name + L" (HRESULT 0x" + HexUpper8(static_cast<uint32_t>(hr)) + L")");
    else
      ++applied;
  }
  std::wstring failure;
  if (!lacking3.empty())
    failure += L"This WebView2 runtime cannot switch " + Joined(lacking3) + L" (no ICoreWebView2Settings3): update it.";
  if (!lacking4.empty())
    failure += std::wstring(failure.empty() ? L"" : L" ") + L"This WebView2 runtime cannot switch " + Joined(lacking4) +
               L" (no ICoreWebView2Settings4): update it.";
  if (!refused.empty())
    failure +=
        std::wstring(failure.empty() ? L"" : L" ") + L"The browser refused the setting " + Joined(refused) + L".";
  if (!failure.empty() && applied > 0) failure += L" The other settings were applied.";
  return failure;
}
