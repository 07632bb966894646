/*
 * Static text helpers for QML that read a snapshot map by string keys. A missing key reads as an
 * empty string, zero, an empty list or an invalid time, so each helper still returns text for a
 * partial map.
 */
#include "ui/status_text.h"

#include <QDateTime>
#include <QLocale>

#include "format/money_format.h"
#include "store/refresh_settings.h"

namespace holdara::ui {

namespace {
QString text(const QVariantMap& snapshot, const char* key) {
    return snapshot.value(QLatin1String(key)).toString();
}
}  // namespace

QString StatusText::brokerTitle(const QVariantMap& snapshot) {
    // Any value but "public", including a missing broker key, is titled Fidelity.
    return text(snapshot, "broker") == QLatin1String("public") ? tr("Public") : tr("Fidelity");
}

bool StatusText::isOk(const QVariantMap& snapshot) {
    return text(snapshot, "status") == QLatin1String("ok");
}

QString StatusText::statusLine(const QVariantMap& snapshot) {
    const QString message = text(snapshot, "message");
    return message.isEmpty() ? text(snapshot, "status") : message;
}

QString StatusText::countLine(const QVariantMap& snapshot) {
    // A missing or non-list positions value counts as 0, giving "0 positions".
    const auto count = snapshot.value(QStringLiteral("positions")).toList().size();
    return tr("%1 positions").arg(count);
}

QString StatusText::changeLine(const QVariantMap& snapshot) {
    // A missing figure reads as 0 and is formatted like any other value.
    return MoneyFormat::signedUsd(snapshot.value(QStringLiteral("dayChangeValue")).toDouble()) +
           QStringLiteral("  ") +
           MoneyFormat::percent(snapshot.value(QStringLiteral("dayChangePercent")).toDouble());
}

QString StatusText::updatedTime(const QVariantMap& snapshot) {
    const QDateTime at = snapshot.value(QStringLiteral("updatedAt")).toDateTime();
    return QLocale().toString(at.toLocalTime().time(), QLocale::ShortFormat);
}

QString StatusText::refreshLabel(double seconds) {
    // The settings label is translated at run time under this class's context, looked up by its
    // exact source text.
    return tr(qPrintable(RefreshSettings::label(seconds)));
}

}  // namespace holdara::ui
