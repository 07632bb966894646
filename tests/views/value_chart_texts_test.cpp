/*
 * Tests the pure text functions behind the value chart. valueChartTexts builds the line flag,
 * tone, change, percent, high, low, span and description from dated closes, a range, a privacy
 * mode and a date formatter. rangeButtonText and rangeName label each range, pointIndexAt maps a
 * pointer x to a point index, and pointTime labels a single point. closes() builds the input
 * points.
 */
#include "views/value_chart_texts.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace holdara::views {
namespace {

// Daily closes from Monday 2 March 2026 on.
QList<ValuePoint> closes(const QList<double>& totals) {
    // Days follow one another from a fixed start and the time of reading is left empty, so every
    // point reads as a closing day.
    QList<ValuePoint> points;
    for (qsizetype i = 0; i < totals.size(); ++i) {
        points.append({QDate(2026, 3, 2).addDays(i), {}, totals[i]});
    }
    return points;
}

TEST(ValueChartTextsTest, WhatEachChartSays) {
    const struct {
        QList<double> totals;
        HistoryRange range;
        PrivacyMode privacy;
        bool hasLine;
        Tone tone;
        const char* change;
        const char* percent;
        const char* high;
        const char* low;
        const char* description;
    } cases[] = {
        {{10000, 10234, 11234},
         HistoryRange::month,
         PrivacyMode::off,
         true,
         Tone::Gain,
         "+$1,234.00",
         "+12.34%",
         "$11,234.00",
         "$10,000.00",
         "Total value over 1 month, up $1,234.00 (12.3%)"},
        {{2000, 2100, 1900},
         HistoryRange::year,
         PrivacyMode::off,
         true,
         Tone::Loss,
         "-$100.00",
         "-5.00%",
         "$2,100.00",
         "$1,900.00",
         "Total value over 1 year, down $100.00 (5.0%)"},
        {{500, 600, 500},
         HistoryRange::week,
         PrivacyMode::off,
         true,
         Tone::Secondary,
         "$0.00",
         "+0.00%",
         "$600.00",
         "$500.00",
         "Total value over 1 week, unchanged"},
        // From nothing there is no percent to give.
        {{0, 250},
         HistoryRange::all,
         PrivacyMode::off,
         true,
         Tone::Gain,
         "+$250.00",
         "",
         "$250.00",
         "$0.00",
         "Total value over all time, up $250.00"},
        {{100},
         HistoryRange::threeMonths,
         PrivacyMode::off,
         false,
         Tone::Secondary,
         "",
         "",
         "",
         "",
         "Total value over 3 months: not enough history yet"},
        {{},
         HistoryRange::month,
         PrivacyMode::off,
         false,
         Tone::Secondary,
         "",
         "",
         "",
         "",
         "Total value over 1 month: not enough history yet"},
        // Hidden amounts keep the percent; hiding every figure hides the chart.
        {{10000, 11234},
         HistoryRange::month,
         PrivacyMode::amounts,
         true,
         Tone::Gain,
         "•••••",
         "+12.34%",
         "•••••",
         "•••••",
         "Total value over 1 month, up 12.3%, amount hidden"},
        {{0, 250},
         HistoryRange::month,
         PrivacyMode::amounts,
         true,
         Tone::Gain,
         "•••••",
         "",
         "•••••",
         "•••••",
         "Total value over 1 month, up amount hidden"},
        {{10000, 11234},
         HistoryRange::month,
         PrivacyMode::all,
         false,
         Tone::Secondary,
         "",
         "",
         "",
         "",
         ""},
    };
    // A fixed locale and time zone make the formatted figures and dates the same on every machine.
    const DateText dates("en_US", QStringLiteral("UTC"));
    // Worked rows: 10000→11234 gives +$1,234.00, with 12.34% to two places in the percent but
    // 12.3% in the description. In 2000, 2100, 1900 the high and low come from all points, while
    // the -$100 change runs first to last. 500→500 shows $0.00 with +0.00% and a neutral tone. A
    // start of 0 gives no percent, and one close or none gives no line.
    for (const auto& c : cases) {
        const ValueChartTexts texts =
            valueChartTexts(closes(c.totals), c.range, FigureText(c.privacy), dates);
        SCOPED_TRACE(c.description);
        EXPECT_EQ(texts.hasLine, c.hasLine);
        EXPECT_EQ(texts.tone, c.tone);
        EXPECT_EQ(texts.change, QString::fromUtf8(c.change));
        EXPECT_EQ(texts.percent, QString::fromUtf8(c.percent));
        EXPECT_EQ(texts.high, QString::fromUtf8(c.high));
        EXPECT_EQ(texts.low, QString::fromUtf8(c.low));
        EXPECT_EQ(texts.description, QString::fromUtf8(c.description));
    }
}

TEST(ValueChartTextsTest, TheSpanRunsFromTheFirstDayToTheLast) {
    const DateText dates("en_US", QStringLiteral("UTC"));
    // The span joins the first and the third close's days with an en dash.
    EXPECT_EQ(valueChartTexts(closes({1, 2, 3}), HistoryRange::month, FigureText(), dates).span,
              QStringLiteral("Mar 2, 2026 – Mar 4, 2026"));
}

TEST(ValueChartTextsTest, RangesHaveAButtonTextAndAName) {
    const struct {
        HistoryRange range;
        const char* button;
        const char* name;
    } cases[] = {{HistoryRange::week, "1W", "1 week"},
                 {HistoryRange::month, "1M", "1 month"},
                 {HistoryRange::threeMonths, "3M", "3 months"},
                 {HistoryRange::year, "1Y", "1 year"},
                 {HistoryRange::all, "All", "all time"}};
    // Each range has a short button label and a longer name that is used inside descriptions.
    for (const auto& c : cases) {
        EXPECT_EQ(rangeButtonText(c.range), QString::fromLatin1(c.button));
        EXPECT_EQ(rangeName(c.range), QString::fromLatin1(c.name));
    }
}

TEST(ValueChartTextsTest, ThePointUnderThePointer) {
    const struct {
        qreal x;
        qreal width;
        qsizetype count;
        qsizetype index;
    } cases[] = {
        {0, 100, 5, 0},   {12.4, 100, 5, 0}, {12.6, 100, 5, 1}, {100, 100, 5, 4},  {-30, 100, 5, 0},
        {250, 100, 5, 4}, {40, 100, 1, 0},   {40, 100, 0, -1},  {NAN, 100, 5, -1}, {40, 0, 5, 0},
    };
    // The expected indices follow x/width×(count-1), rounded and clamped. 12.4 of 100 over 5 gives
    // 0.496→0, and 12.6 gives 0.504→1, while -30 and 250 clamp to 0 and 4. No points or a NaN x
    // give -1, and a zero width gives 0.
    for (const auto& c : cases) {
        EXPECT_EQ(pointIndexAt(c.x, c.width, c.count), c.index)
            << c.x << " of " << c.width << " over " << c.count;
    }
}

TEST(ValueChartTextsTest, AReadingOfTheWeekGivesItsTimeAClosingDayItsDate) {
    const DateText dates("en_US", QStringLiteral("UTC"));
    // A point with a time of reading shows its weekday and time, with a narrow no-break space
    // before PM as the en_US format writes it. A closing day with no time shows its date.
    const ValuePoint reading{QDate(2026, 3, 3),
                             QDateTime(QDate(2026, 3, 3), QTime(15, 30), Qt::UTC), 1};
    EXPECT_EQ(pointTime(reading, dates), QStringLiteral("Tue 3:30\u202fPM"));
    EXPECT_EQ(pointTime({QDate(2026, 3, 3), {}, 1}, dates), QStringLiteral("Mar 3, 2026"));
}

}  // namespace
}  // namespace holdara::views
