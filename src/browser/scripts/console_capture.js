// Forwards the page's console output and uncaught errors to the host as web messages.
(function () {
  // A second run in the same document changes nothing.
  if (window.__tamrelDebugInstalled) {
    return;
  }
  window.__tamrelDebugInstalled = true;
  // The browser host's token (see bridge.js) and the sender, taken before the page's scripts.
  var token = "__TAMREL_CONSOLE__";
  var webview = window.chrome.webview;
  var post = webview.postMessage;
  var apply = Reflect.apply;
  // An error's stack (or its name and message); null for anything else.
  var errorText = function (v) {
    try {
      if (v === null || (typeof v !== "object" && typeof v !== "function")) return null;
      if (typeof v.stack === "string" && v.stack !== "") return v.stack;
      if (typeof v.name === "string" && typeof v.message === "string") return v.name + ": " + v.message;
    } catch (e) {
    }
    return null;
  };
  // One console message: the arguments as texts joined by spaces. Nothing escapes.
  var send = function (level, args) {
    try {
      var text = Array.prototype.map.call(args, function (v) {
        if (typeof v === "string") return v;
        var error = errorText(v);
        if (error !== null) return error;
        try {
          return JSON.stringify(v);
        } catch (e) {
          return String(v);
        }
      }).join(" ");
      apply(post, webview, [token + JSON.stringify({
        level: level,
        message: text,
        time: (new Date()).toISOString(),
        url: location.href
      })]);
    } catch (e) {
    }
  };
  // Each level is sent first, then handed to the console's own function if there is one.
  ["log", "info", "warn", "error", "debug"].forEach(function (level) {
    var old = console[level];
    console[level] = function () {
      send(level, arguments);
      if (old) old.apply(console, arguments);
    };
  });
  window.addEventListener("error", function (e) {
    send("uncaught", [e.message + " (" + e.filename + ":" + e.lineno + ")"]);
  });
  window.addEventListener("unhandledrejection", function (e) {
    send("unhandledrejection", [e.reason]);
  });
})();
