/*
 * Implements a position's identity, display labels and value and day-percent helpers. Labels pass
 * through the display_text cleaners. Bond rows, recognised by a nine-character CUSIP shape, are
 * first shortened from their name.
 */
#include "model/position.h"

#include <QStringList>
#include <algorithm>

#include "model/display_text.h"

namespace holdara {

QString Position::id() const {
    // A missing and an empty account identifier give the same id.
    return accountId.value_or(QString()) + u'|' + symbol;
}

QString Position::displayAccountName() const {
    // Whitespace-only names fall through to the identifier.
    if (accountName && !accountName->trimmed().isEmpty()) return displayName(*accountName);
    if (accountId && !accountId->isEmpty()) return displayName(*accountId);
    return QStringLiteral("Account");
}

double Position::rowDayPercent() const {
    return dayChangePercent != 0 ? dayChangePercent : dayPercent(dayChangeValue, effectiveValue());
}

double Position::dayPercent(double change, double value) {
    const double before = value - change;
    // A value of 110 with a change of 10 has 100 before it, giving 10%.
    return change != 0 && before != 0 ? change / before * 100 : 0;
}

void Position::sortByValue(QList<Position>& positions) {
    std::stable_sort(positions.begin(), positions.end(), [](const Position& a, const Position& b) {
        return a.effectiveValue() > b.effectiveValue();
    });
}

QString Position::displayLabel() const {
    return displaySymbol(isCusip(symbol) ? shortBondLabel(name, symbol) : symbol);
}

bool Position::isCusip(const QString& symbol) {
    if (symbol.size() != 9) return false;
    bool hasDigit = false;
    for (QChar c : symbol) {
        const char16_t u = c.unicode();
        const bool digit = u >= u'0' && u <= u'9';
        // Only ASCII digits and capitals are allowed, and a nine-letter word without a digit is
        // not taken for a CUSIP.
        if (!digit && !(u >= u'A' && u <= u'Z')) return false;
        hasDigit = hasDigit || digit;
    }
    return hasDigit;
}

QString Position::shortBondLabel(const QString& name, const QString& fallback) {
    const QStringList pieces = name.split(u' ', Qt::SkipEmptyParts);
    // "UST 4.25% BOND" gives "UST 4.25%"; otherwise the label is a first word of up to six
    // characters, then the name's first 18 characters.
    if (pieces.size() >= 2 && pieces[1].contains(u'%')) return pieces[0] + u' ' + pieces[1];
    if (!pieces.isEmpty() && pieces[0].size() <= 6) return pieces[0];
    if (!name.isEmpty()) return name.left(18);
    return fallback;
}

}  // namespace holdara
