// The settings' switches on the Chromium engine. Only the page's script dialogs show in a
// headless browser: with AreDefaultScriptDialogsEnabled FALSE and no ScriptDialogOpening
// handler (the engine offers none), WebView2 shows no dialog and the page's alert() returns at
// once, confirm() gives false and prompt() null; the engine answers the protocol's dialog so.
// With the switch on, a headless browser has no dialog to show: the engine leaves it open, as
// before. The other switches are kept in the page state (their getters read them back).
#include "chromium_core.h"

namespace chromium {

HRESULT TChromiumCore::SwitchChanged(engine::Page&, int32_t) { return S_OK; }

void TChromiumCore::OnDialogOpening(const TState& s) {
  if (s->Page->Switches[engine::kDialogs]) return;
  s->Send("Page.handleJavaScriptDialog", TJson{{"accept", false}});
}

}  // namespace chromium
