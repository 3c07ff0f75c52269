// The page's side of the bridge: window.tamrelDesk exchanges text messages with the host.
(function () {
  // A second run in the same document changes nothing.
  if (window.tamrelDesk) {
    return;
  }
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
    version: "1.0"
  };
  window.tamrelDesk = api;
  // A message from the host: every handler in turn (a throwing one stops none), then the event.
  window.chrome.webview.addEventListener("message", function (event) {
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
