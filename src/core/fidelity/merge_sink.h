#pragma once

#include "fidelity/fidelity_holding_rules.h"
#include "fidelity/fidelity_position_walk.h"
#include "fidelity/text_cache.h"

namespace holdara {

// Hands rows straight to the duplicate merge. Most rows repeat a holding
// already kept and lose to it, so a row becomes a Position only when the
// merge keeps it. The merge ends as if every plausible row's position had
// been added in turn.
class MergeSink final : public RowSink {
public:
    MergeSink(FidelityHoldingMerge& merge, TextCache& texts) : merge_(merge), texts_(texts) {}
    void take(const FidelityRow& row) override;

private:
    FidelityHoldingMerge& merge_;
    TextCache& texts_;
};

}  // namespace holdara
