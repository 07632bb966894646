// Body of an asynchronous function: scrapes position rows from the rendered
// page and asks the site's own portfolio endpoints for positions. Everything it
// finds goes into the capture list.
var rows = [];
var seen = new Set();

function keep(url, text) {
  try {
    if (!window.__brokerCaptured) window.__brokerCaptured = [];
    var u = url == null ? '' : String(url);
    var t = text == null ? '' : String(text);
    if (t.length < 20) return;
    var first = t.charAt(0);
    if (first !== '{' && first !== '[') return;
    var list = window.__brokerCaptured;
    list.push({ url: u, text: t.slice(0, 1500000) });
    if (list.length > 60) list.shift();
  } catch (e) {}
}

var NOT_TICKERS = new Set([
  'HOLDING', 'INDIVIDU', 'INDIVIDUAL', 'BROKERAGE', 'ACCOUNT', 'ROTH', 'TOD', 'CASH', 'TOTAL',
  'VALUE', 'SYMBOL', 'QTY', 'HIGH', 'LOW', 'OPEN', 'CLOSE', 'APPLY', 'DISMISS', 'TIMEFRAME',
  'DOWNLOAD', 'OVERVIEW', 'SETTINGS', 'POSITIONS', 'BALANCES', 'SECURITY', 'RETIREMENT',
  'ACCOUNTS', 'MENU', 'RETRY', 'SUMMARY', 'SAVE', 'LABEL', 'CONSENT', 'EDUCATION', 'PLANNING',
  'TRANSACT', 'OTHER', 'CANCEL', 'LOADING', 'TRANSFER', 'PRIVACY', 'MESSAGES', 'TRADE',
  'DOCUMENTS', 'INVESTMENT', 'ANALYSIS', 'QUOTE', 'YIELD', 'PAGE', 'PRINT', 'REVIEW', 'VIEW',
  'ERROR', 'EX-DATE', 'SAVECANCEL'
]);

function isTicker(sym) {
  if (sym === undefined || sym === null || sym === '') return false;
  var s = String(sym).trim().toUpperCase();
  if (s.length < 2 || s.length > 10 || !/^[A-Z][A-Z0-9./-]{1,9}$/.test(s)) return false;
  if (/^Z\d{6,}$/.test(s)) return false;
  if (NOT_TICKERS.has(s)) return false;
  return true;
}

function signedNum(raw) {
  var s = String(raw);
  var negative = /^\s*[-\u2212]/.test(s) || /\([\s\S]*\)/.test(s) || s.indexOf('\u2212') >= 0;
  var value = parseFloat(s.replace(/[^0-9.]/g, ''));
  if (!isFinite(value)) value = 0;
  return negative ? -value : value;
}

function addRow(sym, qty, last, mkt, name, day, dayPct) {
  if (!isTicker(sym) || !(qty > 0 || mkt > 0)) return;
  // A year read as a price.
  if (Number.isInteger(last) && last >= 1900 && last <= 2100) return;
  if (last > 25000) return;
  if (qty > 0 && last > 0 && mkt > 0) {
    var ratio = mkt / qty / last;
    if (ratio < 0.45 || ratio > 2.2) return;
  }
  var symbol = String(sym).trim().toUpperCase();
  var key = symbol + '|' + String(qty || 0);
  if (seen.has(key)) return;
  seen.add(key);
  rows.push({
    symbol: symbol,
    quantity: qty || 0,
    lastPrice: last || 0,
    marketVal: mkt || 0,
    securityDescription: name ? name : symbol,
    todaysGainLoss: day || 0,
    todaysGainLossPct: dayPct || 0
  });
}

