/*
 * Tests the quote code: parseChart picks a day's move out of a chart answer, dailyCloses lists the
 * usable closes, chartURL builds one request address per symbol, and applyQuotes and needsQuote
 * decide which positions take a quote and how. Against a simulated chart process and a hostile
 * peer, quote and fillDayChanges are run through runTask. Those tests check that each symbol is
 * asked for once and the requests run at once. They check that a failure gets exactly one retry on
 * the fallback host, and that a bad primary answer never yields a quote or costs much memory. The
 * chart tests read their request counts back from the simulator's stats.
 */
#include "quotes/market_quotes.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include "model/snapshot_json.h"
#include "net/network.h"
#include "support/hostile_peer.h"
#include "support/run_task.h"
#include "support/sim_process.h"
#include "support/sim_stats.h"

namespace holdara {
namespace {

using test::runTask;
using test::SimProcess;
using Quote = MarketQuotes::Quote;

// Each call uses a fresh simdjson parser; value() throws on malformed text, so every case handed
// in here must at least be valid JSON.
std::optional<Quote> parse(const char* json) {
    simdjson::dom::parser parser;
    return MarketQuotes::parseChart(parser.parse(std::string_view(json)).value());
}

// Compares within 1e-9 so that computed percents such as 2/98·100 match; the label, which is the
// case's JSON, names a failing case.
void expectQuote(const std::optional<Quote>& quote, double change, double percent,
                 const char* label) {
    ASSERT_TRUE(quote.has_value()) << label;
    EXPECT_NEAR(quote->change, change, 1e-9) << label;
    EXPECT_NEAR(quote->percent, percent, 1e-9) << label;
}

TEST(MarketQuotesParse, ChartCases) {
    // Each case is a chart answer, whether a quote comes out, and its change and percent, the
    // percent taken of the earlier figure. Traced: a zero chartPreviousClose falls to
    // previousClose, so 101 − 104 = −3 and −3/104·100. Numeric texts count as prices. With no meta
    // move, the last two usable closes are compared, so 98 to 100 gives 2 and 2/98·100. A single
    // close, or a result that is not a non-empty array, gives nothing.
    const struct {
        const char* json;
        bool found;
        double change, percent;
    } cases[] = {
        // Meta move first, even when the price is there too.
        {R"({"chart":{"result":[{"meta":{"regularMarketChange":1.5,"regularMarketChangePercent":0.8,
            "regularMarketPrice":10,"chartPreviousClose":5}}]}})",
         true, 1.5, 0.8},
        // Meta move figures must be numbers: texts fall through to the price move.
        {R"({"chart":{"result":[{"meta":{"regularMarketChange":"1.5","regularMarketChangePercent":0.8,
            "regularMarketPrice":101,"chartPreviousClose":100}}]}})",
         true, 1, 1},
        {R"({"chart":{"result":[{"meta":{"regularMarketPrice":101,"chartPreviousClose":0,
            "previousClose":104}}]}})",
         true, -3, -3.0 / 104 * 100},
        {R"({"chart":{"result":[{"meta":{"regularMarketPrice":"101.00","previousClose":"100"}}]}})",
         true, 1, 1},
        {R"({"chart":{"result":[{"meta":{},"indicators":{"quote":[{"close":[97,98,null,100]}]}}]}})",
         true, 2, 2.0 / 98 * 100},
        {R"({"chart":{"result":[{"indicators":{"quote":[{"close":[100,"$102.00",0,null]}]}}]}})",
         true, 2, 2},
        {R"({"chart":{"result":[{"meta":{"regularMarketPrice":100},
            "indicators":{"quote":[{"close":[null,100]}]}}]}})",
         false, 0, 0},
        {R"({"chart":{"result":[]}})", false, 0, 0},
        {R"({"chart":{"result":{"meta":{"regularMarketChange":1,"regularMarketChangePercent":1}}}})",
         false, 0, 0},
        {R"({"chart":{"result":null,"error":{"code":"Not Found"}}})", false, 0, 0},
        {R"({})", false, 0, 0},
        // Figures that are not finite are no quote; the next choice is tried.
        {R"({"chart":{"result":[{"meta":{"regularMarketPrice":1.7e308,
            "chartPreviousClose":-1.7e308}}]}})",
         false, 0, 0},
        {R"({"chart":{"result":[{"meta":{"regularMarketPrice":1.7e308,"chartPreviousClose":-1.7e308},
            "indicators":{"quote":[{"close":[100,101]}]}}]}})",
         true, 1, 1},
        {R"({"chart":{"result":[{"indicators":{"quote":[{"close":[1e-320,1e308]}]}}]}})", false, 0,
         0},
    };
    // In the overflow cases, 1.7e308 − (−1.7e308) is infinite, so the price move is dropped and
    // the closes are tried next. In the last case the change is finite, but the percent
    // 1e308/1e-320·100 is not.
    for (const auto& c : cases) {
        const auto quote = parse(c.json);
        if (c.found) {
            expectQuote(quote, c.change, c.percent, c.json);
        } else {
            EXPECT_FALSE(quote.has_value()) << c.json;
        }
    }
}

