/*
 * Turns stored history into chart points: the week takes the store's quarter-hour readings, longer
 * ranges its daily closes from a start date, and storedHistorySeries opens the shared history
 * read-only to feed historySeries.
 */
#include "store/history_series.h"

#include "base/clock.h"
#include "market/market_calendar.h"
#include "store/history_store.h"

namespace holdara {

QList<ValuePoint> historySeries(const HistoryStore& store, BrokerKind broker, HistoryRange range,
                                const QDateTime& now) {
    const QDate today = marketDate(now);
    std::optional<QDate> from;
    switch (range) {
        case HistoryRange::week:
            // The week counts back seven days from the instant now, not from the market date.
            return store.readings(broker, now.addDays(-7));
        case HistoryRange::month:
            from = today.addMonths(-1);
            break;
        case HistoryRange::threeMonths:
            from = today.addMonths(-3);
            break;
        case HistoryRange::year:
            from = today.addYears(-1);
            break;
        case HistoryRange::all:
            break;
    }
    QList<ValuePoint> out;
    // A failed read yields no points, and each daily point leaves its time empty.
    for (const DailyClose& close : store.dailyCloses(broker, from).value_or(QList<DailyClose>{})) {
        out.append({close.day, {}, close.total});
    }
    return out;
}

QList<ValuePoint> storedHistorySeries(BrokerKind broker, HistoryRange range) {
    const auto path = HistoryStore::defaultPath();
    if (!path) return {};
    const auto store = HistoryStore::open(*path, HistoryStore::Mode::readOnly);
    if (!store) return {};
    return historySeries(*store, broker, range, Clock::now());
}

}  // namespace holdara
