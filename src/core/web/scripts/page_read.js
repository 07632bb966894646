// Hands everything the page scripts collected back as one JSON text.
(function () {
  var list = Array.isArray(window.__brokerCaptured) ? window.__brokerCaptured : [];
  var body = document.body;
  var text = body && body.innerText ? String(body.innerText) : '';
  return JSON.stringify({
    href: String(document.location && document.location.href ? document.location.href : ''),
    title: String(document.title || ''),
    hasPassword: document.querySelector('input[type="password"]') !== null,
    captured: list.map(function (entry) { return { url: entry.url, text: entry.text }; }),
    text: text.slice(0, 100000)
  });
})()