// Only the first quote entry's closes are read, so the [9] is ignored. Null, zero and a
// non-numeric text are skipped, a numeric text is taken, and true counts as 1.
TEST(MarketQuotesParse, DailyClosesSkipNullsAndZeros) {
    simdjson::dom::parser parser;
    auto result = parser.parse(std::string_view(
        R"({"indicators":{"quote":[{"close":[1.5,null,0,"2.5","x",true,3]},{"close":[9]}]}})"));
    EXPECT_EQ(MarketQuotes::dailyCloses(result.value()), (QList<double>{1.5, 2.5, 1, 3}));
}

// The symbol becomes a single path segment after /v8/finance/chart/. Characters that would end or
// split it (^, space, ?, #, /) are percent-encoded, while . and = stay, so "../../v7/x" cannot
// climb out of the path.
TEST(MarketQuotesURL, SymbolEncoding) {
    const QUrl base(QStringLiteral("https://chart.example.test"));
    const struct {
        const char* symbol;
        const char* path;
    } cases[] = {
        {"AAPL", "/v8/finance/chart/AAPL"},
        {"BRK.B", "/v8/finance/chart/BRK.B"},
        {"^GSPC", "/v8/finance/chart/%5EGSPC"},
        {"A B", "/v8/finance/chart/A%20B"},
        {"X?Y#Z", "/v8/finance/chart/X%3FY%23Z"},
        {"EUR=X", "/v8/finance/chart/EUR=X"},
        {"BRK/B", "/v8/finance/chart/BRK%2FB"},
        {"../../v7/x", "/v8/finance/chart/..%2F..%2Fv7%2Fx"},
    };
    for (const auto& c : cases) {
        const QUrl url = MarketQuotes::chartURL(base, QString::fromUtf8(c.symbol));
        EXPECT_EQ(url.path(QUrl::FullyEncoded), QLatin1String(c.path)) << c.symbol;
        EXPECT_EQ(url.query(), "range=5d&interval=1d") << c.symbol;
    }
    // The base's own path is kept, and the chart path is appended after its trailing slash.
    EXPECT_EQ(MarketQuotes::chartURL(QUrl("http://127.0.0.1:1/fallback/"), "T").toString(),
              "http://127.0.0.1:1/fallback/v8/finance/chart/T?range=5d&interval=1d");
    // Not one path segment: no address at all, so no request.
    for (const char* symbol : {"", ".", ".."}) {
        EXPECT_FALSE(MarketQuotes::chartURL(base, QString::fromUtf8(symbol)).isValid()) << symbol;
    }
}

// Builds a position; dayPercent and dayValue default to 0, which needsQuote reads as having no day
// move yet.
Position holding(const char* symbol, double quantity, double marketValue, double dayPercent = 0,
                 double dayValue = 0, const char* account = "A") {
    Position p;
    p.symbol = QString::fromUtf8(symbol);
    p.quantity = quantity;
    p.marketValue = marketValue;
    p.dayChangePercent = dayPercent;
    p.dayChangeValue = dayValue;
    p.accountId = QString::fromUtf8(account);
    return p;
}

