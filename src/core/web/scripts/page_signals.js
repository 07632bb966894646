// What the engine needs to tell whether the page has finished loading its
// data, as one small object: cheap enough to ask for many times a second.
(function () {
  var s = window.__brokerSignals || { inFlight: 0, answers: 0, lastAnswerAt: 0, positionAnswers: 0, denied: 0 };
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
    quietMs: Math.max(0, Math.round(performance.now() - s.lastAnswerAt))
  };
})()
