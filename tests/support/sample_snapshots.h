#pragma once

#include "model/portfolio_snapshot.h"

namespace holdara::test {

// A small snapshot with every optional field present and whole-second time.
PortfolioSnapshot fullSnapshot(BrokerKind broker = BrokerKind::fidelity);

}  // namespace holdara::test
