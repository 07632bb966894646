#pragma once

#include <QString>
#include <memory>
#include <string>

namespace holdara {

class MoneyFormatter;

// Display text for amounts, day changes, percentages and share counts in the
// user's locale; the currency is always US dollars.
struct MoneyFormat {
    static QString usd(double value);
    // A day change: zero without a sign, any other amount with its sign where
    // the locale writes a minus ("+$30.85", "+30,85 $").
    static QString signedUsd(double value);
    // `value` is in percent points: 1.5 means 1.5 %. Always signed, zero with a
    // plus, the sign where the locale writes a minus ("+0.68%", "+%0,68").
    static QString percent(double value);
    // How far a figure moved, without its sign and to a tenth: -3.14 gives "3.1%".
    static QString movePercent(double value);
    // The size of a percentage as percent() writes it, without its sign: -0.66 gives "0.66%".
    static QString unsignedPercent(double value);
    static QString shareCount(double value);

    // The ICU locale of the process: LC_ALL, then LC_NUMERIC, then LANG
    // ("de_DE.UTF-8@euro" gives "de_DE"); "C", "POSIX" or nothing give "en_US".
    static std::string localeFromEnvironment();

private:
    static const MoneyFormatter& shared();
};

// The formatters for one locale. Building them is costly, so the process
// keeps one (MoneyFormat); tests build their own for other locales.
class MoneyFormatter {
public:
    explicit MoneyFormatter(const std::string& icuLocale);
    ~MoneyFormatter();
    MoneyFormatter(const MoneyFormatter&) = delete;
    MoneyFormatter& operator=(const MoneyFormatter&) = delete;

    QString usd(double value) const;
    QString signedUsd(double value) const;
    QString percent(double value) const;
    QString unsignedPercent(double value) const;
    QString movePercent(double value) const;
    QString shareCount(double value) const;

private:
    struct Formatters;
    std::unique_ptr<Formatters> f_;
};

}  // namespace holdara