TEST(MarketQuotesApply, Cases) {
    // Quote is {change, percent}. Traced: out[0] has a quantity, so its day value is 10 × 1.5 =
    // 15. out[1] has no quantity and out[2] has a zero change, so both take the market value's
    // share, 2000 × 0.8 / 100 = 16.
    const QHash<QString, Quote> quotes{{"Q", {1.5, 0.8}}, {"Z", {0, 0.8}}};
    const QList<Position> in{
        holding("Q", 10, 0),         holding("Q", 0, 2000),  holding("Z", 5, 2000),
        holding("Q", 10, 0, 0.3, 0), holding("q", 10, 1000), holding("N", 1, 1),
    };
    const QList<Position> out = MarketQuotes::applyQuotes(in, quotes);
    ASSERT_EQ(out.size(), in.size());
    EXPECT_DOUBLE_EQ(out[0].dayChangeValue, 15);
    EXPECT_DOUBLE_EQ(out[0].dayChangePercent, 0.8);
    EXPECT_DOUBLE_EQ(out[1].dayChangeValue, 16);
    EXPECT_DOUBLE_EQ(out[2].dayChangeValue, 16);
    EXPECT_EQ(out[3], in[3]);  // has its own day change
    EXPECT_EQ(out[4], in[4]);  // symbols match exactly
    EXPECT_EQ(out[5], in[5]);  // no quote
    EXPECT_EQ(out[0].symbol, in[0].symbol);
    EXPECT_EQ(out[0].marketValue, in[0].marketValue);
    // With no quotes at all, the list comes back equal to the input.
    EXPECT_EQ(MarketQuotes::applyQuotes(in, {}), in);

    // A move too large to stay finite once multiplied leaves the position as
    // it was, so the snapshot still encodes.
    const QList<Position> huge{holding("H", 1e10, 1e12)};
    const QList<Position> kept = MarketQuotes::applyQuotes(huge, {{"H", {1e300, 1}}});
    EXPECT_EQ(kept, huge);
    PortfolioSnapshot snapshot;
    snapshot.positions = kept;
    EXPECT_NO_THROW(encodeSnapshot(snapshot));
}

// A position needs a quote only while its day percent is zero, whatever its day value; SPAXX in
// any letter case never does.
TEST(MarketQuotesApply, WhoNeedsAQuote) {
    EXPECT_TRUE(MarketQuotes::needsQuote(holding("AAPL", 1, 1)));
    EXPECT_TRUE(MarketQuotes::needsQuote(holding("AAPL", 1, 1, 0, 5)));
    EXPECT_FALSE(MarketQuotes::needsQuote(holding("AAPL", 1, 1, 0.1, 0)));
    EXPECT_FALSE(MarketQuotes::needsQuote(holding("SPAXX", 1, 1)));
    EXPECT_FALSE(MarketQuotes::needsQuote(holding("spaxx", 1, 1)));
}

// ---- against the simulated chart hosts ----

MarketQuotes::Hosts hostsOf(const SimProcess& sim,
                            std::chrono::milliseconds timeout = std::chrono::seconds(8)) {
    // The fallback is the same simulator under /fallback, so requests to both hosts land in one
    // set of stats.
    QUrl fallback = sim.baseUrl();
    fallback.setPath(QStringLiteral("/fallback"));
    return MarketQuotes::Hosts{{sim.baseUrl(), fallback}, timeout};
}

// Lists every symbol the simulator's chart endpoint was asked for; a retry on the fallback appears
// a second time.
QStringList requestedSymbols(const SimProcess& sim) {
    QStringList list;
    for (const auto& v : test::simStats(sim.baseUrl(), "chart").value("symbols").toArray())
        list.append(v.toString());
    return list;
}

