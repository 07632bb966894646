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
    document.getElementById('status').textContent = count ? 'Positions loaded' : 'You have no positions.';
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

  fetch('/ftgw/digital/portfolio/api/GetContext', { credentials: 'include' })
    .then(function (response) { return response.json(); })
    .then(function () {
      var request = new XMLHttpRequest();
      request.open('GET', '/ftgw/digital/portfolio/api/holdings');
      request.onload = function () {
        try { render(JSON.parse(request.responseText)); } catch (e) {
          document.getElementById('status').textContent = 'Positions are unavailable.';
        }
        loadExtraAnswers();
      };
      request.send();
    })
    .catch(function () { document.getElementById('status').textContent = 'Positions are unavailable.'; });
})();
