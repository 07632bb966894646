// The page scripts in the real web engine, against pages of the simulated site.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "web/page_signals.h"
#include "webview/web_session_fixture.h"

namespace holdara {
namespace {

using namespace test;

// Each test gets its own simulated site and its own helper view on a fresh configuration, so
// nothing a page records carries from one test to the next. The members below read page values
// back as Qt JSON values.
class PageScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_unique<HelperWebView>(freshConfiguration(), helperOptions());
    }

    void open(const QString& path) {
        // Paths resolve against the simulated site's base URL, so "/sim/blank" becomes a page on
        // that site. runTask blocks until the load ends and throws if it fails or passes 20s.
        runTask(view->load(sim.baseUrl().resolved(QUrl(path)), 20s, CachePolicy::protocolDefault));
    }
    QJsonValue value(const QString& script) {
        // JSON.stringify runs in the page, so the script may name any serializable value, not only
        // an object or array.
        const QByteArray json =
            runTask(evaluateText(*view, QStringLiteral("JSON.stringify(%1)").arg(script)));
        // QJsonDocument::fromJson accepts only an object or array at the top level. Wrapping the
        // text in brackets lets a bare value through: the text 3 becomes [3], and first() returns
        // 3.
        return QJsonDocument::fromJson("[" + json + "]").array().first();
    }
    QJsonValue valueOf(const QString& expression) {
        // A JSON text produced in the page, decoded here.
        const QByteArray json = runTask(evaluateText(*view, expression));
        // Unlike value(), nothing is stringified here. The expression must itself yield JSON text,
        // as the script in NumberAndRowRules does with its own JSON.stringify.
        return QJsonDocument::fromJson("[" + json + "]").array().first();
    }
    // Runs a script as an async function body and waits for it to finish.
    void runAsync(const QString& body) {
        // The body runs inside an async function, so it may await. The trailing "true" makes the
        // evaluation return a plain value instead of the pending promise. The outcome goes into
        // window.__testDone: true on success, or "failed: " plus the error on rejection.
        runTask(
            view->evaluate(QStringLiteral("window.__testDone = false; (async function(){ %1 })()"
                                          ".then(() => { window.__testDone = true; },"
                                          " e => { window.__testDone = 'failed: ' + e; }); true")
                               .arg(body)));
        // The page is polled for up to 30s, and the outer 40s bounds the whole wait, so a script
        // that hangs fails here and does not block the run.
        const bool done =
            runTask(waitUntil(*view, QStringLiteral("window.__testDone !== false"), 30s), 40s);
        ASSERT_TRUE(done);
        // Comparing with true puts a rejection's "failed: …" text in the failure message. An
        // ASSERT inside this helper only returns from runAsync, not from the calling test.
        ASSERT_EQ(value(QStringLiteral("window.__testDone")), QJsonValue(true));
    }
    // These are the URLs, or labels such as "dom:positions", of the page's capture list, in the
    // order the page stored them.
    QStringList capturedUrls() {
        QStringList urls;
        for (const QJsonValue& url :
             value(QStringLiteral("window.__brokerCaptured.map(e => e.url)")).toArray()) {
            urls << url.toString();
        }
        return urls;
    }
    // The extraction script is run as an async function body, so it can await the endpoint
    // requests it makes.
    void runExtraction() { runAsync(FidelityWeb::extractionScript()); }

    SimProcess sim;
    // Members are destroyed in reverse order, so the view, and with it the helper, goes before the
    // simulated site it may still be talking to.
    std::unique_ptr<HelperWebView> view;
};

// JS that fetches a JSON body of exactly `length` characters.
const char* const bodyHelper =
    "const body = (n, word) => { const head = '{\"' + (word || 'a') + '\":\"'; "
    "return head + 'x'.repeat(n - head.length - 2) + '\"}'; };"
    "const get = async (path, text) => { const r = await fetch('/sim/echo/' + path + "
    "(path.includes('?') ? '&' : '?') + 'body=' + encodeURIComponent(text)); await r.text(); };"
    "const settle = () => new Promise(resolve => setTimeout(resolve, 50));";

