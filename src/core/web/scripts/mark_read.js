// Marks the document that is open when a refresh begins: what it captured came
// before that refresh, so a refresh that still finds the mark after loading
// has not got the page anew.
(function () {
  window.__brokerRead = true;
  return true;
})()
