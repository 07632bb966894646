#include "market/market_calendar.h"

#include "market/market_holidays.h"

namespace holdara {

namespace {

const QTime regularOpen(9, 30);
const QTime regularClose(16, 0);
const QTime earlyCloseTime(13, 0);

// No run of closed days is this long (the weekend and the longest closure
// together), so a search that goes this far has passed a session.
constexpr int searchDays = 14;

}  // namespace

const QTimeZone& marketTimeZone() {
    static const QTimeZone zone(QByteArrayLiteral("America/New_York"));
    return zone;
}

QDate marketDate(const QDateTime& at) {
    return at.toTimeZone(marketTimeZone()).date();
}

MarketSession marketSession(QDate date) {
    MarketSession session;
    session.date = date;
    const bool weekend = date.dayOfWeek() == Qt::Saturday || date.dayOfWeek() == Qt::Sunday;
    // Holidays are observed on weekdays only: a weekend needs no look at the year's list.
    if (!weekend) session.holiday = marketHolidayName(date);
    session.closed = !date.isValid() || weekend || !session.holiday.isEmpty();
    if (session.closed) return session;
    session.earlyClose = isEarlyCloseDate(date);
    session.open = QDateTime(date, regularOpen, marketTimeZone());
    session.close =
        QDateTime(date, session.earlyClose ? earlyCloseTime : regularClose, marketTimeZone());
    return session;
}

bool isMarketOpen(const QDateTime& at) {
    const MarketSession session = marketSession(marketDate(at));
    return !session.closed && session.open <= at && at < session.close;
}

QDateTime nextMarketOpen(const QDateTime& after) {
    const QDate from = marketDate(after);
    for (int day = 0; day <= searchDays; ++day) {
        const MarketSession session = marketSession(from.addDays(day));
        if (!session.closed && session.open > after) return session.open;
    }
    return {};
}

QDateTime lastMarketClose(const QDateTime& atOrBefore) {
    const QDate from = marketDate(atOrBefore);
    for (int day = 0; day <= searchDays; ++day) {
        const MarketSession session = marketSession(from.addDays(-day));
        if (!session.closed && session.close <= atOrBefore) return session.close;
    }
    return {};
}

}  // namespace holdara
