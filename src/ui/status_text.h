#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantMap>

namespace holdara::ui {

// The texts of the drop-down and its broker cards, from a snapshot as QML
// reads it (see app/snapshot_variant.h).
class StatusText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // "Public" for the Public broker, else "Fidelity".
    Q_INVOKABLE static QString brokerTitle(const QVariantMap& snapshot);
    Q_INVOKABLE static bool isOk(const QVariantMap& snapshot);
    // The snapshot's message, or its status's raw value when it has none.
    Q_INVOKABLE static QString statusLine(const QVariantMap& snapshot);
    // "N positions", N without grouping.
    Q_INVOKABLE static QString countLine(const QVariantMap& snapshot);
    // The signed day change, two blanks, the day's percent.
    Q_INVOKABLE static QString changeLine(const QVariantMap& snapshot);
    // The time of day of `updatedAt` in the user's short time format.
    Q_INVOKABLE static QString updatedTime(const QVariantMap& snapshot);
    // The refresh interval in words.
    Q_INVOKABLE static QString refreshLabel(double seconds);
};

}  // namespace holdara::ui
