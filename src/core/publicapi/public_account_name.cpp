/*
 * Turns a broker-reported account type into a translated display name. An absent or empty type
 * gives "Account", BROKERAGE takes a margin suffix when the brokerage type says MARGIN, known
 * types come from a fixed table, and any other type is title-cased word by word. Both types are
 * matched after toUpper, so "roth_ira" and "ROTH_IRA" give the same label.
 */
#include "publicapi/public_account_name.h"

#include <QCoreApplication>
#include <QStringList>

namespace holdara {

// Stored untranslated and marked with QT_TRANSLATE_NOOP so the translation tools collect them. The
// function-local static is built once, on first call.
const QMap<QString, const char*>& PublicAccountName::labels() {
    static const QMap<QString, const char*> map{
        {QStringLiteral("BOND_ACCOUNT"), QT_TRANSLATE_NOOP("PublicAccountName", "Bonds")},
        {QStringLiteral("HIGH_YIELD"), QT_TRANSLATE_NOOP("PublicAccountName", "High yield")},
        {QStringLiteral("TREASURY"), QT_TRANSLATE_NOOP("PublicAccountName", "Treasury")},
        {QStringLiteral("TRADITIONAL_IRA"),
         QT_TRANSLATE_NOOP("PublicAccountName", "Traditional IRA")},
        {QStringLiteral("ROTH_IRA"), QT_TRANSLATE_NOOP("PublicAccountName", "Roth IRA")},
        {QStringLiteral("ENTITY"), QT_TRANSLATE_NOOP("PublicAccountName", "Entity")},
        {QStringLiteral("RIA_ASSET"), QT_TRANSLATE_NOOP("PublicAccountName", "Managed")},
    };
    return map;
}

QString PublicAccountName::display(const std::optional<QString>& type,
                                   const std::optional<QString>& brokerageType) {
    if (!type || type->isEmpty()) {
        return QCoreApplication::translate("PublicAccountName", "Account");
    }
    const QString upper = type->toUpper();
    if (upper == QLatin1String("BROKERAGE")) {
        if (brokerageType && brokerageType->toUpper() == QLatin1String("MARGIN")) {
            return QCoreApplication::translate("PublicAccountName", "Brokerage \u00B7 Margin");
        }
        return QCoreApplication::translate("PublicAccountName", "Brokerage");
    }
    if (auto it = labels().constFind(upper); it != labels().constEnd()) {
        // The context must match the one given to QT_TRANSLATE_NOOP, or no translation is found
        // and the English text is returned.
        return QCoreApplication::translate("PublicAccountName", *it);
    }

    // IRA_ROLLOVER -> Ira Rollover: each blank-separated word capitalised.
    QString text = *type;
    text.replace(u'_', u' ');
    // Splitting on single blanks keeps empty words from doubled separators, and join puts them
    // back: "IRA__X" becomes "Ira  X".
    QStringList words = text.split(u' ');
    for (QString& word : words) {
        if (word.isEmpty()) continue;
        word = word.left(1).toUpper() + word.mid(1).toLower();
    }
    return words.join(u' ');
}

}  // namespace holdara
