/*
 * Computes the same figure as Position::rowDayPercent, with Position::dayPercent's arithmetic
 * written out in place.
 */
#include "model/row_day_percent.h"

namespace holdara {

double rowDayPercent(const Position& position) {
    if (position.dayChangePercent != 0) return position.dayChangePercent;
    const double change = position.dayChangeValue;
    const double base = position.effectiveValue() - change;
    if (change != 0 && base != 0) return change / base * 100;
    return 0;
}

}  // namespace holdara
