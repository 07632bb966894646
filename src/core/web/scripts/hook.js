// Records the JSON answers the page loads through fetch and XMLHttpRequest,
// and keeps count of the page's requests and of the timers and animation
// frames it has pending, so that the engine can tell when the page has
// finished loading its data (page_signals.js reads them).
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
  // pending: when each pending timer or animation frame of the page is due
  // (performance.now()), by its id; a page that pauses between its requests
  // does so through them.
  var signals = { inFlight: 0, answers: 0, lastAnswerAt: 0, positionAnswers: 0, denied: 0, pending: {} };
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

  // The page's own functions keep their names, arguments, `this` and ids.
  function watchTimers() {
    var setTimeoutOriginal = window.setTimeout;
    var setIntervalOriginal = window.setInterval;
    var clearTimeoutOriginal = window.clearTimeout;
    var clearIntervalOriginal = window.clearInterval;
    var frameOriginal = window.requestAnimationFrame;
    var cancelFrameOriginal = window.cancelAnimationFrame;
    var pending = signals.pending;
    function due(delay) {
      return performance.now() + Math.max(0, Number(delay) || 0);
    }
    // A handler given as code text runs untracked: it cannot be wrapped
    // without changing the scope it runs in.
    function schedule(original, repeat) {
      return function (handler, delay) {
        if (typeof handler !== 'function') return original.apply(this, arguments);
        var args = Array.prototype.slice.call(arguments);
        var id;
        args[0] = function () {
          if (repeat) pending['t' + id] = due(delay); else delete pending['t' + id];
          return handler.apply(this, arguments);
        };
        id = original.apply(this, args);
        pending['t' + id] = due(delay);
        return id;
      };
    }
    // Timeouts and intervals share their ids: either function clears either.
    function clear(original) {
      return function (id) {
        delete pending['t' + id];
        return original.apply(this, arguments);
      };
    }
    window.setTimeout = schedule(setTimeoutOriginal, false);
    window.setInterval = schedule(setIntervalOriginal, true);
    window.clearTimeout = clear(clearTimeoutOriginal);
    window.clearInterval = clear(clearIntervalOriginal);
    if (typeof frameOriginal === 'function' && typeof cancelFrameOriginal === 'function') {
      window.requestAnimationFrame = function (callback) {
        if (typeof callback !== 'function') return frameOriginal.apply(this, arguments);
        var id = frameOriginal.call(this, function () {
          delete pending['f' + id];
          return callback.apply(this, arguments);
        });
        pending['f' + id] = performance.now();
        return id;
      };
      window.cancelAnimationFrame = function (id) {
        delete pending['f' + id];
        return cancelFrameOriginal.apply(this, arguments);
      };
    }
    signals.timersWatched = true;
  }
  try { watchTimers(); } catch (e) {}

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
