#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace holdara {

// A day the US equity exchange stays closed on a weekday.
struct MarketHoliday {
    QDate date;    // the day it is observed
    QString name;  // as the exchange names it: "Good Friday", "Christmas"
};

// Easter Sunday of a Gregorian year (the anonymous Gregorian computus).
QDate easterSunday(int year);

// The year's exchange holidays on the days they are observed, and the one-off
// closures the exchange announced, in date order.
QList<MarketHoliday> marketHolidays(int year);

// The holiday observed on `date`; an empty name when there is none.
QString marketHolidayName(QDate date);

// The days the exchange closes at 13:00 when it trades on them: the day before
// Independence Day, the day after Thanksgiving and Christmas Eve.
bool isEarlyCloseDate(QDate date);

}  // namespace holdara
