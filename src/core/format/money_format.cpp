/*
 * Builds ICU formatters for one locale once and turns doubles into display text through them, with
 * plain printf-style text as the fallback whenever a formatter failed to open or to format. Two
 * ICU interfaces are used: the older unum formatters for plain currency, move percents and share
 * counts, and skeleton formatters where a sign must go where the locale puts its minus.
 * MoneyFormat's static functions all go through one MoneyFormatter built on first use from the
 * environment's locale.
 */
#include "format/money_format.h"

#include <unicode/unum.h>
#include <unicode/unumberformatter.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace holdara {

namespace {

constexpr UChar kUsd[] = u"USD";

struct NumberFormatCloser {
    void operator()(UNumberFormat* f) const { unum_close(f); }
};
using Formatter = std::unique_ptr<UNumberFormat, NumberFormatCloser>;

// A failed open gives a null formatter; every format call checks for null and falls back, so a bad
// locale still yields text.
Formatter open(UNumberFormatStyle style, const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    Formatter f(unum_open(style, nullptr, 0, locale.c_str(), nullptr, &status));
    if (U_FAILURE(status)) return nullptr;
    return f;
}

void setText(UNumberFormat* f, UNumberFormatTextAttribute attribute, const std::u16string& text) {
    UErrorCode status = U_ZERO_ERROR;
    unum_setTextAttribute(f, attribute, text.data(), int32_t(text.size()), &status);
}

// Setting min equal to max fixes the number of decimals, as the constructor does with two for
// plain currency and one for move percents.
void setFractionDigits(UNumberFormat* f, int min, int max) {
    unum_setAttribute(f, UNUM_MIN_FRACTION_DIGITS, min);
    unum_setAttribute(f, UNUM_MAX_FRACTION_DIGITS, max);
}

struct NumberFormatterCloser {
    void operator()(UNumberFormatter* f) const { unumf_close(f); }
};
using SkeletonFormatter = std::unique_ptr<UNumberFormatter, NumberFormatterCloser>;

struct FormattedNumberCloser {
    void operator()(UFormattedNumber* r) const { unumf_closeResult(r); }
};

// A fixed positive prefix replaces the locale's own ("+$30,85 $" with the
// symbol twice, "+0,68" without its percent sign in Turkish, a plus without
// the Arabic letter mark its minus has); a skeleton with "sign-always" puts
// the plus where the locale's own pattern puts its minus.
SkeletonFormatter openSkeleton(const char16_t* skeleton, const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    SkeletonFormatter f(unumf_openForSkeletonAndLocale(skeleton, -1, locale.c_str(), &status));
    if (U_FAILURE(status)) return nullptr;
    return f;
}

// An empty result means the formatter could not give a text.
QString format(const Formatter& f, double value) {
    if (!f) return {};
    // Text longer than the 128 units fails the call, which the callers treat like any other
    // failure.
    std::array<UChar, 128> buffer{};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        unum_formatDouble(f.get(), value, buffer.data(), int32_t(buffer.size()), nullptr, &status);
    if (U_FAILURE(status) || length <= 0) return {};
    return QString(reinterpret_cast<const QChar*>(buffer.data()), length);
}

// Each call has its own result, so the shared formatter is only ever read.
QString format(const SkeletonFormatter& f, double value) {
    if (!f) return {};
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UFormattedNumber, FormattedNumberCloser> result(
        unumf_openResult(&status));
    if (U_FAILURE(status)) return {};
    unumf_formatDouble(f.get(), value, result.get(), &status);
    std::array<UChar, 128> buffer{};
    const int32_t length =
        unumf_resultToString(result.get(), buffer.data(), int32_t(buffer.size()), &status);
    if (U_FAILURE(status) || length <= 0) return {};
    return QString(reinterpret_cast<const QChar*>(buffer.data()), length);
}

QString printf(const char* pattern, double value) {
    std::array<char, 64> buffer{};
    // snprintf returns the length it would have written, so it is clamped to what fits before the
    // terminator; an error gives an empty text.
    const int n = std::snprintf(buffer.data(), buffer.size(), pattern, value);
    return QString::fromLatin1(buffer.data(), n < 0 ? 0 : std::min<int>(n, buffer.size() - 1));
}

std::string stripLocaleSuffix(std::string name) {
    // Everything from the first "." or "@" goes, so "fr_FR@euro" gives "fr_FR" and ".UTF-8" leaves
    // nothing, which falls back to en_US.
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return "en_US";
    return name;
}

}  // namespace

// One formatter for each output style, any of them null when ICU could not open it.
struct MoneyFormatter::Formatters {
    Formatter currency;
    SkeletonFormatter signedCurrency;
    SkeletonFormatter percent;
    SkeletonFormatter unsignedPercent;
    Formatter movePercent;
    Formatter shares;
};

