#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace holdara {

// The regular session of the US equity market on one day of New York's calendar.
struct MarketSession {
    QDate date;
    QDateTime open;   // in the market's time zone; invalid when closed
    QDateTime close;  // 16:00, or 13:00 on an early close; invalid when closed
    bool closed = true;
    QString holiday;  // the holiday or closure observed that day; empty otherwise
    bool earlyClose = false;
};

// America/New_York, from the system's time zone database.
const QTimeZone& marketTimeZone();

// The day of New York's calendar at `at`.
QDate marketDate(const QDateTime& at);

MarketSession marketSession(QDate date);

// Whether `at` lies in a regular session: from its open up to, not including, its close.
bool isMarketOpen(const QDateTime& at);

// The first open later than `after`.
QDateTime nextMarketOpen(const QDateTime& after);

// The last close at or before `atOrBefore`.
QDateTime lastMarketClose(const QDateTime& atOrBefore);

}  // namespace holdara
