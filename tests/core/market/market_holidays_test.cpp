#include "market/market_holidays.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace holdara {
namespace {

TEST(MarketHolidaysTest, EasterByTheGregorianComputus) {
    // The earliest and latest possible dates and the years of the table test.
    const QDate easters[] = {QDate(1818, 3, 22), QDate(1943, 4, 25), QDate(2000, 4, 23),
                             QDate(2024, 3, 31), QDate(2025, 4, 20), QDate(2026, 4, 5),
                             QDate(2027, 3, 28), QDate(2028, 4, 16), QDate(2038, 4, 25),
                             QDate(2285, 3, 22)};
    for (const QDate& easter : easters) {
        EXPECT_EQ(easterSunday(easter.year()).toString(Qt::ISODate), easter.toString(Qt::ISODate));
    }
}

TEST(MarketHolidaysTest, ObservedDaysFollowTheWeekend) {
    const struct {
        QDate date;
        const char* name;  // empty: a trading day despite a holiday nearby
    } cases[] = {
        // New Year's Day on a Sunday moves to Monday; on a Saturday it is not observed.
        {QDate(2023, 1, 2), "New Year's Day"},
        {QDate(2021, 12, 31), ""},
        {QDate(2022, 1, 1), ""},
        // Juneteenth is a holiday from 2022 on.
        {QDate(2021, 6, 18), ""},
        {QDate(2022, 6, 20), "Juneteenth"},
        {QDate(2021, 7, 5), "Independence Day"},
        {QDate(2020, 7, 3), "Independence Day"},
        {QDate(2021, 12, 24), "Christmas"},
        {QDate(2022, 12, 26), "Christmas"},
        {QDate(2018, 12, 5), "National Day of Mourning for President George H. W. Bush"},
        {QDate(2012, 10, 30), "Hurricane Sandy"},
        {QDate(), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(marketHolidayName(c.date), QString::fromLatin1(c.name))
            << c.date.toString(Qt::ISODate).toStdString();
    }
}

TEST(MarketHolidaysTest, AYearListsItsHolidaysInDateOrder) {
    const QList<MarketHoliday> holidays = marketHolidays(2025);
    ASSERT_EQ(holidays.size(), 11);  // ten holidays and one announced closure
    EXPECT_EQ(holidays[1].date, QDate(2025, 1, 9));
    for (qsizetype i = 1; i < holidays.size(); ++i) {
        EXPECT_TRUE(holidays[i - 1].date < holidays[i].date) << holidays[i].name.toStdString();
    }
}

TEST(MarketHolidaysTest, EarlyCloseDates) {
    const struct {
        QDate date;
        bool early;
    } cases[] = {
        {QDate(2025, 7, 3), true},    {QDate(2025, 7, 2), false},   {QDate(2025, 11, 28), true},
        {QDate(2025, 11, 21), false}, {QDate(2030, 11, 29), true},  {QDate(2025, 12, 24), true},
        {QDate(2025, 12, 31), false}, {QDate(2025, 11, 27), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isEarlyCloseDate(c.date), c.early) << c.date.toString(Qt::ISODate).toStdString();
}

}  // namespace
}  // namespace holdara
