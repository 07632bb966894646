/*
 * Judges freshness by the market calendar: closed, figures must postdate the last close; in
 * session, they must be from today's session and younger than the allowance.
 */
#include "market/market_freshness.h"

#include "market/market_calendar.h"

namespace holdara {

bool figuresFresh(const QDateTime& readAt, const QDateTime& at,
                  std::chrono::seconds maxAgeInSession) {
    if (!readAt.isValid() || !at.isValid() || readAt > at) return false;
    if (!isMarketOpen(at)) return readAt >= lastMarketClose(at);
    return readAt >= marketSession(marketDate(at)).open &&
           readAt.secsTo(at) < maxAgeInSession.count();
}

}  // namespace holdara
