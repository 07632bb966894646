// The simulated chart API: a primary and a fallback host (the fallback under
// the path prefix "/fallback"), each serving "/v8/finance/chart/SYMBOL".
// Figures are made up from the symbol, except for a few named symbols that
// show one way of reading a chart each.
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <memory>

#include "sim/sim_module.h"
#include "sim/sim_responders.h"

namespace holdara::sim {

namespace {

using Status = QHttpServerResponder::StatusCode;

// One instance per server, shared by both chart routes and the stats route through a shared
// pointer.
struct ChartState {
    int primaryRequests = 0;
    int fallbackRequests = 0;
    // inFlight counts requests whose answer is not yet written, and maxInFlight keeps its peak,
    // which shows how many charts a client had open at once.
    int inFlight = 0;
    int maxInFlight = 0;
    QStringList symbols;  // every request's symbol, in arrival order
};

// Wraps a meta object and a list of closes into one chart answer with a single result. It always
// uses the same five timestamps and one quote, whatever the number of closes.
QJsonObject chartOf(const QJsonObject& meta, const QJsonArray& closes) {
    const QJsonObject quote{{QStringLiteral("close"), closes}};
    const QJsonObject result{
        {QStringLiteral("meta"), meta},
        {QStringLiteral("timestamp"),
         QJsonArray{1765459800, 1765546200, 1765632600, 1765719000, 1765805400}},
        {QStringLiteral("indicators"), QJsonObject{{QStringLiteral("quote"), QJsonArray{quote}}}}};
    // A successful answer carries error as an explicit JSON null.
    return QJsonObject{
        {QStringLiteral("chart"), QJsonObject{{QStringLiteral("result"), QJsonArray{result}},
                                              {QStringLiteral("error"), QJsonValue()}}}};
}

// The chart of "ODDVALUES": valid JSON that a strict parser may refuse (a
// 21-digit timestamp, a figure beyond a double's range, an unpaired
// surrogate) around the meta move (1.5, 0.8).
constexpr const char* oddValuesChart =
    R"({"chart":{"result":[{"meta":{"currency":"USD","symbol":"ODDVALUES",)"
    R"("exchangeName":"N\udc00S","marketCap":1e400,"regularMarketChange":1.5,)"
    R"("regularMarketChangePercent":0.8},"timestamp":[176545980000000000000],)"
    R"("indicators":{"quote":[{"close":[]}]}}],"error":null}})";

// The chart of a symbol; an empty object when the symbol is unknown.
QJsonObject chartFor(const QString& symbol) {
    // Every generated chart starts from this meta, and the named symbols below add to it or leave
    // parts out.
    QJsonObject meta{{QStringLiteral("currency"), QStringLiteral("USD")},
                     {QStringLiteral("symbol"), symbol},
                     {QStringLiteral("exchangeName"), QStringLiteral("NMS")}};
    // NOQUOTE gets an empty object, which the caller answers with 404.
    if (symbol == QLatin1String("NOQUOTE")) return {};
    if (symbol == QLatin1String("CLOSES")) {
        // A null gap among the closes.
        return chartOf(meta, QJsonArray{97, 98, QJsonValue(), 100});
    }
    if (symbol == QLatin1String("ONECLOSE")) {
        // A leading null and a zero before the only positive close.
        return chartOf(meta, QJsonArray{QJsonValue(), 0, 100});
    }
    if (symbol == QLatin1String("METAMOVE")) {
        // The move exists only in meta: there are no closes and no price.
        meta[QStringLiteral("regularMarketChange")] = 1.5;
        meta[QStringLiteral("regularMarketChangePercent")] = 0.8;
        return chartOf(meta, QJsonArray{});
    }
    if (symbol == QLatin1String("PREVCLOSE")) {
        // chartPreviousClose is zero while previousClose is set, next to a price.
        meta[QStringLiteral("regularMarketPrice")] = 101;
        meta[QStringLiteral("chartPreviousClose")] = 0;
        meta[QStringLiteral("previousClose")] = 104;
        return chartOf(meta, QJsonArray{});
    }
    // Any other symbol is seeded by the sum of its UTF-16 code units. For example, "AB" sums to
    // 65+66=131, so previous = 20.25 + 393 % 480 = 413.25. The price is then 413.25 + (131 % 19 +
    // 1) × 0.37 = 413.25 + 6.66 = 419.91, rising because 131 is odd.
    int sum = 0;
    for (QChar c : symbol) sum += c.unicode();
    // previous lies between 20.25 and 499.25.
    const double previous = 20.25 + (sum * 3) % 480;
    // Never flat, so every made-up chart moves.
    const double price = previous + ((sum % 19) + 1) * 0.37 * (sum % 2 ? 1 : -1);
    meta[QStringLiteral("regularMarketPrice")] = price;
    meta[QStringLiteral("chartPreviousClose")] = previous;
    // The closes climb to the previous close and end at the price.
    return chartOf(meta, QJsonArray{previous - 1, previous - 0.5, previous, price});
}

// One state per server, so the counts cover both hosts.
void install(QHttpServer& server, const SimContext& context) {
    auto state = std::make_shared<ChartState>();
    // Holding every answer back 300 ms lets concurrent requests overlap, so they show in
    // maxInFlight.
    const bool delayed = context.has(QStringLiteral("chart-delayed"));

    const auto serve = [state, context, delayed](bool primary, const QString& rawSymbol,
                                                 const QHttpServerRequest& request,
                                                 QHttpServerResponder&& responder) {
        // The route's argument arrives percent-encoded, so for example "A%20B" becomes "A B".
        const QString symbol = QUrl::fromPercentEncoding(rawSymbol.toUtf8());
        // Counted before any check, so rejected and unanswered requests are counted too.
        ++(primary ? state->primaryRequests : state->fallbackRequests);
        state->symbols.append(symbol);
        ++state->inFlight;
        state->maxInFlight = std::max(state->maxInFlight, state->inFlight);

        const bool silent = primary && context.has(QStringLiteral("chart-primary-silent"));
        // A silent request is never answered, so it never leaves the inFlight count.
        if (silent) return neverAnswer(std::move(responder));

        Status status = Status::Ok;
        QByteArray body;
        const QUrlQuery query(request.url());
        // The agent, the Accept header and the query range=5d&interval=1d must match exactly. Any
        // difference is a 400, and it is checked before the outage switches.
        if (request.value("User-Agent") != "Mozilla/5.0" ||
            request.value("Accept") != "application/json" ||
            query.queryItemValue(QStringLiteral("range")) != QLatin1String("5d") ||
            query.queryItemValue(QStringLiteral("interval")) != QLatin1String("1d")) {
            status = Status::BadRequest;
            body = R"({"error":"bad request"})";
        } else if (context.has(QStringLiteral("chart-down")) ||
                   (primary && context.has(QStringLiteral("chart-primary-down")))) {
            status = Status::ServiceUnavailable;
            body = "Service unavailable";
        } else if (symbol == QLatin1String("ODDVALUES")) {
            // Sent as its literal bytes, not built through QJsonObject.
            body = oddValuesChart;
        } else if (const QJsonObject chart = chartFor(symbol); chart.isEmpty()) {
            status = Status::NotFound;
            body = R"({"chart":{"result":null,"error":{"code":"Not Found"}}})";
        } else {
            body = QJsonDocument(chart).toJson(QJsonDocument::Compact);
        }
        // In-flight requests are counted until their answer leaves.
        answerLater(std::move(responder), std::chrono::milliseconds(delayed ? 300 : 0),
                    [state, status, body](QHttpServerResponder& r) {
                        --state->inFlight;
                        r.write(body, "application/json", status);
                    });
    };

    // GET only. Both hosts share one handler and differ only in the primary flag.
    server.route(QStringLiteral("/v8/finance/chart/<arg>"), QHttpServerRequest::Method::Get,
                 [serve](const QString& symbol, const QHttpServerRequest& request,
                         QHttpServerResponder&& responder) {
                     serve(true, symbol, request, std::move(responder));
                 });
    server.route(QStringLiteral("/fallback/v8/finance/chart/<arg>"),
                 QHttpServerRequest::Method::Get,
                 [serve](const QString& symbol, const QHttpServerRequest& request,
                         QHttpServerResponder&& responder) {
                     serve(false, symbol, request, std::move(responder));
                 });
    // Lets a test read the counters; the stats requests themselves are not counted.
    server.route(QStringLiteral("/sim/chart/stats"), QHttpServerRequest::Method::Get,
                 [state](const QHttpServerRequest&) {
                     return QHttpServerResponse(QJsonObject{
                         {QStringLiteral("primaryRequests"), state->primaryRequests},
                         {QStringLiteral("fallbackRequests"), state->fallbackRequests},
                         {QStringLiteral("maxInFlight"), state->maxInFlight},
                         {QStringLiteral("symbols"), QJsonArray::fromStringList(state->symbols)}});
                 });
}

// Registers the module by name, with its switches and their descriptions and install as its setup.
const SimModuleRegistrar registrar({
    "chart-api",
    {
        {"chart-primary-down", "the primary chart host answers 503"},
        {"chart-primary-silent", "the primary chart host never answers"},
        {"chart-down", "both chart hosts answer 503"},
        {"chart-delayed", "every chart answer comes 300 ms late"},
    },
    install,
});

}  // namespace

}  // namespace holdara::sim
