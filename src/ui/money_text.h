#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include "format/money_format.h"

namespace holdara::ui {

// The money and percent texts for QML, in the user's locale.
class MoneyText : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Money)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString usd(double value) { return MoneyFormat::usd(value); }
    Q_INVOKABLE static QString signedUsd(double value) { return MoneyFormat::signedUsd(value); }
    Q_INVOKABLE static QString percent(double value) { return MoneyFormat::percent(value); }
    Q_INVOKABLE static QString shareCount(double value) { return MoneyFormat::shareCount(value); }
};

}  // namespace holdara::ui
