/*
 * Turns portfolio snapshots and daily closes into export tables. Each function builds a fixed
 * header and one row of CsvCell values per item, then passes both to exportTable with the chosen
 * format. The broker column holds the broker's raw enum value as Latin-1 text.
 */
#include "app/exports.h"

#include "model/internet_date.h"

namespace holdara {

namespace {

QString brokerName(BrokerKind broker) {
    return QString::fromLatin1(rawValue(broker));
}

}  // namespace

QByteArray holdingsExport(const QList<PortfolioSnapshot>& snapshots, ExportFormat format) {
    static const QStringList header{QStringLiteral("broker"),
                                    QStringLiteral("account"),
                                    QStringLiteral("symbol"),
                                    QStringLiteral("name"),
                                    QStringLiteral("quantity"),
                                    QStringLiteral("price"),
                                    QStringLiteral("value"),
                                    QStringLiteral("dayChange"),
                                    QStringLiteral("dayChangePercent"),
                                    QStringLiteral("valuesAsOf")};
    QList<QList<CsvCell>> rows;
    // A snapshot with no positions adds no rows, and an empty list of snapshots gives a
    // header-only table.
    for (const PortfolioSnapshot& snapshot : snapshots) {
        const auto asOf = snapshot.outcome().valuesAsOf;
        // valuesAsOf belongs to the whole snapshot and is repeated on each of its rows; a snapshot
        // without one gets an empty cell.
        const QString valuesAsOf = asOf ? formatInternetDateTime(*asOf) : QString();
        for (const Position& p : snapshot.positions) {
            // The cell order must match the header order, so adding a column means changing both
            // together.
            rows.append({brokerName(snapshot.broker), p.displayAccountName(), p.symbol, p.name,
                         p.quantity, p.lastPrice, p.effectiveValue(), p.dayChangeValue,
                         p.rowDayPercent(), valuesAsOf});
        }
    }
    return exportTable(header, rows, format);
}

QByteArray dailyClosesExport(const QList<DailyClose>& closes, ExportFormat format) {
    static const QStringList header{QStringLiteral("date"), QStringLiteral("broker"),
                                    QStringLiteral("total"), QStringLiteral("dayChange"),
                                    QStringLiteral("cash")};
    QList<QList<CsvCell>> rows;
    for (const DailyClose& close : closes) {
        // The day is written in ISO form (year-month-day), and the cells follow the header order.
        rows.append({close.day.toString(Qt::ISODate), brokerName(close.broker), close.total,
                     close.dayChange, close.cash});
    }
    return exportTable(header, rows, format);
}

}  // namespace holdara
