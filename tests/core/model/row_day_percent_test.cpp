#include "model/row_day_percent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace holdara {
namespace {

TEST(RowDayPercentTest, Table) {
    struct Case {
        const char* name;
        double marketValue, quantity, lastPrice, dayChangeValue, dayChangePercent, expected;
    };
    const Case cases[] = {
        {"stated percent wins", 1000, 0, 0, 50, 2.5, 2.5},
        {"from the day change over the value before it", 1050, 0, 0, 50, 0, 5},
        {"value from quantity times price", 0, 10, 105, 50, 0, 5},
        {"a loss", 950, 0, 0, -50, 0, -5},
        {"no day change", 1000, 0, 0, 0, 0, 0},
        {"nothing before the move", 50, 0, 0, 50, 0, 0},
    };
    for (const Case& c : cases) {
        Position p;
        p.marketValue = c.marketValue;
        p.quantity = c.quantity;
        p.lastPrice = c.lastPrice;
        p.dayChangeValue = c.dayChangeValue;
        p.dayChangePercent = c.dayChangePercent;
        EXPECT_DOUBLE_EQ(rowDayPercent(p), c.expected) << c.name;
    }
}

TEST(RowDayPercentTest, NotANumberCountsAsAStatedPercent) {
    Position p;
    p.dayChangePercent = std::numeric_limits<double>::quiet_NaN();
    p.marketValue = 1050;
    p.dayChangeValue = 50;
    EXPECT_TRUE(std::isnan(rowDayPercent(p)));
}

}  // namespace
}  // namespace holdara