// body(n) builds exactly n characters: the head '{"a":"' is 6, then n−8 x's, then '"}' is 2. So
// case=19 and case=20 fall on either side of the length filter. Only the 20-character body, the
// one whose key is "Ticker", and the text-typed XMLHttpRequest are expected to be recorded.
TEST_F(PageScriptsTest, HookRecordsOnlyWhatPassesItsFilters) {
    open(QStringLiteral("/sim/blank"));
    runAsync(QLatin1String(bodyHelper) + QStringLiteral(R"(
        await get('Portfolio?case=19', body(19));
        await get('Portfolio?case=20', body(20));
        await get('Portfolio?case=blank', ' ' + body(30));
        await get('Portfolio?case=html', '<html>' + 'x'.repeat(40));
        await get('plain?case=nowords', body(40));
        await get('plain?case=bodyword', body(40, 'Ticker'));
        await new Promise(resolve => {
          const request = new XMLHttpRequest();
          request.open('GET', '/sim/echo/holdings?case=xhr&body=' + encodeURIComponent(body(25)));
          request.onload = resolve;
          request.send();
        });
        const blob = new XMLHttpRequest();
        blob.responseType = 'arraybuffer';
        await new Promise(resolve => {
          blob.open('GET', '/sim/echo/holdings?case=arraybuffer&body=' + encodeURIComponent(body(25)));
          blob.onload = resolve;
          blob.send();
        });
        await settle();
    )"));
    QStringList cases;
    // \w+ stops at the next '&', so "Portfolio?case=20&body=…" yields "20".
    static const QRegularExpression caseName(QStringLiteral("[?&]case=(\\w+)"));
    for (const QString& url : capturedUrls()) cases << caseName.match(url).captured(1);
    // Sorting makes the check independent of the order in which fetch and XMLHttpRequest answers
    // were recorded.
    cases.sort();
    EXPECT_EQ(cases, (QStringList{"20", "bodyword", "xhr"}));
}

// A portfolio answer refused with 401 or 403 is how the site answers a session
// it has ended; other refusals and other failures are not counted.
TEST_F(PageScriptsTest, HookCountsRefusedPortfolioAnswers) {
    // Only 401/403 on a portfolio-type path count. Here that is positions 401, balances 403 and
    // the XMLHttpRequest on portfolio 403, giving 3. News 401, positions 500 and positions 200 are
    // left out.
    open(QStringLiteral("/sim/blank"));
    runAsync(QStringLiteral(R"(
        const status = async (path, code) => {
          const r = await fetch('/sim/echo/' + path + '?status=' + code + '&body=%7B%7D');
          await r.text();
        };
        await status('positions', 401);
        await status('balances', 403);
        await status('news', 401);
        await status('positions', 500);
        await status('positions', 200);
        await new Promise(resolve => {
          const request = new XMLHttpRequest();
          request.open('GET', '/sim/echo/portfolio?status=403&body=%7B%7D');
          request.onloadend = resolve;
          request.send();
        });
        await new Promise(resolve => setTimeout(resolve, 50));
    )"));
    EXPECT_EQ(value(QStringLiteral("window.__brokerSignals.denied")), QJsonValue(3));
    const auto signals =
        PageSignals::decode(runTask(evaluateText(*view, FidelityWeb::pageSignalsScript())));
    ASSERT_TRUE(signals.has_value());
    EXPECT_EQ(signals->deniedAnswers, 3);
    EXPECT_FALSE(signals->openedBefore);
    // The mark script sets the flag that pageSignalsScript reports as openedBefore; the following
    // read shows it took effect.
    runTask(view->evaluate(FidelityWeb::markReadScript()));
    EXPECT_TRUE(PageSignals::decode(runTask(evaluateText(*view, FidelityWeb::pageSignalsScript())))
                    ->openedBefore);
    // A new document is a new page: neither the count nor the mark carries over.
    open(QStringLiteral("/sim/blank"));
    const auto fresh =
        PageSignals::decode(runTask(evaluateText(*view, FidelityWeb::pageSignalsScript())));
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(fresh->deniedAnswers, 0);
    EXPECT_FALSE(fresh->openedBefore);
}

// The page's pending timers and animation frames, as the engine reads them
// right after `script` ran (in the same turn, so none of them has fired yet).
TEST_F(PageScriptsTest, HookWatchesThePagesTimers) {
    open(QStringLiteral("/sim/blank"));
    // The script and the signals read run in one function call, so no timer it set can fire in
    // between. The multi-argument arg() fills %1 and %2 in a single pass, so a '%' inside the
    // script text is not taken for a placeholder.
    auto signalsAfter = [this](const QString& script) {
        const auto page = PageSignals::decode(runTask(evaluateText(
            *view, QStringLiteral("(function () { %1; var signals =\n%2\n; return signals; })()")
                       .arg(script, FidelityWeb::pageSignalsScript()))));
        EXPECT_TRUE(page.has_value());
        EXPECT_TRUE(page && page->timersWatched);
        // nextTimer is the delay of the soonest pending timer or frame, or empty when none is
        // pending. A failed decode also yields empty, and the EXPECTs above report it.
        return page.value_or(PageSignals{}).nextTimer;
    };
    using std::chrono::milliseconds;
    // A blank page has no pending timers of its own.
    EXPECT_EQ(signalsAfter(QString()), std::nullopt);

    // Arguments and `this` reach the handler; a timer that fired is no longer pending.
    EXPECT_EQ(
        signalsAfter(QStringLiteral("setTimeout(function (a, b) {"
                                    " window.__fired = [this === window, a, b]; }, 0, 'x', 2)")),
        milliseconds(0));
    ASSERT_TRUE(runTask(waitUntil(*view, QStringLiteral("window.__fired !== undefined")), 20s));
    // [true, "x", 2] shows the watched setTimeout passed `this` and the extra arguments through.
    EXPECT_EQ(value(QStringLiteral("window.__fired")), QJsonValue(QJsonArray{true, "x", 2}));
    EXPECT_EQ(signalsAfter(QString()), std::nullopt);

    const auto later =
        signalsAfter(QStringLiteral("window.__later = setTimeout(function () {}, 60000)"));
    ASSERT_TRUE(later.has_value());
    // The value read is the time left, not the delay given, so a 60000ms timer reads at or just
    // under 60000. The 50000 bound leaves room for a slow page.
    EXPECT_GT(*later, milliseconds(50'000));
    EXPECT_LE(*later, milliseconds(60'000));
    // The wrapped setTimeout still returns a numeric id, as the page expects.
    EXPECT_EQ(value(QStringLiteral("typeof window.__later")), QJsonValue("number"));
    EXPECT_EQ(signalsAfter(QStringLiteral("clearTimeout(window.__later)")), std::nullopt);

    // Timeouts and intervals share their ids.
    const auto every =
        signalsAfter(QStringLiteral("window.__every = setInterval(function () {}, 30000)"));
    ASSERT_TRUE(every.has_value());
    EXPECT_GT(*every, milliseconds(20'000));
    EXPECT_LE(*every, milliseconds(30'000));
    // A clearTimeout on an interval's id must remove it from the watch as well.
    EXPECT_EQ(signalsAfter(QStringLiteral("clearTimeout(window.__every)")), std::nullopt);

    // A pending animation frame counts as due at once, hence 0ms.
    EXPECT_EQ(
        signalsAfter(QStringLiteral("window.__frame = requestAnimationFrame(function () {})")),
        milliseconds(0));
    EXPECT_EQ(signalsAfter(QStringLiteral("cancelAnimationFrame(window.__frame)")), std::nullopt);

    // A handler given as code still runs.
    runTask(view->evaluate(QStringLiteral("setTimeout('window.__fromText = 7', 0); true")));
    // A string handler is run as code: the timer sets window.__fromText to 7.
    EXPECT_TRUE(runTask(waitUntil(*view, QStringLiteral("window.__fromText === 7")), 20s));
}

TEST_F(PageScriptsTest, HookKeepsSixtyEntriesAndCutsLongBodies) {
    open(QStringLiteral("/sim/blank"));
    // 61 recorded fetches plus the large one make 62 entries. With 60 kept, the two oldest (n=0,
    // n=1) go, and n=2 is first.
    runAsync(QLatin1String(bodyHelper) + QStringLiteral(R"(
        for (let i = 0; i < 61; i++) { await get('Portfolio?n=' + i, body(30)); await settle(); }
        const r = await fetch('/sim/echo/Portfolio?n=big&size=2000000');
        await r.text();
        await settle();
    )"));
    const QStringList urls = capturedUrls();
    ASSERT_EQ(urls.size(), 60);
    // The '&' that get() adds before "body=" keeps "n=0&" from matching n=10 through n=19.
    EXPECT_FALSE(urls.join(u' ').contains(QLatin1String("n=0&")));
    EXPECT_FALSE(urls.join(u' ').contains(QLatin1String("n=1&")));
    EXPECT_TRUE(urls.first().contains(QLatin1String("n=2&")));
    // Index 59 is the n=big answer, whose text is cut to 1,500,000 characters however large the
    // site's answer is.
    EXPECT_EQ(value(QStringLiteral("window.__brokerCaptured[59].text.length")).toInt(), 1500000);
}

TEST_F(PageScriptsTest, HookIsIdempotentAndInvisibleToThePage) {
    open(QStringLiteral("/sim/blank"));
    runAsync(QLatin1String(bodyHelper) + QStringLiteral(R"(
        window.__wrappedFetch = window.fetch;
        await get('Portfolio?n=first', body(30));
        await settle();
    )"));
    // Running the hook a second time must leave fetch the same function and must not add an entry.
    runTask(view->evaluate(FidelityWeb::hookScript()));
    EXPECT_EQ(value(QStringLiteral("window.fetch === window.__wrappedFetch")), QJsonValue(true));
    EXPECT_EQ(capturedUrls().size(), 1);
    runAsync(QLatin1String(bodyHelper) + QStringLiteral(R"(
        const response = await fetch('/sim/echo/Portfolio?n=second&body=' + encodeURIComponent(body(30)));
        window.__pageSaw = { used: response.bodyUsed, value: (await response.json()).a.length };
        window.__failure = await fetch('http://127.0.0.1:1/').then(() => 'resolved', e => e.name);
        await settle();
    )"));
    // A second wrapper would have recorded this request twice, making 3.
    EXPECT_EQ(capturedUrls().size(), 2);  // recorded once, not twice
    // body(30) carries 30−8 = 22 x's under "a". The page still reads its own body (bodyUsed
    // false), although the hook read a copy.
    EXPECT_EQ(value(QStringLiteral("window.__pageSaw")),
              QJsonValue(QJsonObject{{"used", false}, {"value", 22}}));
    // A failed request still rejects with the TypeError the page would see without the hook.
    EXPECT_EQ(value(QStringLiteral("window.__failure")), QJsonValue(QStringLiteral("TypeError")));
}

TEST_F(PageScriptsTest, NumberAndRowRules) {
    open(QStringLiteral("/sim/blank"));
    const QString script = FidelityWeb::extractionScript();
    // Only the function definitions before the marker are evaluated, so the main sequence does not
    // run. indexOf returns −1 when the marker is missing, which the ASSERT_GT rejects.
    const qsizetype main = script.indexOf(QLatin1String("/* main sequence */"));
    ASSERT_GT(main, 0);
    const QString functions = script.left(main);
    // rowsOf empties the shared `rows` and `seen` before each parse, so each case starts clean.
    // "twice" clears them once and parses three times.
    const QJsonValue results = valueOf(QStringLiteral(R"((function () { %1
        const rowsOf = text => { rows.length = 0; seen.clear(); parseRow(null, text); return rows.slice(); };
        return JSON.stringify({
          signed: ['(1,234.50)', '\u22123.2%', '+$5', '$-5.00', 'abc', '\u2212$5.00', '$\u22125.00', '($5.00)', '1.2.3']
            .map(signedNum),
          tickers: ['cash', 'A', 'Z1234567', 'TOOLONGNAME1', 'brk.b', 'AAPL', 'EX-DATE'].map(isTicker),
          perShare: rowsOf('AAPL 10 150.00 1,500.00 1.25 0.84%'),
          whole: rowsOf('AAPL 10 150.00 1,500.00 60'),
          year: rowsOf('XYZ 1 2024 2024').length,
          notYear: rowsOf('XYZ 1 2024.5 2024.5').length,
          tooDear: rowsOf('XYZ 1 25000.01 25000.01').length,
          ratio: rowsOf('XYZ 10 100 5000').length,
          twice: (function () { rows.length = 0; seen.clear(); parseRow('ABC', 'ABC 5 10 50');
                                parseRow(null, 'ABC 5 10.00 50.00'); parseRow('abc', 'x 5 10 50');
                                return rows.length; })()
        });
    })())")
                                           .arg(functions));
    const QJsonObject r = results.toObject();
    // Parentheses and U+2212 both negate: "(1,234.50)" → −1234.5 and "−3.2%" → −3.2. "$-5.00"
    // reads as 5, "abc" as 0, and "1.2.3" as 1.2.
    EXPECT_EQ(r["signed"], QJsonValue(QJsonArray{-1234.5, -3.2, 5, 5, 0, -5, -5, -5, 1.2}));
    // Of the seven inputs, only "brk.b" and "AAPL" count as tickers.
    EXPECT_EQ(r["tickers"], QJsonValue(QJsonArray{false, false, false, false, true, true, false}));
    const QJsonObject perShare = r["perShare"].toArray().first().toObject();
    EXPECT_EQ(perShare["symbol"], QJsonValue("AAPL"));
    EXPECT_EQ(perShare["quantity"].toDouble(), 10);
    EXPECT_EQ(perShare["lastPrice"].toDouble(), 150);
    EXPECT_EQ(perShare["marketVal"].toDouble(), 1500);
    // With a sixth column, 1.25 is per share: 1.25 × 10 shares = 12.5. The percent column 0.84 is
    // taken as given.
    EXPECT_DOUBLE_EQ(perShare["todaysGainLoss"].toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(perShare["todaysGainLossPct"].toDouble(), 0.84);
    EXPECT_EQ(perShare["securityDescription"], QJsonValue("AAPL"));
    const QJsonObject whole = r["whole"].toArray().first().toObject();
    EXPECT_DOUBLE_EQ(whole["todaysGainLoss"].toDouble(), 60);
    // Without a percent column, 60 is the whole day's change, and the percent is computed against
    // the value before it: 60 / (1500 − 60) × 100 ≈ 4.17.
    EXPECT_DOUBLE_EQ(whole["todaysGainLossPct"].toDouble(), 60.0 / (1500 - 60) * 100);
    // A price and value of 2024 reads as a year and gives no row; 2024.5 does not.
    EXPECT_EQ(r["year"].toInt(), 0);
    EXPECT_EQ(r["notYear"].toInt(), 1);
    EXPECT_EQ(r["tooDear"].toInt(), 0);
    // 10 × 100 = 1000 against a stated value of 5000 is too far off, so no row is made.
    EXPECT_EQ(r["ratio"].toInt(), 0);
    // The same holding given three ways, including a lower-case symbol, yields a single row.
    EXPECT_EQ(r["twice"].toInt(), 1);
}

TEST_F(PageScriptsTest, ExtractionScrapesThePageAndAsksTheEndpointsForTheRightAccounts) {
    // Signing in on the simulated site leads to the positions page; the status text below marks
    // when that page has loaded.
    ASSERT_TRUE(runTask(signInOnSite(*view, sim.baseUrl()), 60s));
    const bool loaded = runTask(waitUntil(
        *view,
        QStringLiteral("document.getElementById('status').textContent === 'Positions loaded'")));
    ASSERT_TRUE(loaded);
    runExtraction();

    // One row per holding, whether found by data attribute, link or table row;
    // the shadow-root holding too.
    const QJsonArray rows =
        QJsonDocument::fromJson(
            value(
                QStringLiteral("window.__brokerCaptured.find(e => e.url === 'dom:positions').text"))
                .toString()
                .toUtf8())
            .object()["positionDetail"]
            .toArray();
    QStringList symbols;
    for (const QJsonValue& row : rows) symbols << row["symbol"].toString();
    symbols.sort();
    EXPECT_EQ(symbols, (QStringList{"AAPL", "FXAIX", "FZROX", "VTI"}));

    // The page's own context answer was captured, so no second context request.
    EXPECT_EQ(value(QStringLiteral(
                        "window.__brokerCaptured.filter(e => e.url.includes('GetContext')).length"))
                  .toInt(),
              1);
    // A frame records into its own list only.
    EXPECT_EQ(
        value(QStringLiteral("document.getElementById('balances').contentWindow.__brokerCaptured"
                             ".some(e => e.url.includes('/api/balances'))")),
        QJsonValue(true));
    EXPECT_EQ(
        value(QStringLiteral("window.__brokerCaptured.some(e => e.url.includes('/api/balances'))")),
        QJsonValue(false));

    // The simulated site logs every endpoint request it got. Each of the four endpoints is tried
    // with POST and then GET, in the order listed.
    const QJsonArray requests =
        QJsonDocument::fromJson(
            runTask(httpGet(sim.baseUrl().resolved(QUrl("/sim/fidelity/endpoint-requests")))))
            .array();
    QStringList order;
    for (const QJsonValue& request : requests)
        order << request["method"].toString() + ' ' + request["path"].toString();
    EXPECT_EQ(order, (QStringList{"POST GetPosition", "GET GetPosition", "POST GetPositions",
                                  "GET GetPositions", "POST positions", "GET positions",
                                  "POST GetAccountPositions", "GET GetAccountPositions"}));
    const QJsonObject posted =
        QJsonDocument::fromJson(requests.first()["body"].toString().toUtf8()).object();
    // The POST body carries the customer and accounts taken from the page's captured context
    // answer.
    EXPECT_EQ(posted["customerId"], QJsonValue("sim-customer-7"));
    QStringList accounts;
    for (const QJsonValue& account : posted["acctList"].toArray())
        accounts << account["acctNum"].toString();
    EXPECT_EQ(accounts, (QStringList{"X12345678", "529000111"}));

    const QStringList labels = capturedUrls();
    for (const char* label : {"dom:positions", "/ftgw/digital/portfolio/api/GetPosition",
                              "/ftgw/digital/portfolio/api/GetPositions?get",
                              "/ftgw/digital/portfolio/api/GetAccountPositions?get"}) {
        EXPECT_TRUE(labels.contains(QLatin1String(label))) << label;
    }
}

TEST_F(PageScriptsTest, ContextFailureStillAsksTheEndpointsWithNoAccounts) {
    open(QStringLiteral("/sim/blank"));
    runTask(view->evaluate(QStringLiteral(
        "const original = window.fetch; window.fetch = function (url) {"
        " if (String(url).includes('GetContext')) return Promise.reject(new TypeError('offline'));"
        " return original.apply(this, arguments); }; true")));
    runExtraction();
    const QJsonArray requests =
        QJsonDocument::fromJson(
            runTask(httpGet(sim.baseUrl().resolved(QUrl("/sim/fidelity/endpoint-requests")))))
            .array();
    // Four endpoints with POST and GET each make 8 requests, even with no context.
    ASSERT_EQ(requests.size(), 8);
    // Without context, the body still has its two keys: an empty acctList and a null customerId.
    EXPECT_EQ(QJsonDocument::fromJson(requests.first()["body"].toString().toUtf8()).object(),
              (QJsonObject{{"acctList", QJsonArray()}, {"customerId", QJsonValue::Null}}));
}

TEST_F(PageScriptsTest, PageReadHandsBackEverything) {
    // An SVG document has no HTML body, so text is empty and no password field is found.
    open(QStringLiteral("/sim/nobody.svg"));
    QJsonObject page =
        QJsonDocument::fromJson(runTask(evaluateText(*view, FidelityWeb::pageReadScript())))
            .object();
    EXPECT_TRUE(page["href"].toString().endsWith(QLatin1String("/sim/nobody.svg")));
    EXPECT_EQ(page["text"], QJsonValue(QString()));
    EXPECT_EQ(page["hasPassword"], QJsonValue(false));
    // QJsonObject::keys() is sorted, so this checks that there are exactly these five keys.
    EXPECT_EQ(page.keys(), (QStringList{"captured", "hasPassword", "href", "text", "title"}));

    open(QStringLiteral("/prgw/digital/login/full-page"));
    page = QJsonDocument::fromJson(runTask(evaluateText(*view, FidelityWeb::pageReadScript())))
               .object();
    EXPECT_EQ(page["hasPassword"], QJsonValue(true));
    EXPECT_EQ(page["title"], QJsonValue("Log In to Fidelity Investments"));
    EXPECT_TRUE(page["text"].toString().contains(QLatin1String("Log in")));
    // This page made no recorded requests, so captured is an empty array rather than missing.
    EXPECT_EQ(page["captured"], QJsonValue(QJsonArray()));
}

}  // namespace
}  // namespace holdara
