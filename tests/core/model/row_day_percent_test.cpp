/*
 * Checks the free function rowDayPercent on a Position. A nonzero stored percent is returned as
 * is; otherwise the dollar change is taken over the value before it, falling back to
 * quantity×price when marketValue is zero. A zero base gives 0, and a NaN in either input comes
 * out as NaN.
 */
#include "model/row_day_percent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace holdara {
namespace {

TEST(RowDayPercentTest, StoredDerivedOrZero) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        double percent, change, marketValue, quantity, lastPrice;
        double expected;
    } cases[] = {
        {"stored percent", 1.5, 10, 1000, 1, 1, 1.5},
        {"derived from the dollar change", 0, 10, 110, 1, 1, 10},
        {"derived on quantity x price", 0, -20, 0, 4, 20, -20},
        {"derived base zero", 0, 50, 50, 1, 1, 0},
        {"no change at all", 0, 0, 100, 1, 1, 0},
        {"NaN percent is not zero", nan, 10, 110, 1, 1, nan},
        {"NaN change is not zero", 0, nan, 110, 1, 1, nan},
    };
    for (const auto& c : cases) {
        Position p;
        p.dayChangePercent = c.percent;
        p.dayChangeValue = c.change;
        p.marketValue = c.marketValue;
        p.quantity = c.quantity;
        p.lastPrice = c.lastPrice;
        // NaN never equals itself, so expected-NaN cases use isnan instead of EXPECT_DOUBLE_EQ.
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(rowDayPercent(p))) << c.name;
        } else {
            EXPECT_DOUBLE_EQ(rowDayPercent(p), c.expected) << c.name;
        }
    }
}

}  // namespace
}  // namespace holdara
