#include "views/date_text.h"

#include <unicode/udat.h>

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
    const auto* zone =
        timeZone.isEmpty() ? nullptr : reinterpret_cast<const UChar*>(timeZone.utf16());
    Formatter f(udat_open(timeStyle, dateStyle, locale.c_str(), zone, zone ? timeZone.size() : 0,
                          nullptr, 0, &status));
    if (U_FAILURE(status)) return nullptr;
    return f;
}

// An empty result means the formatter could not give a text.
QString format(const Formatter& f, const QDateTime& when) {
    if (!f || !when.isValid()) return {};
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
        std::once_flag opened;
        Formatter formatter;
    };

    std::string locale;
    QString timeZone;
    Lazy dateAndTime{UDAT_MEDIUM, {}, {}};
    Lazy time{UDAT_NONE, {}, {}};

    const Formatter& get(Lazy& lazy) {
        std::call_once(lazy.opened, [&] {
            lazy.formatter = open(UDAT_SHORT, lazy.dateStyle, locale, timeZone);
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

const DateText& DateText::shared() {
    static const DateText shared(MoneyFormat::localeFromEnvironment());
    return shared;
}

}  // namespace holdara::views
