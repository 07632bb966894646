#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>

#include "json/json_types.h"
#include "model/position.h"

namespace holdara {

// Fills the day changes that the broker's pages left out from the public
// chart API. Nothing here fails: a missing quote leaves a position as it was.
struct MarketQuotes {
    // One share's change since the previous close, in currency and in percent points.
    struct Quote {
        double change = 0;
        double percent = 0;
        bool operator==(const Quote&) const = default;
    };
    struct SymbolQuote {
        QString symbol;
        Quote quote;
    };

    // The chart hosts, primary first, and the timeout of one request.
    struct Hosts {
        QList<QUrl> bases;
        std::chrono::milliseconds timeout{std::chrono::seconds(8)};

        static Hosts shared();
    };

    // Same order and length; only positions without a day change are quoted,
    // each distinct symbol once, all symbols at the same time.
    static QCoro::Task<QList<Position>> fillDayChanges(QList<Position> positions);
    static QCoro::Task<QList<Position>> fillDayChanges(QList<Position> positions, Hosts hosts);

    // The quote of one symbol from the first host that gives one.
    static QCoro::Task<std::optional<SymbolQuote>> quote(QString symbol);
    static QCoro::Task<std::optional<SymbolQuote>> quote(QString symbol, Hosts hosts);

    // "/v8/finance/chart/" + the symbol as one encoded path segment +
    // "?range=5d&interval=1d" on `base`; an invalid URL (no request) for a
    // symbol that is no path segment ("", ".", "..").
    static QUrl chartURL(const QUrl& base, const QString& symbol);
    // Whether a position is to be quoted at all.
    static bool needsQuote(const Position& position);

    static std::optional<Quote> parseChart(json::Element response);
    static std::optional<Quote> metaMove(json::Element meta);
    static std::optional<Quote> priceMove(json::Element meta);
    static QList<double> dailyCloses(json::Element result);
    static QList<Position> applyQuotes(QList<Position> positions,
                                       const QHash<QString, Quote>& quotes);
};

}  // namespace holdara
