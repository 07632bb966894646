#pragma once

#include <QVariantMap>

#include "model/portfolio_snapshot.h"
#include "update/app_update_status.h"

namespace holdara {

// A snapshot as QML reads it: every stored field plus the derived values of
// each position (effective value, labels, account name). Absent optionals
// are invalid variants.
QVariantMap snapshotToVariant(const PortfolioSnapshot& snapshot);
QVariantMap positionToVariant(const Position& position);

// The inverse, for views handed a snapshot map: the stored fields back, the
// derived ones ignored. Missing or mistyped members read as the defaults.
PortfolioSnapshot snapshotFromVariant(const QVariantMap& map);
Position positionFromVariant(const QVariantMap& map);

// The update status as QML reads it: "kind", "message" and, when available, "latest".
QVariantMap updateStatusToVariant(const AppUpdateStatus& status);

}  // namespace holdara
