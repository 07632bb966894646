#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>

namespace holdara::test {

// The counters a simulated service keeps, read from "/sim/<service>/stats".
QJsonObject simStats(const QUrl& simBase, const QString& service);

// Posts to one of the simulator's control paths, e.g.
// "/sim/fidelity/lapse-sessions" or "/sim/fidelity/price?symbol=AAPL&last=191";
// throws unless it answers 204.
void simControl(const QUrl& simBase, const QString& pathAndQuery);

}  // namespace holdara::test
