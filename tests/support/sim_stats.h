#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>

namespace holdara::test {

// The counters a simulated service keeps, read from "/sim/<service>/stats".
QJsonObject simStats(const QUrl& simBase, const QString& service);

}  // namespace holdara::test
