#include "market/market_open_time.h"

#include <algorithm>

#include "market/market_calendar.h"

namespace holdara {

qint64 marketOpenSeconds(const QDateTime& from, const QDateTime& to, qint64 enough) {
    if (!from.isValid() || !to.isValid() || to <= from) return 0;
    // A year of sessions is more than any staleness asks about, and bounds the walk.
    const QDateTime start = std::max(from, to.addDays(-366));
    const QDate first = marketDate(start);
    qint64 seconds = 0;
    for (QDate day = marketDate(to); day >= first && seconds < enough; day = day.addDays(-1)) {
        const MarketSession session = marketSession(day);
        if (session.closed) continue;
        const QDateTime begin = std::max(session.open, start);
        const QDateTime end = std::min(session.close, to);
        if (end > begin) seconds += begin.secsTo(end);
    }
    return std::min(seconds, enough);
}

}  // namespace holdara