function parseRow(symHint, text) {
  var t = String(text == null ? '' : text).replace(/\s+/g, ' ').trim();
  var sym = symHint;
  if (!sym) {
    var lead = /^([A-Z][A-Z0-9./-]{1,9})\b/.exec(t);
    sym = lead ? lead[1] : '';
  }
  if (!isTicker(sym)) return;
  var found = t.match(/\(?[-\u2212+]?\$?[-\u2212+]?[0-9][0-9,]*\.?[0-9]*%?\)?/g) || [];
  var plain = [];
  var percents = [];
  for (var i = 0; i < found.length; i++) {
    var n = signedNum(found[i]);
    if (found[i].indexOf('%') >= 0) percents.push(n); else plain.push(n);
  }
  if (plain.length < 2) return;
  var qty = Math.abs(plain[0]);
  var last = Math.abs(plain[1]);
  var mkt = plain.length > 2 ? Math.abs(plain[2]) : qty * last;
  var day = 0;
  var dayPct = percents.length > 0 ? percents[0] : 0;
  if (plain.length > 3) {
    var fourth = plain[3];
    if (last > 0 && Math.abs(fourth) <= 0.3 * last) {
      // A change per share.
      day = qty * fourth;
      if (dayPct === 0) dayPct = fourth / last * 100;
    } else {
      day = fourth;
      if (dayPct === 0 && mkt !== 0) dayPct = day / (mkt - day) * 100;
    }
  }
  addRow(sym, qty, last, mkt, '', day, dayPct);
}

function pierce(root, visit) {
  visit(root);
  var all = root.querySelectorAll ? root.querySelectorAll('*') : [];
  for (var i = 0; i < all.length; i++) {
    visit(all[i]);
    if (all[i].shadowRoot) pierce(all[i].shadowRoot, visit);
  }
}

function rowText(el) {
  var row = (el.closest && el.closest('tr, [role="row"], [class*="row"]')) || el.parentElement;
  var text = row ? row.innerText : '';
  return row && text ? text : (el.innerText || '');
}

/* main sequence */
pierce(document, function (el) {
  if (!el || typeof el.getAttribute !== 'function') return;
  var hint = el.getAttribute('data-symbol') || el.getAttribute('data-ticker');
  if (hint) parseRow(hint, rowText(el));
  var href = el.getAttribute('href');
  var link = href ? /[?&](symbol|ticker)=([A-Za-z0-9./-]+)/i.exec(href) : null;
  if (link) parseRow(link[2], rowText(el));
});

var tableRows = document.querySelectorAll('tr, [role="row"], .ag-row');
for (var r = 0; r < tableRows.length; r++) parseRow(null, tableRows[r].innerText || '');

if (rows.length > 0) keep('dom:positions', JSON.stringify({ positionDetail: rows }));

var CONTEXT_PATH = '/ftgw/digital/portfolio/api/GetContext';
var contextText = '';
var haveContext = false;
var captured = window.__brokerCaptured || [];
for (var c = captured.length - 1; c >= 0; c--) {
  if (String(captured[c].url).indexOf('GetContext') >= 0) {
    contextText = captured[c].text;
    haveContext = true;
    break;
  }
}
if (!haveContext) {
  try {
    var contextResponse = await fetch(CONTEXT_PATH, { credentials: 'include' });
    contextText = await contextResponse.text();
    keep(CONTEXT_PATH, contextText);
  } catch (e) {
    contextText = '';
  }
}

try {
  var context = JSON.parse(contextText || '{}');
  var person = (context && context.getContext && context.getContext.person) || {};
  var accounts = (person.assets || []).filter(function (asset) {
    return asset && asset.acctNum && asset.acctType !== 'External' &&
      String(asset.acctNum).indexOf('-') < 0;
  });
  var attributes = person.customerAttrDetail;
  var customerId = attributes && attributes.externalCustomerID ? attributes.externalCustomerID : null;
  var acctList = accounts.map(function (asset) {
    return { acctNum: asset.acctNum, acctType: asset.acctType, acctSubType: asset.acctSubType };
  });
  var body = JSON.stringify({ acctList: acctList, customerId: customerId });
  var paths = [
    '/ftgw/digital/portfolio/api/GetPosition',
    '/ftgw/digital/portfolio/api/GetPositions',
    '/ftgw/digital/portfolio/api/positions',
    '/ftgw/digital/portfolio/api/GetAccountPositions'
  ];
  for (var p = 0; p < paths.length; p++) {
    try {
      var posted = await fetch(paths[p], {
        method: 'POST',
        credentials: 'include',
        headers: { 'content-type': 'application/json', 'accept': 'application/json' },
        body: body
      });
      keep(paths[p], await posted.text());
    } catch (e) {}
    try {
      var got = await fetch(paths[p], { credentials: 'include', headers: { 'accept': 'application/json' } });
      keep(paths[p] + '?get', await got.text());
    } catch (e) {}
  }
} catch (e) {}

return { rows: rows.length, captured: (window.__brokerCaptured || []).length };
