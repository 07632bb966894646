/*
 * Tests the market-hours command by running the built tool as its own process with the time zone
 * set to Tokyo, then checking its one-line answer, its JSON and its usage errors. runInTokyo puts
 * "market-hours" before the given arguments and sets TZ, and jsonOf reads standard output as one
 * JSON object. Every expected time and date is in New York time, so output built from the local
 * zone would not match. The test that gives no date checks the tool against the same calendar
 * functions, marketDate and marketSession, that the program links.
 */
#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "market/market_calendar.h"
#include "support/cli_process.h"

namespace holdara {
namespace {

// The tool answers in New York's time whatever the local zone is.
test::CliResult runInTokyo(const QStringList& args) {
    // Tokyo is 13 or 14 hours ahead of New York, so clock times or the current day worked out in
    // the local zone would differ from the expected New York ones.
    QProcessEnvironment env;
    env.insert("TZ", "Asia/Tokyo");
    return test::runCli(QStringList{"market-hours"} + args, {}, env);
}

QJsonObject jsonOf(const test::CliResult& result) {
    // Output that is not a JSON object gives an empty QJsonObject, so a broken answer fails the
    // comparisons below rather than crashing the test.
    return QJsonDocument::fromJson(result.out).object();
}

// One case each for an early close (EST, 1:00 PM), a full summer day (EDT), a holiday with its
// name and a Saturday, each as one line that ends in a newline.
TEST(MarketHoursCommand, OneLinePerDay) {
    const struct {
        const char* date;
        const char* line;
    } cases[] = {
        {"2026-11-27", "2026-11-27 9:30 AM – 1:00 PM EST (early close)\n"},
        {"2026-07-06", "2026-07-06 9:30 AM – 4:00 PM EDT\n"},
        {"2026-12-25", "2026-12-25 closed (Christmas)\n"},
        {"2026-12-26", "2026-12-26 closed (weekend)\n"},
    };
    for (const auto& c : cases) {
        const auto result = runInTokyo({c.date});
        EXPECT_EQ(result.exitCode, 0) << c.date << result.err.constData();
        // The expected lines hold an en dash, so both sides are compared as decoded UTF-8 text
        // rather than as raw bytes.
        EXPECT_EQ(QString::fromUtf8(result.out), QString::fromUtf8(c.line));
    }
}

// The offset is the market's own for that day, -05:00 in late November, not Tokyo's +09:00. A
// closed day gives null open and close plus the holiday's name, and an early close gives a null
// holiday.
TEST(MarketHoursCommand, JsonGivesTimesWithTheMarketsOffset) {
    const auto early = runInTokyo({"2026-11-27", "--json"});
    EXPECT_EQ(early.exitCode, 0) << early.err.constData();
    EXPECT_EQ(jsonOf(early), (QJsonObject{{"date", "2026-11-27"},
                                          {"open", "2026-11-27T09:30:00-05:00"},
                                          {"close", "2026-11-27T13:00:00-05:00"},
                                          {"closed", false},
                                          {"holiday", QJsonValue()},
                                          {"earlyClose", true}}));

    // --json comes before the date here and after it above, so the option's position must not
    // matter.
    const auto closure = runInTokyo({"--json", "2025-01-09"});
    EXPECT_EQ(closure.exitCode, 0) << closure.err.constData();
    EXPECT_EQ(jsonOf(closure),
              (QJsonObject{{"date", "2025-01-09"},
                           {"open", QJsonValue()},
                           {"close", QJsonValue()},
                           {"closed", true},
                           {"holiday", "National Day of Mourning for President Jimmy Carter"},
                           {"earlyClose", false}}));
}

TEST(MarketHoursCommand, WithoutADateTodayInNewYork) {
    // Reading the market date before and after the run brackets the tool's own reading of the
    // current time.
    const QDate before = marketDate(QDateTime::currentDateTimeUtc());
    const auto result = runInTokyo({"--json"});
    const QDate after = marketDate(QDateTime::currentDateTimeUtc());
    EXPECT_EQ(result.exitCode, 0) << result.err.constData();
    const QDate shown = QDate::fromString(jsonOf(result).value("date").toString(), Qt::ISODate);
    // The day may turn while the tool runs.
    EXPECT_TRUE(shown == before || shown == after) << shown.toString().toStdString();
    // Whichever day was shown, its closed flag must agree with the calendar's session for that
    // day.
    EXPECT_EQ(jsonOf(result).value("closed").toBool(), marketSession(shown).closed);
}

// Each bad input must exit with 2 and print its own message and the usage text on standard error,
// with nothing on standard output. The cases are a word, month 13, unpadded month and day, a date
// with a time, a second date and an unknown option.
TEST(MarketHoursCommand, BadArgumentsSayWhatIsWrong) {
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"tomorrow"}, "tomorrow is not a valid date (YYYY-MM-DD)"},
        {{"2026-13-01"}, "2026-13-01 is not a valid date (YYYY-MM-DD)"},
        {{"2026-2-3"}, "2026-2-3 is not a valid date (YYYY-MM-DD)"},
        {{"2026-11-27T09:30"}, "2026-11-27T09:30 is not a valid date (YYYY-MM-DD)"},
        {{"2026-11-27", "2026-11-30"}, "one date only, not also 2026-11-30"},
        {{"--csv"}, "unknown option --csv"},
    };
    for (const auto& c : cases) {
        const auto result = runInTokyo(c.args);
        EXPECT_EQ(result.exitCode, 2) << c.message;
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.constData();
        EXPECT_TRUE(result.err.contains("usage:"));
        EXPECT_TRUE(result.out.isEmpty());
    }
}

}  // namespace
}  // namespace holdara
