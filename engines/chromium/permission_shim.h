#pragma once
// The requests for a permission that a headless browser never shows to anyone: before the
// page's own scripts, the top-level document's getCurrentPosition, watchPosition,
// Notification.requestPermission, getUserMedia and clipboard reads first report the kinds they
// need through a protocol binding and wait; the engine raises PermissionRequested for each, sets
// the decisions on the document's origin (Browser.setPermission) and then lets the call go on
// (kPermittedMember), so the call and navigator.permissions.query see them. Frames call at once.

namespace chromium {

constexpr char kPermissionBinding[] = "__tamrelEnginePermission";
// Function on window through which the engine lets request n go on.
constexpr char kPermittedMember[] = "__tamrelEnginePermitted";

// COREWEBVIEW2_PERMISSION_KIND numbers: microphone 1, camera 2, geolocation 3, notifications 4,
// clipboard read 6.
constexpr char kPermissionShim[] = R"JS((function () {
  var w = window, ask = w.__tamrelEnginePermission;
  if (typeof ask !== "function") return;
  try { delete w.__tamrelEnginePermission; } catch (e) {}
  if (w !== w.top) return;
  var stringify = JSON.stringify, waiting = {}, next = 1;
  Object.defineProperty(w, "__tamrelEnginePermitted", {
    value: function (n) { var go = waiting[n]; delete waiting[n]; if (go) go(); }
  });
  var gesture = function () {
    var a = navigator.userActivation;
    return !!(a && a.isActive);
  };
  var first = function (kinds, go) {
    var n = next++;
    waiting[n] = go;
    ask(stringify({ n: n, k: kinds, u: location.href, g: gesture() }));
  };
  var wrap = function (owner, name, kindsOf, promised) {
    if (!owner || typeof owner[name] !== "function") return;
    var original = owner[name];
    var wrapper = function () {
      var self = this, args = arguments, kinds = kindsOf.apply(null, args);
      if (!kinds.length) return original.apply(self, args);
      if (!promised) { first(kinds, function () { original.apply(self, args); }); return undefined; }
      return new Promise(function (resolve, reject) {
        first(kinds, function () {
          try { Promise.resolve(original.apply(self, args)).then(resolve, reject); } catch (e) { reject(e); }
        });
      });
    };
    try { Object.defineProperty(owner, name, { value: wrapper, writable: true, configurable: true }); } catch (e) {}
  };
  var geolocation = function () { return [3]; };
  if (navigator.geolocation) {
    var geo = Object.getPrototypeOf(navigator.geolocation);
    wrap(geo, "getCurrentPosition", geolocation, false);
  }
  if (w.Notification) wrap(w.Notification, "requestPermission", function () { return [4]; }, true);
  if (navigator.mediaDevices) {
    wrap(Object.getPrototypeOf(navigator.mediaDevices), "getUserMedia", function (c) {
      var kinds = [];
      if (c && c.audio) kinds.push(1);
      if (c && c.video) kinds.push(2);
      return kinds;
    }, true);
  }
  if (navigator.clipboard) {
    var board = Object.getPrototypeOf(navigator.clipboard);
    wrap(board, "readText", function () { return [6]; }, true);
    wrap(board, "read", function () { return [6]; }, true);
  }
})();)JS";

}  // namespace chromium
