#pragma once

#include "model/position.h"

namespace holdara {

// The day's percent a position's row shows: the stored percent when it is not
// zero (NaN counts as not zero); else the dollar change over the value before
// it, when both are not zero; else 0.
double rowDayPercent(const Position& position);

}  // namespace holdara
