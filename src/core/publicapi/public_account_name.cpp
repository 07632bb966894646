#include "publicapi/public_account_name.h"

#include <QStringList>

namespace holdara {

const QMap<QString, QString>& PublicAccountName::labels() {
    static const QMap<QString, QString> map{
        {QStringLiteral("BOND_ACCOUNT"), QStringLiteral("Bonds")},
        {QStringLiteral("HIGH_YIELD"), QStringLiteral("High yield")},
        {QStringLiteral("TREASURY"), QStringLiteral("Treasury")},
        {QStringLiteral("TRADITIONAL_IRA"), QStringLiteral("Traditional IRA")},
        {QStringLiteral("ROTH_IRA"), QStringLiteral("Roth IRA")},
        {QStringLiteral("ENTITY"), QStringLiteral("Entity")},
        {QStringLiteral("RIA_ASSET"), QStringLiteral("Managed")},
    };
    return map;
}

QString PublicAccountName::display(const std::optional<QString>& type,
                                   const std::optional<QString>& brokerageType) {
    if (!type) return QStringLiteral("Account");
    const QString upper = type->toUpper();
    if (upper == QLatin1String("BROKERAGE")) {
        if (brokerageType && brokerageType->toUpper() == QLatin1String("MARGIN")) {
            return QStringLiteral("Brokerage \u00B7 Margin");
        }
        return QStringLiteral("Brokerage");
    }
    if (auto it = labels().constFind(upper); it != labels().constEnd()) return *it;
    if (type->isEmpty()) return QStringLiteral("Account");

    // IRA_ROLLOVER -> Ira Rollover: each blank-separated word capitalised.
    QString text = *type;
    text.replace(u'_', u' ');
    QStringList words = text.split(u' ');
    for (QString& word : words) {
        if (word.isEmpty()) continue;
        word = word.left(1).toUpper() + word.mid(1).toLower();
    }
    return words.join(u' ');
}

}  // namespace holdara
