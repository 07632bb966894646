#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <string>

namespace holdara::views {

// Dates and times in a locale's own styles (ICU), the same engine as the money
// texts: "Dec 16, 2026, 5:55 PM" and "5:55 PM" in English. Each formatter is
// opened on its first use, on the thread that uses it.
class DateText {
public:
    // An empty time zone means the process's own.
    explicit DateText(const std::string& icuLocale, const QString& timeZone = {});
    ~DateText();
    DateText(const DateText&) = delete;
    DateText& operator=(const DateText&) = delete;

    // The abbreviated date and the short time.
    QString dateAndTime(const QDateTime& when) const;
    // The short time alone.
    QString time(const QDateTime& when) const;
    // The abbreviated day's name and the short time: "Mon 3:58 PM".
    QString weekdayAndTime(const QDateTime& when) const;
    // The abbreviated date alone: "Dec 16, 2026".
    QString day(QDate day) const;
    // When figures were read, as near as it needs saying at `now`: the time
    // today, the day's name and the time within the week, else the date too.
    QString relativeTime(const QDateTime& when, const QDateTime& now) const;

    // The process's formatter, in the locale of the money texts.
    static const DateText& shared();

private:
    struct Formatters;
    std::unique_ptr<Formatters> f_;
};

}  // namespace holdara::views
