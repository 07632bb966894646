#pragma once

#include "model/position.h"

namespace holdara {

// The day move in percent that a holding's row shows: the stated percent when
// it is not 0 (NaN counts as not 0), else the day change over the value before
// it, else 0.
double rowDayPercent(const Position& position);

}  // namespace holdara
