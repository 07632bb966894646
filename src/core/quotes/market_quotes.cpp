/*
 * Fills in missing day changes of positions from a chart API. fillDayChanges collects each symbol
 * that needs a quote once, starts one quote task per symbol, awaits them all, and then applyQuotes
 * writes the results into positions whose day percent is still 0. quote tries the chart hosts in
 * order, skips a host that fails or answers badly, and returns the first usable quote. parseChart
 * prefers the meta change fields, then the price against the previous close, then the last two
 * daily closes. Non-finite figures are dropped at each step.
 */
#include "quotes/market_quotes.h"

#include <QSet>
#include <cmath>
#include <vector>

#include <qcoro/qcorotimer.h>

#include "json/json_value.h"
#include "json/outside_json.h"
#include "net/network.h"
#include "net/remote_hosts.h"
#include "quotes/quotes_log.h"

namespace holdara {

namespace {

using json::memberOf;

json::MaybeElement firstOf(json::MaybeElement value) {
    if (!value || !value->is_array()) return std::nullopt;
    const json::Array array = value->get_array().value_unsafe();
    if (array.size() == 0) return std::nullopt;
    // Only the first element is used; later results are ignored.
    return array.at(0).value_unsafe();
}

bool isNumber(json::MaybeElement value) {
    return value && value->is_number();
}

// Only called after isNumber has confirmed the value.
double numberOf(json::Element value) {
    return value.get_double().value_unsafe();
}

// A figure that is not finite (huge prices cancelling out, a division by a
// tiny close) is no quote: it could only show as infinity or break the snapshot.
std::optional<MarketQuotes::Quote> finiteQuote(double change, double percent) {
    if (!std::isfinite(change) || !std::isfinite(percent)) return std::nullopt;
    return MarketQuotes::Quote{change, percent};
}

std::optional<MarketQuotes::Quote> moveBetween(double previous, double last) {
    // Callers reject a previous of 0 first. A previous of 50 and a last of 52 give a change of 2
    // and 4 percent.
    return finiteQuote(last - previous, (last - previous) / previous * 100);
}

}  // namespace

MarketQuotes::Hosts MarketQuotes::Hosts::shared() {
    return Hosts{RemoteHosts::shared().chartBases};
}

bool MarketQuotes::needsQuote(const Position& position) {
    // A position needs a quote only when its day percent is exactly 0. The SPAXX check ignores
    // case.
    return position.dayChangePercent == 0 && position.symbol.toUpper() != QLatin1String("SPAXX");
}

QUrl MarketQuotes::chartURL(const QUrl& base, const QString& symbol) {
    // "." and ".." would climb the chart path: they name no security.
    if (!Network::isPathSegment(symbol)) return QUrl();
    // Everything outside the characters a path segment may hold is escaped,
    // the slash too: a symbol read from a page must not reach another path.
    // The symbol itself is not changed.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(symbol, "!$&'()*+,;=:@"));
    QUrl url = Network::withPath(base, QStringLiteral("/v8/finance/chart/") + encoded);
    // Five daily bars give parseChart enough closes for its last fallback.
    url.setQuery(QStringLiteral("range=5d&interval=1d"));
    return url;
}

std::optional<MarketQuotes::Quote> MarketQuotes::metaMove(json::Element meta) {
    const json::MaybeElement change = memberOf(meta, "regularMarketChange");
    const json::MaybeElement percent = memberOf(meta, "regularMarketChangePercent");
    // Both fields must be numbers; otherwise priceMove gets its turn.
    if (!isNumber(change) || !isNumber(percent)) return std::nullopt;
    return finiteQuote(numberOf(*change), numberOf(*percent));
}

std::optional<MarketQuotes::Quote> MarketQuotes::priceMove(json::Element meta) {
    const double price = JSONValue::number(memberOf(meta, "regularMarketPrice"));
    double previous = JSONValue::number(memberOf(meta, "chartPreviousClose"));
    // previousClose is used only when chartPreviousClose reads as 0.
    if (previous == 0) previous = JSONValue::number(memberOf(meta, "previousClose"));
    // A zero price or previous close gives nothing, so moveBetween never divides by zero from
    // here.
    if (price == 0 || previous == 0) return std::nullopt;
    return moveBetween(previous, price);
}

QList<double> MarketQuotes::dailyCloses(json::Element result) {
    QList<double> closes;
    const json::MaybeElement quote = firstOf(memberOf(memberOf(result, "indicators"), "quote"));
    const json::MaybeElement close = memberOf(quote, "close");
    if (!close || !close->is_array()) return closes;
    const json::Array array = close->get_array().value_unsafe();
    for (json::Element value : array) {
        // Nulls and zeros are skipped, so the last two real closes are compared: [10, null, 11]
        // gives +1, which is 10 percent.
        if (value.is_null()) continue;
        const double number = JSONValue::number(value);
        if (number != 0) closes.append(number);
    }
    return closes;
}

std::optional<MarketQuotes::Quote> MarketQuotes::parseChart(json::Element response) {
    // A missing step reads as an empty object: every lookup below then misses.
    const json::MaybeElement result = firstOf(memberOf(memberOf(response, "chart"), "result"));
    const json::MaybeElement meta = memberOf(result, "meta");
    if (meta && meta->is_object()) {
        if (auto move = metaMove(*meta)) return move;
        if (auto move = priceMove(*meta)) return move;
    }
    // When meta gave no move, the daily closes are the last resort.
    if (!result || !result->is_object()) return std::nullopt;
    const QList<double> closes = dailyCloses(*result);
    if (closes.size() < 2) return std::nullopt;
    const double previous = closes[closes.size() - 2];
    const double last = closes.last();
    if (previous == 0) return std::nullopt;
    return moveBetween(previous, last);
}

QList<Position> MarketQuotes::applyQuotes(QList<Position> positions,
                                          const QHash<QString, Quote>& quotes) {
    if (quotes.isEmpty()) return positions;
    for (Position& position : positions) {
        // Positions that already have a nonzero percent keep the broker's figures.
        if (position.dayChangePercent != 0) continue;
        const auto it = quotes.constFind(position.symbol);
        if (it == quotes.constEnd()) continue;
        const Quote& quote = *it;
        // With a quantity and a change, 10 shares × 1.5 gives 15. Otherwise a value of 200 at 2
        // percent gives 4.
        const double value = (position.quantity != 0 && quote.change != 0)
                                 ? quote.change * position.quantity
                                 : position.effectiveValue() * quote.percent / 100;
        if (!std::isfinite(value) || !std::isfinite(quote.percent)) {
            qCDebug(lcQuotes) << "A quote gave a day change that is not finite; it is left out";
            continue;
        }
        position.dayChangeValue = value;
        position.dayChangePercent = quote.percent;
    }
    return positions;
}

QCoro::Task<std::optional<MarketQuotes::SymbolQuote>> MarketQuotes::quote(QString symbol) {
    auto quoting = quote(std::move(symbol), Hosts::shared());
    co_return co_await quoting;
}

QCoro::Task<std::optional<MarketQuotes::SymbolQuote>> MarketQuotes::quote(QString symbol,
                                                                          Hosts hosts) {
    // Hosts are tried in order, and the first usable answer ends the loop.
    for (const QUrl& base : hosts.bases) {
        const QUrl url = chartURL(base, symbol);
        if (!url.isValid()) {
            // The symbol is left out of the line: it tells what the user holds.
            qCDebug(lcQuotes) << "A symbol that is no path segment is not quoted";
            continue;
        }
        QNetworkRequest request = Network::request(url, hosts.timeout);
        request.setRawHeader("User-Agent", "Mozilla/5.0");
        request.setRawHeader("Accept", "application/json");
        HttpResponse response;
        try {
            auto sending = Network::send(request, "GET", Network::Cap::chart);
            response = co_await sending;
        } catch (const NetworkError& e) {
            qCDebug(lcQuotes).noquote()
                << "A chart request to" << base.host() << "failed:" << e.logText();
            continue;
        }
        // Only 200 is accepted; other 2xx answers are treated as failures.
        if (response.status != 200) {
            qCDebug(lcQuotes) << "A chart request to" << base.host() << "got HTTP"
                              << response.status;
            continue;
        }
        simdjson::dom::parser parser;
        json::Element root;
        if (json::parseOutside(
                parser, std::string_view(response.body.constData(), size_t(response.body.size())))
                .get(root) ||
            !root.is_object()) {
            qCDebug(lcQuotes) << "A chart answer of" << response.body.size() << "bytes from"
                              << base.host() << "is no JSON object";
            continue;
        }
        // The quote is keyed by the symbol as given, and applyQuotes matches it exactly against
        // position.symbol.
        if (auto move = parseChart(root)) co_return SymbolQuote{symbol, *move};
        qCDebug(lcQuotes) << "A chart answer from" << base.host() << "holds no usable quote";
    }
    // When every host fails, applyQuotes leaves that symbol's positions as they were.
    co_return std::nullopt;
}

QCoro::Task<QList<Position>> MarketQuotes::fillDayChanges(QList<Position> positions) {
    auto filling = fillDayChanges(std::move(positions), Hosts::shared());
    co_return co_await filling;
}

QCoro::Task<QList<Position>> MarketQuotes::fillDayChanges(QList<Position> positions, Hosts hosts) {
    QList<QString> symbols;
    QSet<QString> seen;
    for (const Position& position : positions) {
        // seen keeps it to one request per symbol however many positions share it.
        if (needsQuote(position) && !seen.contains(position.symbol)) {
            seen.insert(position.symbol);
            symbols.append(position.symbol);
        }
    }
    // Nothing to quote: no request is made.
    if (symbols.isEmpty()) co_return positions;

    // Tasks start running when created: every request is on its way before
    // the first answer is awaited. Starting one costs a fraction of a
    // millisecond, so the event loop gets a turn after each: sixty symbols
    // started in one go held the window for longer than a frame.
    std::vector<QCoro::Task<std::optional<SymbolQuote>>> tasks;
    tasks.reserve(size_t(symbols.size()));
    for (const QString& symbol : symbols) {
        tasks.push_back(quote(symbol, hosts));
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }

    QHash<QString, Quote> quotes;
    for (auto& task : tasks) {
        // The tasks are awaited in the order they were started. A symbol without a quote is simply
        // absent from the table.
        if (auto result = co_await task) quotes.insert(result->symbol, result->quote);
    }
    co_return applyQuotes(std::move(positions), quotes);
}

}  // namespace holdara
