// Records the JSON answers the page loads through fetch and XMLHttpRequest,
// and keeps count of the page's requests so that the engine can tell when the
// page has finished loading its data (page_signals.js reads the counts).
// Runs at document start in every frame; a second run in the same document
// changes nothing.
(function () {
  if (window.__brokerHooked === true) return;
  window.__brokerHooked = true;
  window.__brokerCaptured = [];
  // inFlight: requests started and not yet answered or failed; lastAnswerAt:
  // when the latest answer arrived (performance.now()); positionAnswers: the
  // kept answers that speak of positions (an empty list of them included);
  // denied: answers about the portfolio refused with 401 or 403, which is how
  // the site answers a session it has ended.
  var signals = { inFlight: 0, answers: 0, lastAnswerAt: 0, positionAnswers: 0, denied: 0 };
  window.__brokerSignals = signals;

  var MAX_ENTRIES = 60;
  var MAX_LENGTH = 1500000;
  var URL_WORDS = /graphql|position|portfolio|balance|holding/i;
  var BODY_WORDS = /symbol|ticker|quantity|qty|holding/i;
  var POSITION_WORDS = /symbol|ticker|quantity|qty|holding|position/i;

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
      if (POSITION_WORDS.test(t)) signals.positionAnswers++;
    } catch (e) {}
  }

  function noteStatus(url, status) {
    try {
      if ((status === 401 || status === 403) && URL_WORDS.test(url == null ? '' : String(url))) {
        signals.denied++;
      }
    } catch (e) {}
  }

  function started() {
    signals.inFlight++;
  }

  // Counted after the answer has been kept, so that a read that sees the count
  // also sees the answer.
  function ended(answered) {
    signals.inFlight = Math.max(0, signals.inFlight - 1);
    if (!answered) return;
    signals.answers++;
    signals.lastAnswerAt = performance.now();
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
        started();
        promise.then(function (response) {
          noteStatus(url, response.status);
          try {
            response.clone().text().then(function (text) {
              keep(url, text);
              ended(true);
            }, function () { ended(true); });
          } catch (e) { ended(true); }
        }, function () { ended(false); });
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
      var counted = false;
      try {
        var request = this;
        request.addEventListener('load', function () {
          var text;
          try { text = request.responseText; } catch (e) { return; }
          keep(request.__brokerUrl, text);
        });
        // loadend follows load, error, abort and timeout alike.
        request.addEventListener('loadend', function () {
          noteStatus(request.__brokerUrl, request.status);
          ended(request.status > 0);
        });
        started();
        counted = true;
      } catch (e) {}
      try {
        return originalSend.apply(this, arguments);
      } catch (e) {
        if (counted) ended(false);
        throw e;
      }
    };
  }
})();
