// The simulated positions page: loads its data the way the real site does,
// through fetch and XMLHttpRequest, and renders one table row per holding.
(function () {
  function money(value) {
    var text = '$' + Math.abs(value).toLocaleString('en-US', { minimumFractionDigits: 2, maximumFractionDigits: 2 });
    return value < 0 ? '-' + text : text;
  }
  function signed(value, suffix) {
    var sign = value < 0 ? '\u2212' : '+';
    return sign + Math.abs(value).toFixed(2) + (suffix || '');
  }
  // Adds a row per holding; returns how many.
  function render(holdings) {
    var body = document.querySelector('#holdings tbody');
    var count = 0;
    (holdings.portfolioDetail.accountDetails || []).forEach(function (account) {
      (account.positionDetails || []).forEach(function (p) {
        var row = document.createElement('tr');
        var perShare = p.quantity ? p.todaysGainLoss / p.quantity : 0;
        row.innerHTML =
          '<td><a href="/ftgw/digital/research/quote?symbol=' + p.symbol + '">' + p.symbol + '</a></td>' +
          '<td data-symbol="' + p.symbol + '">' + p.securityDescription.replace(/[0-9]/g, '') + '</td>' +
          '<td>' + p.quantity + '</td><td>' + money(p.lastPrice) + '</td><td>' + money(p.marketVal) + '</td>' +
          '<td>' + signed(perShare) + '</td><td>' + signed(p.todaysGainLossPct, '%') + '</td>';
        body.appendChild(row);
        count++;
      });
    });
    return count;
  }

  // A holding shown inside a shadow root, as some of the site's widgets do.
  customElements.define('sim-holding-card', class extends HTMLElement {
    connectedCallback() {
      var root = this.attachShadow({ mode: 'open' });
      var card = window.__simCard;
      if (!card) return;
      root.innerHTML = '<div role="row"><span data-ticker="' + card.symbol + '">' + card.symbol + '</span> ' +
        '<span>' + card.quantity + '</span> <span>' + money(card.lastPrice) + '</span> ' +
        '<span>' + money(card.marketVal) + '</span></div>';
    }
  });

  // The simulator's extra answers (holdara-sim --fidelity-answers), all at once.
  function loadExtraAnswers() {
    for (var i = 0; i < window.__simExtraAnswers; i++) {
      fetch('/ftgw/digital/portfolio/api/extra/' + i, { credentials: 'include' })
        .then(function (response) { return response.text(); })
        .catch(function () {});
    }
  }

  // The simulator's plan (holdara-sim scenarios): the holdings in `parts`
  // answers, each asked for after a pause of `gapMs` with nothing in flight.
  var plan = window.__simPlan || {};
  var parts = plan.parts || 1;
  var rendered = 0;
  function status(text) { document.getElementById('status').textContent = text; }
  function afterGap(next) {
    if (plan.gapMs) setTimeout(next, plan.gapMs); else next();
  }
  function loadHoldings(part) {
    var request = new XMLHttpRequest();
    request.open('GET', '/ftgw/digital/portfolio/api/holdings' + (parts > 1 ? '?part=' + part : ''));
    request.onload = function () {
      try { rendered += render(JSON.parse(request.responseText)); } catch (e) {
        status('Positions are unavailable.');
        loadExtraAnswers();
        return;
      }
      if (part < parts) {
        afterGap(function () { loadHoldings(part + 1); });
        return;
      }
      status(rendered ? 'Positions loaded' : 'You have no positions.');
      loadExtraAnswers();
    };
    request.send();
  }

  afterGap(function () {
    fetch('/ftgw/digital/portfolio/api/GetContext', { credentials: 'include' })
      .then(function (response) { return response.json(); })
      .then(function () { afterGap(function () { loadHoldings(1); }); })
      .catch(function () { status('Positions are unavailable.'); });
  });
})();
