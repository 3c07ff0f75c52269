#pragma once
// What lets the engine raise NewWindowRequested: in every document, before the page's own
// scripts, window.open (with no target, "" or "_blank") and a click on a link with
// target=_blank are taken from the page and reported through a protocol binding, with the
// address resolved against the document and whether a user's gesture caused it. The engine
// then asks the webview's handlers and opens the window as they decide (new_windows.cpp).
// window.open gives the page null: the decision comes after the call returned.

namespace chromium {

constexpr char kNewWindowBinding[] = "__tamrelEngineNewWindow";

constexpr char kNewWindowShim[] = R"JS((function () {
  var w = window, ask = w.__tamrelEngineNewWindow;
  if (typeof ask !== "function") return;
  try { delete w.__tamrelEngineNewWindow; } catch (e) {}
  var stringify = JSON.stringify, open = w.open;
  var request = function (url, user) {
    var href;
    try { href = new URL(url == null ? "about:blank" : String(url), document.baseURI).href; } catch (e) { return; }
    ask(stringify({ u: href, g: !!user }));
  };
  w.open = function (url, target) {
    var name = target === undefined ? "" : String(target);
    if (name !== "" && name.toLowerCase() !== "_blank") return open.apply(this, arguments);
    request(url === undefined || url === "" ? "about:blank" : url,
            !!(navigator.userActivation && navigator.userActivation.isActive));
    return null;
  };
  w.addEventListener("click", function (e) {
    if (e.defaultPrevented || e.button !== 0) return;
    var link = e.target && e.target.closest ? e.target.closest("a[href], area[href]") : null;
    if (!link || String(link.target).toLowerCase() !== "_blank") return;
    e.preventDefault();
    request(link.href, e.isTrusted);
  });
})();)JS";

}  // namespace chromium
