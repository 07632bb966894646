#include "model/row_day_percent.h"

namespace holdara {

double rowDayPercent(const Position& position) {
    if (position.dayChangePercent != 0) return position.dayChangePercent;
    const double before = position.effectiveValue() - position.dayChangeValue;
    if (position.dayChangeValue != 0 && before != 0) return position.dayChangeValue / before * 100;
    return 0;
}

}  // namespace holdara
