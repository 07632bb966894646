#pragma once

#include <QTextStream>

#include "format/figure_text.h"
#include "model/portfolio_snapshot.h"

namespace holdara::cli {

// The readable form of one snapshot: a header line with broker, status or
// message, total and day change, then one line per position; `figures` masks
// what the privacy level hides.
void printSnapshotTable(QTextStream& out, const PortfolioSnapshot& snapshot,
                        const FigureText& figures);

// The brokers' sum (sumOfBrokers) as one line: "All brokers  Total $…  Day …".
void printBrokersSum(QTextStream& out, const PortfolioSnapshot& sum, const FigureText& figures);

}  // namespace holdara::cli
