/*
 * Implements the market-hours command. It takes at most one exact YYYY-MM-DD date plus --json and
 * defaults to the current market date. The command looks up that day's session and prints it
 * either as one compact JSON object or as a readable line that names the closing reason or notes
 * an early close.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

#include "base/clock.h"
#include "cli/arguments.h"
#include "cli/command.h"
#include "market/market_calendar.h"

namespace holdara::cli {

namespace {

// Closed days carry invalid open and close times, which come out as JSON null rather than an empty
// string.
QJsonValue timeOrNull(const QDateTime& time) {
    return time.isValid() ? QJsonValue(time.toString(Qt::ISODate)) : QJsonValue();
}

QJsonObject sessionJson(const MarketSession& s) {
    return {
        {QStringLiteral("date"), s.date.toString(Qt::ISODate)},
        {QStringLiteral("open"), timeOrNull(s.open)},
        {QStringLiteral("close"), timeOrNull(s.close)},
        {QStringLiteral("closed"), s.closed},
        {QStringLiteral("holiday"), s.holiday.isEmpty() ? QJsonValue() : QJsonValue(s.holiday)},
        {QStringLiteral("earlyClose"), s.earlyClose},
    };
}

// "2026-11-27 9:30 AM – 1:00 PM EST (early close)", "2026-12-25 closed (Christmas)".
QString sessionLine(const MarketSession& s) {
    const QString day = s.date.toString(Qt::ISODate);
    if (s.closed) {
        // A closed day without a holiday name is reported as a weekend.
        const QString reason = s.holiday.isEmpty() ? Cli::tr("weekend") : s.holiday;
        return Cli::tr("%1 closed (%2)").arg(day, reason);
    }
    const QString timeForm = QStringLiteral("h:mm AP");
    const QString hours = Cli::tr("%1 %2 – %3 %4")
                              .arg(day, s.open.toString(timeForm), s.close.toString(timeForm),
                                   s.close.timeZoneAbbreviation());
    return s.earlyClose ? Cli::tr("%1 (early close)").arg(hours) : hours;
}

int marketHours(const QStringList& args) {
    bool json = false;
    std::optional<QDate> day;
    // Any argument starting with "-" other than --json is rejected. The first other argument must
    // be a valid date, and a second date is an error.
    for (const QString& arg : args) {
        if (arg == QLatin1String("--json")) {
            json = true;
        } else if (arg.startsWith(QLatin1Char('-'))) {
            err() << Cli::tr("market-hours: unknown option %1").arg(arg) << '\n';
            return usageError();
        } else if (day) {
            err() << Cli::tr("market-hours: one date only, not also %1").arg(arg) << '\n';
            return usageError();
        } else if (day = parseDay(arg); !day) {
            err() << Cli::tr("market-hours: %1 is not a valid date (YYYY-MM-DD)").arg(arg) << '\n';
            return usageError();
        }
    }

    // With no date given, the market date of the current clock time is used, which need not be the
    // local calendar day.
    const MarketSession session = marketSession(day.value_or(marketDate(Clock::now())));
    if (json) {
        out() << QJsonDocument(sessionJson(session)).toJson(QJsonDocument::Compact) << '\n';
    } else {
        out() << sessionLine(session) << '\n';
    }
    return 0;
}

const CommandRegistrar registrar({"market-hours", "[YYYY-MM-DD] [--json]", marketHours});

}  // namespace

}  // namespace holdara::cli
