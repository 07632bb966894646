/*
 * Formats dates and times with ICU for a given locale and an optional time-zone name. Each of four
 * formatters is opened at most once, through std::call_once, on its first use. relativeTime picks
 * among them by how many calendar days lie between a time and now in the formatter's zone. Any ICU
 * failure, or an invalid time, gives an empty string instead of an error.
 */
#include "views/date_text.h"

#include <unicode/udat.h>
#include <unicode/udatpg.h>

#include <QTimeZone>
#include <array>
#include <mutex>

#include "format/money_format.h"

namespace holdara::views {

namespace {

struct DateFormatCloser {
    void operator()(UDateFormat* f) const { udat_close(f); }
};
using Formatter = std::unique_ptr<UDateFormat, DateFormatCloser>;

Formatter open(UDateFormatStyle timeStyle, UDateFormatStyle dateStyle, const std::string& locale,
               const QString& timeZone) {
    UErrorCode status = U_ZERO_ERROR;
    // An empty zone passes a null pointer and length 0, so ICU uses its default zone.
    const auto* zone =
        timeZone.isEmpty() ? nullptr : reinterpret_cast<const UChar*>(timeZone.utf16());
    Formatter f(udat_open(timeStyle, dateStyle, locale.c_str(), zone, zone ? timeZone.size() : 0,
                          nullptr, 0, &status));
    // Returning nullptr gives an empty Formatter, which format() turns into empty text.
    if (U_FAILURE(status)) return nullptr;
    return f;
}

// The locale's own pattern for a skeleton ("EEEjmm": weekday, hour, minute).
Formatter openSkeleton(const char16_t* skeleton, const std::string& locale,
                       const QString& timeZone) {
    UErrorCode status = U_ZERO_ERROR;
    UDateTimePatternGenerator* generator = udatpg_open(locale.c_str(), &status);
    if (U_FAILURE(status)) return nullptr;
    // A best pattern longer than 64 units sets a failure status, and no formatter is made.
    std::array<UChar, 64> pattern{};
    const int32_t length = udatpg_getBestPattern(generator, skeleton, -1, pattern.data(),
                                                 int32_t(pattern.size()), &status);
    udatpg_close(generator);
    if (U_FAILURE(status) || length <= 0) return nullptr;
    const auto* zone =
        timeZone.isEmpty() ? nullptr : reinterpret_cast<const UChar*>(timeZone.utf16());
    // UDAT_PATTERN for both styles makes ICU use the given pattern.
    Formatter f(udat_open(UDAT_PATTERN, UDAT_PATTERN, locale.c_str(), zone,
                          zone ? timeZone.size() : 0, pattern.data(), length, &status));
    if (U_FAILURE(status)) return nullptr;
    return f;
}

// An empty result means the formatter could not give a text.
QString format(const Formatter& f, const QDateTime& when) {
    if (!f || !when.isValid()) return {};
    // A result longer than 128 units fails and gives empty text.
    std::array<UChar, 128> buffer{};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = udat_format(f.get(), UDate(when.toMSecsSinceEpoch()), buffer.data(),
                                       int32_t(buffer.size()), nullptr, &status);
    if (U_FAILURE(status) || length <= 0) return {};
    return QString(reinterpret_cast<const QChar*>(buffer.data()), length);
}

}  // namespace

struct DateText::Formatters {
    // One style, opened on its first use.
    struct Lazy {
        UDateFormatStyle dateStyle;
        UDateFormatStyle timeStyle = UDAT_SHORT;
        std::once_flag opened{};
        Formatter formatter{};
    };

    std::string locale;
    QString timeZone;
    // dateStyle is the first member, so {UDAT_MEDIUM} sets the date style and leaves the time
    // style UDAT_SHORT.
    Lazy dateAndTime{UDAT_MEDIUM};
    Lazy time{UDAT_NONE};
    // UDAT_PATTERN as the date style marks this formatter for the skeleton path in get().
    Lazy weekdayAndTime{UDAT_PATTERN};
    Lazy day{UDAT_MEDIUM, UDAT_NONE};

    const Formatter& get(Lazy& lazy) {
        std::call_once(lazy.opened, [&] {
            lazy.formatter = lazy.dateStyle == UDAT_PATTERN
                                 ? openSkeleton(u"EEEjmm", locale, timeZone)
                                 : open(lazy.timeStyle, lazy.dateStyle, locale, timeZone);
        });
        return lazy.formatter;
    }
};

DateText::DateText(const std::string& icuLocale, const QString& timeZone)
    : f_(std::make_unique<Formatters>()) {
    f_->locale = icuLocale;
    f_->timeZone = timeZone;
}

DateText::~DateText() = default;

QString DateText::dateAndTime(const QDateTime& when) const {
    return format(f_->get(f_->dateAndTime), when);
}

QString DateText::time(const QDateTime& when) const {
    return format(f_->get(f_->time), when);
}

QString DateText::weekdayAndTime(const QDateTime& when) const {
    return format(f_->get(f_->weekdayAndTime), when);
}

QString DateText::day(QDate day) const {
    // Noon of that day in the formatter's zone names the same day there.
    const QTime noon(12, 0);
    return format(f_->get(f_->day), f_->timeZone.isEmpty()
                                        ? QDateTime(day, noon)
                                        : QDateTime(day, noon, QTimeZone(f_->timeZone.toUtf8())));
}

QString DateText::relativeTime(const QDateTime& when, const QDateTime& now) const {
    // Days as the formatter's zone counts them: the process's own unless given.
    const QDateTime whenHere = f_->timeZone.isEmpty()
                                   ? when.toLocalTime()
                                   : when.toTimeZone(QTimeZone(f_->timeZone.toUtf8()));
    const QDateTime nowHere = f_->timeZone.isEmpty()
                                  ? now.toLocalTime()
                                  : now.toTimeZone(QTimeZone(f_->timeZone.toUtf8()));
    // Example: when on Monday and now on Wednesday gives 2, so weekday and time; future times
    // (negative) and 7 or more days give the full date and time.
    const qint64 days = whenHere.date().daysTo(nowHere.date());
    if (days == 0) return time(when);
    if (days > 0 && days < 7) return weekdayAndTime(when);
    return dateAndTime(when);
}

const DateText& DateText::shared() {
    // Built on the first call from the environment's locale, then reused for the life of the
    // process.
    static const DateText shared(MoneyFormat::localeFromEnvironment());
    return shared;
}

}  // namespace holdara::views
