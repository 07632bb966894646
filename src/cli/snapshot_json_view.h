#pragma once

#include <QJsonObject>

#include "format/figure_text.h"
#include "model/portfolio_snapshot.h"

namespace holdara::cli {

// A snapshot as `show --json` writes it: the stored form, with `null` for
// every figure that `figures` hides. Only for people and scripts that asked
// for privacy; stored files always keep their numbers.
QJsonObject snapshotJsonView(const PortfolioSnapshot& snapshot, const FigureText& figures);

}  // namespace holdara::cli
