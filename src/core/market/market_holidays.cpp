/*
 * Builds each year's US exchange holidays from fixed dates, nth or last weekdays of a month,
 * Easter and a table of one-off closures. Fixed-date holidays pass through the weekend rule before
 * they are listed, and the list is then sorted by date. The name lookup rebuilds the whole year's
 * list on each call. Early closes are judged by month and day alone.
 */
#include "market/market_holidays.h"

#include <algorithm>

namespace holdara {

namespace {

// Closures the exchange announced for one day only.
struct OneOffClosure {
    int year, month, day;
    const char* name;
};
constexpr OneOffClosure oneOffClosures[] = {
    {2012, 10, 29, "Hurricane Sandy"},
    {2012, 10, 30, "Hurricane Sandy"},
    {2018, 12, 5, "National Day of Mourning for President George H. W. Bush"},
    {2025, 1, 9, "National Day of Mourning for President Jimmy Carter"},
};

// The `n`th given weekday (1 = Monday) of a month.
QDate nthWeekday(int year, int month, int weekday, int n) {
    const QDate first(year, month, 1);
    // Days from the 1st to the first such weekday, plus whole weeks: with a Wednesday (3) 1st and
    // Monday (1) asked, (1 - 3 + 7) % 7 = 5 gives the 6th, and n = 3 adds 14 for the 20th.
    return first.addDays((weekday - first.dayOfWeek() + 7) % 7 + 7 * (n - 1));
}

QDate lastWeekday(int year, int month, int weekday) {
    const QDate last = QDate(year, month, 1).addMonths(1).addDays(-1);
    // Steps back from the month's last day: a last day on Friday (5) seeking Monday (1) goes back
    // (5 - 1 + 7) % 7 = 4 days.
    return last.addDays(-((last.dayOfWeek() - weekday + 7) % 7));
}

// A Saturday holiday is observed the Friday before, a Sunday one the Monday after.
QDate observed(QDate date) {
    switch (date.dayOfWeek()) {
        case Qt::Saturday:
            return date.addDays(-1);
        case Qt::Sunday:
            return date.addDays(1);
        default:
            return date;
    }
}

QDate thanksgiving(int year) {
    return nthWeekday(year, 11, Qt::Thursday, 4);
}

}  // namespace

// Integer division and remainders throughout; the month comes out as 3 or 4, and the day is the
// remainder mod 31 plus one.
QDate easterSunday(int year) {
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

QList<MarketHoliday> marketHolidays(int year) {
    QList<MarketHoliday> list;
    const auto add = [&](QDate date, const char* name) {
        list.append({date, QString::fromLatin1(name)});
    };
    // A Saturday New Year's Day is not moved into the old year.
    if (const QDate newYear(year, 1, 1); newYear.dayOfWeek() != Qt::Saturday)
        add(observed(newYear), "New Year's Day");
    add(nthWeekday(year, 1, Qt::Monday, 3), "Martin Luther King Jr. Day");
    add(nthWeekday(year, 2, Qt::Monday, 3), "Washington's Birthday");
    // Two days before Easter Sunday, so it can fall in March.
    add(easterSunday(year).addDays(-2), "Good Friday");
    add(lastWeekday(year, 5, Qt::Monday), "Memorial Day");
    // Juneteenth enters the list only from 2022 on.
    if (year >= 2022) add(observed(QDate(year, 6, 19)), "Juneteenth");
    add(observed(QDate(year, 7, 4)), "Independence Day");
    add(nthWeekday(year, 9, Qt::Monday, 1), "Labor Day");
    add(thanksgiving(year), "Thanksgiving");
    add(observed(QDate(year, 12, 25)), "Christmas");
    // One-off closures are listed on their announced day, without the weekend rule.
    for (const OneOffClosure& c : oneOffClosures) {
        if (c.year == year) add(QDate(c.year, c.month, c.day), c.name);
    }
    // The stable sort keeps insertion order for entries on the same date, so a regular holiday
    // comes before a one-off closure that shares its day, and the name lookup finds it first.
    std::stable_sort(list.begin(), list.end(), [](const MarketHoliday& a, const MarketHoliday& b) {
        return a.date < b.date;
    });
    return list;
}

// An invalid date yields an empty name before any year's list is built.
QString marketHolidayName(QDate date) {
    if (!date.isValid()) return {};
    const QList<MarketHoliday> year = marketHolidays(date.year());
    const auto found = std::find_if(year.begin(), year.end(),
                                    [&](const MarketHoliday& h) { return h.date == date; });
    return found == year.end() ? QString() : found->name;
}

// True even when the date is a weekend or holiday; only month and day, or the day after
// Thanksgiving, are tested.
bool isEarlyCloseDate(QDate date) {
    return (date.month() == 7 && date.day() == 3) || (date.month() == 12 && date.day() == 24) ||
           date == thanksgiving(date.year()).addDays(1);
}

}  // namespace holdara