MoneyFormatter::MoneyFormatter(const std::string& locale) : f_(std::make_unique<Formatters>()) {
    f_->currency = open(UNUM_CURRENCY, locale);
    if (f_->currency) {
        // Currency style alone would use the locale's currency; the code forces dollars with
        // exactly two decimals.
        setText(f_->currency.get(), UNUM_CURRENCY_CODE, kUsd);
        setFractionDigits(f_->currency.get(), 2, 2);
    }

    // Percents are handed over as fractions (0.0068 for 0.68 %) and scaled
    // back, as the percent style did, so they round as they always have.
    f_->signedCurrency = openSkeleton(u"currency/USD .00 sign-always", locale);
    f_->percent = openSkeleton(u"percent scale/100 .00 sign-always", locale);
    f_->unsignedPercent = openSkeleton(u"percent scale/100 .00 sign-never", locale);

    f_->movePercent = open(UNUM_PERCENT, locale);
    // The percent style multiplies by 100 itself, which is why movePercent passes a fraction.
    if (f_->movePercent) setFractionDigits(f_->movePercent.get(), 1, 1);

    f_->shares = open(UNUM_DECIMAL, locale);
    // Share counts drop trailing zeros and keep at most four decimals: 12.5 stays 12.5, 3.123456
    // rounds to four places.
    if (f_->shares) setFractionDigits(f_->shares.get(), 0, 4);
}

MoneyFormatter::~MoneyFormatter() = default;

QString MoneyFormatter::usd(double value) const {
    const QString text = format(f_->currency, value);
    // The fallback puts the sign after the dollar sign: -3.5 gives "$-3.50".
    return text.isEmpty() ? printf("$%.2f", value) : text;
}

QString MoneyFormatter::signedUsd(double value) const {
    // Zero goes through the plain currency formatter so it has no sign, where sign-always would
    // write a plus.
    if (value == 0) {
        const QString zero = format(f_->currency, 0);
        return zero.isEmpty() ? QStringLiteral("$0.00") : zero;
    }
    const QString text = format(f_->signedCurrency, value);
    if (!text.isEmpty()) return text;
    // With no skeleton text, -30.85 gives "-$30.85" and 30.85 gives "+$30.85".
    return (value > 0 ? QStringLiteral("+$") : QStringLiteral("-$")) +
           printf("%.2f", std::fabs(value));
}

QString MoneyFormatter::percent(double value) const {
    // 0.68 is passed as 0.0068; the skeleton's scale/100 brings it back to 0.68 before the percent
    // sign is added.
    const QString text = format(f_->percent, value / 100);
    return text.isEmpty() ? printf("%+.2f%%", value) : text;
}

QString MoneyFormatter::unsignedPercent(double value) const {
    const QString text = format(f_->unsignedPercent, value / 100);
    // sign-never and the fabs in the fallback both drop the sign, so -0.66 gives "0.66%" either
    // way.
    return text.isEmpty() ? printf("%.2f%%", std::fabs(value)) : text;
}

QString MoneyFormatter::movePercent(double value) const {
    // The sign is dropped before formatting: -3.14 becomes 0.0314, which the percent style writes
    // as "3.1%".
    const QString text = format(f_->movePercent, std::fabs(value) / 100);
    return text.isEmpty() ? printf("%.1f%%", std::fabs(value)) : text;
}

QString MoneyFormatter::shareCount(double value) const {
    const QString text = format(f_->shares, value);
    if (!text.isEmpty()) return text;
    std::array<char, 64> buffer{};
    // The fallback is the shortest round-trip text, with ".0" added to whole numbers: 12 gives
    // "12.0", 0.5 stays "0.5"; infinities and NaN get nothing added.
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    QString shortest =
        QString::fromLatin1(buffer.data(), ec == std::errc() ? end - buffer.data() : 0);
    if (std::isfinite(value) && !shortest.contains(u'.') && !shortest.contains(u'e')) {
        shortest += QStringLiteral(".0");
    }
    return shortest;
}

std::string MoneyFormat::localeFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is set and not empty decides, even when it is "C": LC_ALL=C with
        // LANG=de_DE gives en_US.
        if (value != nullptr && *value != '\0') return stripLocaleSuffix(value);
    }
    return "en_US";
}

const MoneyFormatter& MoneyFormat::shared() {
    // Built on the first call from the environment at that moment; later changes to the variables
    // are not seen.
    static const MoneyFormatter formatter(localeFromEnvironment());
    return formatter;
}

QString MoneyFormat::usd(double value) {
    return shared().usd(value);
}
QString MoneyFormat::signedUsd(double value) {
    return shared().signedUsd(value);
}
QString MoneyFormat::percent(double value) {
    return shared().percent(value);
}
QString MoneyFormat::movePercent(double value) {
    return shared().movePercent(value);
}
QString MoneyFormat::unsignedPercent(double value) {
    return shared().unsignedPercent(value);
}
QString MoneyFormat::shareCount(double value) {
    return shared().shareCount(value);
}

}  // namespace holdara