TEST(MarketQuotesSim, FillsOnlyWhatIsMissingOneRequestPerSymbol) {
    SimProcess sim;
    // Two accounts hold METAMOVE, one by quantity and one by value only, yet one request serves
    // both. CLOSES takes its move from closes: 4 shares × 2 = 8, at 2/98·100 percent. VTI already
    // has its move, SPAXX in either case is never quoted, and NOQUOTE and ONECLOSE get no quote.
    const QList<Position> in{
        holding("METAMOVE", 10, 0, 0, 0, "A"),
        holding("METAMOVE", 0, 2000, 0, 0, "B"),
        holding("CLOSES", 4, 400),
        holding("VTI", 3, 300, 0.5, 1.5),
        holding("SPAXX", 100, 100),
        holding("spaxx", 100, 100),
        holding("NOQUOTE", 1, 50),
        holding("ONECLOSE", 2, 200),
    };
    const QList<Position> out = runTask(MarketQuotes::fillDayChanges(in, hostsOf(sim)));
    ASSERT_EQ(out.size(), in.size());
    EXPECT_DOUBLE_EQ(out[0].dayChangeValue, 15);
    EXPECT_DOUBLE_EQ(out[0].dayChangePercent, 0.8);
    EXPECT_DOUBLE_EQ(out[1].dayChangeValue, 16);
    EXPECT_NEAR(out[2].dayChangeValue, 8, 1e-9);
    EXPECT_NEAR(out[2].dayChangePercent, 2.0 / 98 * 100, 1e-9);
    for (int i : {3, 4, 5, 6, 7}) EXPECT_EQ(out[i], in[i]) << i;

    // Sorted because the requests run at once and finish in any order.
    QStringList symbols = requestedSymbols(sim);
    symbols.sort();
    // Failures go to the fallback host once; nothing else is asked twice.
    EXPECT_EQ(symbols,
              (QStringList{"CLOSES", "METAMOVE", "NOQUOTE", "NOQUOTE", "ONECLOSE", "ONECLOSE"}));
}

TEST(MarketQuotesSim, ChartWithValuesThatDoNotFitIsStillRead) {
    SimProcess sim;
    // The simulator answers ODDVALUES with values that do not fit, yet the move is still read from
    // the primary without a fallback request.
    const auto quote = runTask(MarketQuotes::quote(QStringLiteral("ODDVALUES"), hostsOf(sim)));
    ASSERT_TRUE(quote.has_value());
    EXPECT_EQ(quote->quote, (Quote{1.5, 0.8}));
    EXPECT_EQ(test::simStats(sim.baseUrl(), "chart").value("fallbackRequests").toInt(), 0);
}

TEST(MarketQuotesSim, NothingToQuoteMakesNoRequest) {
    SimProcess sim;
    // None of these needs a quote: VTI has its day percent and both SPAXX spellings are excluded,
    // so no host is asked.
    const QList<Position> in{holding("VTI", 3, 300, 0.5), holding("SPAXX", 1, 1),
                             holding("Spaxx", 1, 1)};
    EXPECT_EQ(runTask(MarketQuotes::fillDayChanges(in, hostsOf(sim))), in);
    EXPECT_TRUE(requestedSymbols(sim).isEmpty());
    EXPECT_TRUE(runTask(MarketQuotes::fillDayChanges({}, hostsOf(sim))).isEmpty());
}

TEST(MarketQuotesSim, FallbackHostWhenThePrimaryFails) {
    // A primary that refuses and one that never answers both end at the fallback; the 500 ms
    // timeout keeps the silent case short.
    for (const char* scenario : {"chart-primary-down", "chart-primary-silent"}) {
        SimProcess sim({QString::fromLatin1(scenario)});
        const auto quote = runTask(MarketQuotes::quote(
            QStringLiteral("METAMOVE"), hostsOf(sim, std::chrono::milliseconds(500))));
        ASSERT_TRUE(quote.has_value()) << scenario;
        EXPECT_EQ(quote->symbol, "METAMOVE");
        EXPECT_EQ(quote->quote, (Quote{1.5, 0.8})) << scenario;
        const QJsonObject stats = test::simStats(sim.baseUrl(), "chart");
        EXPECT_EQ(stats.value("primaryRequests").toInt(), 1) << scenario;
        EXPECT_EQ(stats.value("fallbackRequests").toInt(), 1) << scenario;
    }
}

TEST(MarketQuotesSim, BothHostsDownLeavesPositionsAsTheyWere) {
    SimProcess sim({QStringLiteral("chart-down")});
    const QList<Position> in{holding("AAPL", 1, 100), holding("MSFT", 2, 800)};
    EXPECT_EQ(runTask(MarketQuotes::fillDayChanges(in, hostsOf(sim))), in);
    // Two symbols, each tried on the primary and then on the fallback, make four requests, and no
    // position changes.
    EXPECT_EQ(requestedSymbols(sim).size(), 4);
}

