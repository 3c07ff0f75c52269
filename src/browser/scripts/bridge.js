// The page's side of the bridge: window.tamrelDesk exchanges text messages with the host and
// calls the publication's host functions.
(function () {
  // A second run in the same document changes nothing.
  if (window.tamrelDesk) {
    return;
  }
  // The plug-in's own messages begin with its browser host's token, written here by the host.
  // It lives only in this closure, and what sends it was taken before any script of the page
  // ran, so no page can read it or post it: a page's text never begins with it.
  var token = "__TAMREL_CONSOLE__";
  var webview = window.chrome.webview;
  var post = webview.postMessage;
  var apply = Reflect.apply;
  var stringify = JSON.stringify;
  // Host calls waiting for their answer, by id; the ids begin with a key of this document.
  var calls = Object.create(null);
  var documentKey = Math.random().toString(36).slice(2) + "-" + Date.now().toString(36);
  var lastCall = 0;
  var handlers = [];
  var api = {
    // A string goes out unchanged, any other value as its JSON text.
    postMessage: function (data) {
      var value = (typeof data === "string") ? data : JSON.stringify(data);
      window.chrome.webview.postMessage(value);
    },
    onMessage: function (callback) {
      if (typeof callback === "function") {
        handlers.push(callback);
      }
    },
    // Calls the host function name with the other arguments (as one JSON array); the promise
    // settles with the host's answer.
    call: function (name) {
      var args = Array.prototype.slice.call(arguments, 1);
      return new Promise(function (resolve, reject) {
        if (typeof name !== "string" || name === "" || name.indexOf("\n") !== -1) {
          throw new TypeError("tamrelDesk.call needs the name of a host function (a text without line breaks)");
        }
        var text = stringify(args);
        lastCall += 1;
        var id = documentKey + "." + lastCall;
        calls[id] = { resolve: resolve, reject: reject };
        apply(post, webview, [token + "call\n" + id + "\n" + name + "\n" + text]);
      });
    },
    version: "1.0"
  };
  window.tamrelDesk = api;
  // An answer to a host call: the only object a host message can be (the publication's own
  // messages are always text).
  var answer = function (data) {
    var entry = calls[data.tamrelDeskCall];
    if (!entry) {
      return;
    }
    delete calls[data.tamrelDeskCall];
    if (data.kind === "error") {
      entry.reject(new Error(String(data.value)));
    } else {
      entry.resolve(data.value);
    }
  };
  // A message from the host: every handler in turn (a throwing one stops none), then the event.
  window.chrome.webview.addEventListener("message", function (event) {
    var data = event.data;
    if (data !== null && typeof data === "object" && typeof data.tamrelDeskCall === "string") {
      answer(data);
      return;
    }
    handlers.forEach(function (callback) {
      try {
        callback(event.data);
      } catch (e) {
        console.error(e);
      }
    });
    try {
      window.dispatchEvent(new CustomEvent("tamrelDeskMessage", { detail: event.data }));
    } catch (e) {
    }
  });
  window.dispatchEvent(new Event("tamrelDeskReady"));
})();
