#include "model/position.h"

#include <QStringList>

namespace holdara {

QString Position::id() const {
    return accountId.value_or(QString()) + u'|' + symbol;
}

QString Position::displayAccountName() const {
    if (accountName && !accountName->trimmed().isEmpty()) return *accountName;
    if (accountId && !accountId->isEmpty()) return *accountId;
    return QStringLiteral("Account");
}

QString Position::displayLabel() const {
    return isCusip(symbol) ? shortBondLabel(name, symbol) : symbol;
}

bool Position::isCusip(const QString& symbol) {
    if (symbol.size() != 9) return false;
    bool hasDigit = false;
    for (QChar c : symbol) {
        const char16_t u = c.unicode();
        const bool digit = u >= u'0' && u <= u'9';
        if (!digit && !(u >= u'A' && u <= u'Z')) return false;
        hasDigit = hasDigit || digit;
    }
    return hasDigit;
}

QString Position::shortBondLabel(const QString& name, const QString& fallback) {
    const QStringList pieces = name.split(u' ', Qt::SkipEmptyParts);
    if (pieces.size() >= 2 && pieces[1].contains(u'%')) return pieces[0] + u' ' + pieces[1];
    if (!pieces.isEmpty() && pieces[0].size() <= 6) return pieces[0];
    if (!name.isEmpty()) return name.left(18);
    return fallback;
}

}  // namespace holdara
