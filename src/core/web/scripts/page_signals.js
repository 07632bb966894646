// What the engine needs to tell whether the page has finished loading its
// data, as one small object: cheap enough to ask for many times a second.
(function () {
  var s = window.__brokerSignals || { inFlight: 0, answers: 0, lastAnswerAt: 0, positionAnswers: 0, denied: 0 };
  var now = performance.now();
  // Until the earliest pending timer or animation frame is due; -1 for none.
  var nextTimer = -1;
  var pending = s.pending || {};
  Object.keys(pending).forEach(function (id) {
    var wait = Math.max(0, Math.round(pending[id] - now));
    if (nextTimer < 0 || wait < nextTimer) nextTimer = wait;
  });
  var href = String(document.location && document.location.href ? document.location.href : '');
  return {
    href: href,
    hasPassword: document.querySelector('input[type="password"]') !== null,
    complete: document.readyState === 'complete',
    inFlight: s.inFlight,
    answers: s.answers,
    positionAnswers: s.positionAnswers,
    denied: s.denied || 0,
    readBefore: window.__brokerRead === true,
    quietMs: Math.max(0, Math.round(now - s.lastAnswerAt)),
    timersWatched: s.timersWatched === true,
    nextTimerMs: nextTimer
  };
})()
