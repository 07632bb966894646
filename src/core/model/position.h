#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace holdara {

// One holding in one account.
struct Position {
    QString symbol;
    QString name;
    double quantity = 0;
    double lastPrice = 0;
    double marketValue = 0;
    double dayChangeValue = 0;
    double dayChangePercent = 0;
    std::optional<QString> accountId;
    std::optional<QString> accountName;

    // Account identifier (empty when absent), "|", symbol.
    QString id() const;
    // The account's name, else its identifier, as displayName shows it.
    QString displayAccountName() const;
    // Market value, or quantity x last price when the market value is exactly 0.
    double effectiveValue() const { return effectiveValue(marketValue, quantity, lastPrice); }
    static double effectiveValue(double marketValue, double quantity, double lastPrice) {
        return marketValue == 0 ? quantity * lastPrice : marketValue;
    }
    // The day's percent a row shows: the stored percent when it is not zero
    // (NaN counts as not zero), else dayPercent of the change and the value.
    double rowDayPercent() const;
    // A day's change as a percent of the value before it (`value` - `change`);
    // 0 when the change or that earlier value is 0.
    static double dayPercent(double change, double value);
    // Largest effective value first; equal values keep their order.
    static void sortByValue(QList<Position>& positions);

    // The short bond label for CUSIP symbols, the symbol otherwise; as
    // displaySymbol shows it.
    QString displayLabel() const;

    static bool isCusip(const QString& symbol);
    static QString shortBondLabel(const QString& name, const QString& fallback);

    bool operator==(const Position&) const = default;
};

}  // namespace holdara
