#pragma once

#include <QTextStream>

#include "model/portfolio_snapshot.h"

namespace holdara::cli {

// The readable form of one snapshot: a header line with broker, status or
// message, total and day change, then one line per position.
void printSnapshotTable(QTextStream& out, const PortfolioSnapshot& snapshot);

}  // namespace holdara::cli
