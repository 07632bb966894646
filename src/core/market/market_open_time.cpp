#include "market/market_open_time.h"

#include <algorithm>

#include "market/market_calendar.h"

namespace holdara {

qint64 marketOpenSeconds(const QDateTime& from, const QDateTime& to) {
    if (!from.isValid() || !to.isValid() || to <= from) return 0;
    // A year of sessions is more than any staleness asks about, and bounds the walk.
    const QDateTime start = std::max(from, to.addDays(-366));
    qint64 seconds = 0;
    for (QDate day = marketDate(start); day <= marketDate(to); day = day.addDays(1)) {
        const MarketSession session = marketSession(day);
        if (session.closed) continue;
        const QDateTime begin = std::max(session.open, start);
        const QDateTime end = std::min(session.close, to);
        if (end > begin) seconds += begin.secsTo(end);
    }
    return seconds;
}

}  // namespace holdara