TEST(MarketQuotesSim, TwentySymbolsAreAskedForAtOnce) {
    // chart-delayed holds each answer back, so requests overlap only when they are sent together;
    // maxInFlight records the most that were open at once.
    SimProcess sim({QStringLiteral("chart-delayed")});
    QList<Position> in;
    for (int i = 0; i < 20; ++i) {
        in.append(holding(QStringLiteral("SYM%1").arg(i).toLatin1().constData(), 1, 100));
    }
    const QList<Position> out = runTask(MarketQuotes::fillDayChanges(in, hostsOf(sim)));
    int quoted = 0;
    for (const Position& p : out) quoted += p.dayChangePercent != 0 ? 1 : 0;
    EXPECT_EQ(quoted, 20);
    const QJsonObject stats = test::simStats(sim.baseUrl(), "chart");
    EXPECT_EQ(stats.value("primaryRequests").toInt(), 20);
    EXPECT_EQ(stats.value("fallbackRequests").toInt(), 0);
    // One after another would keep a single request open at a time. Plain
    // HTTP/1.1 on loopback opens six connections per host; the real hosts
    // speak HTTP/2, which carries all twenty on one.
    EXPECT_GE(stats.value("maxInFlight").toInt(), 6);
}

TEST(MarketQuotesHostile, NoQuoteFromAHostilePrimaryTheFallbackGetsItsTurn) {
    using Answer = test::HostilePeer::Answer;
    // The fallback serves a chart with a meta move of 1.5 and 0.8. Each primary answer (a body
    // that never ends, one byte past Network::Cap::chart, a slow trickle, a redirect to another
    // address) must yield no quote, which leaves the fallback asked exactly once.
    const QByteArray chart =
        R"({"chart":{"result":[{"meta":{"regularMarketChange":1.5,"regularMarketChangePercent":0.8}}]}})";
    const struct {
        const char* label;
        Answer primary;
    } cases[] = {
        {"endless", Answer::endless()},
        {"over the cap", Answer::fixed(QByteArray(Network::Cap::chart + 1, ' '))},
        {"trickle", Answer::trickle(std::chrono::milliseconds(50))},
        {"redirect away", Answer::redirect(QUrl("http://127.0.0.2:9/v8/finance/chart/SYM"))},
    };
    for (const auto& c : cases) {
        test::HostilePeer peer;
        peer.on("/p/v8/finance/chart/SYM", c.primary);
        peer.on("/f/v8/finance/chart/SYM", Answer::fixed(chart));
        const MarketQuotes::Hosts hosts{{peer.url("/p"), peer.url("/f")},
                                        std::chrono::milliseconds(500)};
        // Peak memory is reset before each case, so the 24 MB bound measures this quote alone.
        test::resetPeakMemory();
        const qint64 before = test::residentMemoryMB();
        // The 5 s limit on runTask bounds the case should an endless or trickling primary never be
        // cut off.
        const auto quote = runTask(MarketQuotes::quote("SYM", hosts), std::chrono::seconds(5));
        ASSERT_TRUE(quote.has_value()) << c.label;
        EXPECT_EQ(quote->quote, (Quote{1.5, 0.8})) << c.label;
        EXPECT_EQ(peer.requests("/f/v8/finance/chart/SYM"), 1) << c.label;
        EXPECT_LT(test::peakMemoryMB() - before, 24) << c.label;
    }
}

// The symbols . and .. give no address, so neither fillDayChanges nor quote sends anything, and
// the positions come back as they were.
TEST(MarketQuotesHostile, DotSymbolsMakeNoRequest) {
    test::HostilePeer peer;
    const MarketQuotes::Hosts hosts{{peer.url("/p"), peer.url("/f")}};
    const QList<Position> in{holding(".", 1, 100), holding("..", 2, 200)};
    EXPECT_EQ(runTask(MarketQuotes::fillDayChanges(in, hosts)), in);
    for (const char* symbol : {".", ".."}) {
        EXPECT_FALSE(runTask(MarketQuotes::quote(QString::fromLatin1(symbol), hosts)));
    }
    EXPECT_EQ(peer.totalRequests(), 0);
}

// hostsOf passes the same 8 s when no timeout is given.
TEST(MarketQuotesHosts, DefaultTimeoutIsEightSeconds) {
    EXPECT_EQ(MarketQuotes::Hosts{}.timeout, std::chrono::seconds(8));
}

}  // namespace
}  // namespace holdara
