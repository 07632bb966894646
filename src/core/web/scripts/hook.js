// Records the JSON answers the page loads through fetch and XMLHttpRequest.
// Runs at document start in every frame; a second run in the same document
// changes nothing.
(function () {
  if (window.__brokerHooked === true) return;
  window.__brokerHooked = true;
  window.__brokerCaptured = [];

  var MAX_ENTRIES = 60;
  var MAX_LENGTH = 1500000;
  var URL_WORDS = /graphql|position|portfolio|balance|holding/i;
  var BODY_WORDS = /symbol|ticker|quantity|qty|holding/i;

  function keep(url, text) {
    try {
      var u = url == null ? '' : String(url);
      var t = text == null ? '' : String(text);
      if (t.length < 20) return;
      var first = t.charAt(0);
      if (first !== '{' && first !== '[') return;
      if (!URL_WORDS.test(u) && !BODY_WORDS.test(t)) return;
      var list = window.__brokerCaptured;
      list.push({ url: u, text: t.slice(0, MAX_LENGTH) });
      if (list.length > MAX_ENTRIES) list.shift();
    } catch (e) {}
  }

  var originalFetch = window.fetch;
  if (typeof originalFetch === 'function') {
    window.fetch = function () {
      var args = arguments;
      // The page gets the very promise the original fetch returned.
      var promise = originalFetch.apply(this, args);
      try {
        var input = args[0];
        var url = typeof input === 'string' ? input : (input ? input.url : undefined);
        promise.then(function (response) {
          try {
            response.clone().text().then(function (text) { keep(url, text); }, function () {});
          } catch (e) {}
        }, function () {});
      } catch (e) {}
      return promise;
    };
  }

  var proto = window.XMLHttpRequest && window.XMLHttpRequest.prototype;
  if (proto) {
    var originalOpen = proto.open;
    var originalSend = proto.send;
    proto.open = function (method, url) {
      try { this.__brokerUrl = url; } catch (e) {}
      return originalOpen.apply(this, arguments);
    };
    proto.send = function () {
      try {
        var request = this;
        request.addEventListener('load', function () {
          var text;
          try { text = request.responseText; } catch (e) { return; }
          keep(request.__brokerUrl, text);
        });
      } catch (e) {}
      return originalSend.apply(this, arguments);
    };
  }
})();
