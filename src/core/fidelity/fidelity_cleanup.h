#pragma once

#include "model/portfolio_snapshot.h"

namespace holdara {

// A fetched or loaded Fidelity snapshot as it is shown and stored: duplicate
// rows merged, account numbers taken for holdings dropped, rows by value, and
// the totals and day change following the rows kept.
PortfolioSnapshot cleanedFidelitySnapshot(const PortfolioSnapshot& snapshot);

}  // namespace holdara
