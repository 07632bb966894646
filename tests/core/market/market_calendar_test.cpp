#include "market/market_calendar.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QList>
#include <utility>

namespace holdara {
namespace {

QDateTime at(const char* iso) {
    const QDateTime parsed = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    EXPECT_TRUE(parsed.isValid()) << iso;
    return parsed;
}

// Times of the market as it writes them, in its own zone: "2026-07-06T09:30:00-04:00".
QString iso(const QDateTime& time) {
    return time.toString(Qt::ISODate);
}

TEST(MarketCalendarTest, NewYorkZoneIsInstalled) {
    ASSERT_TRUE(marketTimeZone().isValid()) << "tzdata provides America/New_York";
    EXPECT_EQ(marketTimeZone().id(), QByteArray("America/New_York"));
}

// The exchange's published holidays and early closes, 2025 to 2028. Choices
// where a holiday meets a weekend:
// - 2026-07-04 is a Saturday: closed Friday 3 July; Thursday 2 July is a full
//   day, as in the published 2026 calendar (its early closes are 27 November
//   and 24 December only; the day before a Friday holiday closes at 16:00).
// - 2027-07-04 is a Sunday: closed Monday 5 July; Friday 2 July is a full day.
// - 2027-12-25 is a Saturday: closed Friday 24 December, so no early close.
// - 2028-01-01 is a Saturday: not observed; Friday 2027-12-31 is a full day.
// - 2028-12-24 is a Sunday: no early close; closed Monday 25 December.
TEST(MarketCalendarTest, PublishedCalendar2025To2028) {
    const QList<std::pair<QString, QString>> closures = {
        {"2025-01-01", "New Year's Day"},
        {"2025-01-09", "National Day of Mourning for President Jimmy Carter"},
        {"2025-01-20", "Martin Luther King Jr. Day"},
        {"2025-02-17", "Washington's Birthday"},
        {"2025-04-18", "Good Friday"},
        {"2025-05-26", "Memorial Day"},
        {"2025-06-19", "Juneteenth"},
        {"2025-07-04", "Independence Day"},
        {"2025-09-01", "Labor Day"},
        {"2025-11-27", "Thanksgiving"},
        {"2025-12-25", "Christmas"},
        {"2026-01-01", "New Year's Day"},
        {"2026-01-19", "Martin Luther King Jr. Day"},
        {"2026-02-16", "Washington's Birthday"},
        {"2026-04-03", "Good Friday"},
        {"2026-05-25", "Memorial Day"},
        {"2026-06-19", "Juneteenth"},
        {"2026-07-03", "Independence Day"},
        {"2026-09-07", "Labor Day"},
        {"2026-11-26", "Thanksgiving"},
        {"2026-12-25", "Christmas"},
        {"2027-01-01", "New Year's Day"},
        {"2027-01-18", "Martin Luther King Jr. Day"},
        {"2027-02-15", "Washington's Birthday"},
        {"2027-03-26", "Good Friday"},
        {"2027-05-31", "Memorial Day"},
        {"2027-06-18", "Juneteenth"},
        {"2027-07-05", "Independence Day"},
        {"2027-09-06", "Labor Day"},
        {"2027-11-25", "Thanksgiving"},
        {"2027-12-24", "Christmas"},
        {"2028-01-17", "Martin Luther King Jr. Day"},
        {"2028-02-21", "Washington's Birthday"},
        {"2028-04-14", "Good Friday"},
        {"2028-05-29", "Memorial Day"},
        {"2028-06-19", "Juneteenth"},
        {"2028-07-04", "Independence Day"},
        {"2028-09-04", "Labor Day"},
        {"2028-11-23", "Thanksgiving"},
        {"2028-12-25", "Christmas"},
    };
    const QStringList earlyCloses = {"2025-07-03", "2025-11-28", "2025-12-24", "2026-11-27",
                                     "2026-12-24", "2027-11-26", "2028-07-03", "2028-11-24"};

    QList<std::pair<QString, QString>> closedWeekdays;
    QStringList shortDays;
    for (QDate day(2025, 1, 1); day.year() <= 2028; day = day.addDays(1)) {
        const MarketSession s = marketSession(day);
        const QString dayText = day.toString(Qt::ISODate);
        const std::string where = dayText.toStdString();
        EXPECT_TRUE(s.date == day) << where;
        const bool weekend = day.dayOfWeek() >= Qt::Saturday;
        if (s.closed) {
            EXPECT_FALSE(s.open.isValid() || s.close.isValid() || s.earlyClose) << where;
            if (!weekend) closedWeekdays.append({dayText, s.holiday});
            EXPECT_TRUE(!weekend || s.holiday.isEmpty()) << where;
            continue;
        }
        EXPECT_FALSE(weekend) << where;
        EXPECT_TRUE(s.holiday.isEmpty()) << where;
        EXPECT_TRUE(s.open.timeZone() == marketTimeZone() && s.close.timeZone() == marketTimeZone())
            << where;
        const QString timeForm = QStringLiteral("yyyy-MM-dd HH:mm");
        EXPECT_EQ(s.open.toString(timeForm), dayText + " 09:30");
        EXPECT_EQ(s.close.toString(timeForm), dayText + (s.earlyClose ? " 13:00" : " 16:00"));
        if (s.earlyClose) shortDays.append(dayText);
    }
    EXPECT_EQ(closedWeekdays, closures);
    EXPECT_EQ(shortDays, earlyCloses);
}

// Both switches of daylight saving time in each year: the market's hours stay
// 9:30 to 16:00 in New York while their UTC instants move by an hour.
TEST(MarketCalendarTest, SessionsAcrossDaylightSavingSwitches) {
    const struct {
        const char* date;
        const char* open;
        const char* close;
    } cases[] = {
        {"2025-03-07", "2025-03-07T09:30:00-05:00", "2025-03-07T16:00:00-05:00"},
        {"2025-03-10", "2025-03-10T09:30:00-04:00", "2025-03-10T16:00:00-04:00"},
        {"2025-10-31", "2025-10-31T09:30:00-04:00", "2025-10-31T16:00:00-04:00"},
        {"2025-11-03", "2025-11-03T09:30:00-05:00", "2025-11-03T16:00:00-05:00"},
        {"2026-03-06", "2026-03-06T09:30:00-05:00", "2026-03-06T16:00:00-05:00"},
        {"2026-03-09", "2026-03-09T09:30:00-04:00", "2026-03-09T16:00:00-04:00"},
        {"2026-10-30", "2026-10-30T09:30:00-04:00", "2026-10-30T16:00:00-04:00"},
        {"2026-11-02", "2026-11-02T09:30:00-05:00", "2026-11-02T16:00:00-05:00"},
        {"2027-03-12", "2027-03-12T09:30:00-05:00", "2027-03-12T16:00:00-05:00"},
        {"2027-03-15", "2027-03-15T09:30:00-04:00", "2027-03-15T16:00:00-04:00"},
        {"2027-11-05", "2027-11-05T09:30:00-04:00", "2027-11-05T16:00:00-04:00"},
        {"2027-11-08", "2027-11-08T09:30:00-05:00", "2027-11-08T16:00:00-05:00"},
        {"2028-03-10", "2028-03-10T09:30:00-05:00", "2028-03-10T16:00:00-05:00"},
        {"2028-03-13", "2028-03-13T09:30:00-04:00", "2028-03-13T16:00:00-04:00"},
        {"2028-11-03", "2028-11-03T09:30:00-04:00", "2028-11-03T16:00:00-04:00"},
        {"2028-11-06", "2028-11-06T09:30:00-05:00", "2028-11-06T16:00:00-05:00"},
        {"2026-11-27", "2026-11-27T09:30:00-05:00", "2026-11-27T13:00:00-05:00"},
        {"2025-07-03", "2025-07-03T09:30:00-04:00", "2025-07-03T13:00:00-04:00"},
    };
    for (const auto& c : cases) {
        const MarketSession s =
            marketSession(QDate::fromString(QString::fromLatin1(c.date), Qt::ISODate));
        EXPECT_EQ(iso(s.open), QString::fromLatin1(c.open));
        EXPECT_EQ(iso(s.close), QString::fromLatin1(c.close));
    }
}

TEST(MarketCalendarTest, MarketDateIsNewYorksDay) {
    const struct {
        const char* at;
        QDate date;
    } cases[] = {
        {"2026-03-09T03:59:59Z", QDate(2026, 3, 8)},  // 23:59:59 EDT
        {"2026-03-09T04:00:00Z", QDate(2026, 3, 9)},
        {"2026-01-02T04:59:59Z", QDate(2026, 1, 1)},  // 23:59:59 EST
        {"2026-01-02T05:00:00Z", QDate(2026, 1, 2)},
    };
    for (const auto& c : cases) EXPECT_TRUE(marketDate(at(c.at)) == c.date) << c.at;
}

TEST(MarketCalendarTest, OpenNextOpenAndLastClose) {
    const struct {
        const char* at;
        bool open;
        const char* nextOpen;
        const char* lastClose;
    } cases[] = {
        // Before the observed Independence Day of 2026 and its long weekend.
        {"2026-07-02T15:00:00-04:00", true, "2026-07-06T09:30:00-04:00",
         "2026-07-01T16:00:00-04:00"},
        // The close itself is outside the session and is the last close.
        {"2026-07-02T16:00:00-04:00", false, "2026-07-06T09:30:00-04:00",
         "2026-07-02T16:00:00-04:00"},
        {"2026-07-02T15:59:59-04:00", true, "2026-07-06T09:30:00-04:00",
         "2026-07-01T16:00:00-04:00"},
        // The open is inside the session; the next open is the following one.
        {"2026-11-27T09:30:00-05:00", true, "2026-11-30T09:30:00-05:00",
         "2026-11-25T16:00:00-05:00"},
        {"2026-11-27T09:29:59-05:00", false, "2026-11-27T09:30:00-05:00",
         "2026-11-25T16:00:00-05:00"},
        {"2026-11-27T13:30:00-05:00", false, "2026-11-30T09:30:00-05:00",
         "2026-11-27T13:00:00-05:00"},
        {"2025-01-08T17:00:00-05:00", false, "2025-01-10T09:30:00-05:00",
         "2025-01-08T16:00:00-05:00"},
        {"2027-12-23T16:30:00-05:00", false, "2027-12-27T09:30:00-05:00",
         "2027-12-23T16:00:00-05:00"},
        {"2027-12-31T17:00:00-05:00", false, "2028-01-03T09:30:00-05:00",
         "2027-12-31T16:00:00-05:00"},
        // Over the weekend of the spring switch.
        {"2026-03-06T17:00:00-05:00", false, "2026-03-09T09:30:00-04:00",
         "2026-03-06T16:00:00-05:00"},
        {"2026-03-09T13:29:59Z", false, "2026-03-09T09:30:00-04:00", "2026-03-06T16:00:00-05:00"},
        {"2026-03-09T13:30:00Z", true, "2026-03-10T09:30:00-04:00", "2026-03-06T16:00:00-05:00"},
        // An instant written in another zone is the same instant.
        {"2026-11-02T21:30:00+01:00", true, "2026-11-03T09:30:00-05:00",
         "2026-10-30T16:00:00-04:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isMarketOpen(at(c.at)), c.open) << c.at;
        EXPECT_EQ(iso(nextMarketOpen(at(c.at))), QString::fromLatin1(c.nextOpen)) << c.at;
        EXPECT_EQ(iso(lastMarketClose(at(c.at))), QString::fromLatin1(c.lastClose)) << c.at;
    }
}

}  // namespace
}  // namespace holdara
