/*
 * Tests PositionSort on its own: tap moves between columns and directions, and sorted orders a
 * list of positions by the chosen column. Ascending order keeps equal keys in snapshot order, and
 * descending is its exact reverse, ties included.
 */
#include "views/position_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "panel_positions.h"
#include "support/qt_printers.h"

namespace holdara::views {
namespace {

using test::position;
using test::symbols;

TEST(PositionSortTest, TapSequence) {
    using C = PositionSortColumn;
    // A fresh sort is Value descending. A first tap on Quantity or Change starts descending and on
    // Symbol ascending, while a tap on the current column flips direction, so a first tap on Value
    // gives ascending.
    const struct {
        std::vector<C> taps;
        C column;
        bool ascending;
    } cases[] = {
        {{}, C::Value, false},
        {{C::Quantity}, C::Quantity, false},
        {{C::Quantity, C::Quantity}, C::Quantity, true},
        {{C::Quantity, C::Quantity, C::Symbol}, C::Symbol, true},
        {{C::Value}, C::Value, true},
        {{C::Symbol, C::Symbol}, C::Symbol, false},
        {{C::Change}, C::Change, false},
    };
    for (const auto& c : cases) {
        PositionSort sort;
        for (C tap : c.taps) sort.tap(tap);
        EXPECT_EQ(sort.column, c.column) << c.taps.size();
        EXPECT_EQ(sort.ascending, c.ascending) << c.taps.size();
    }
}

QList<Position> sample() {
    // Value uses lastPrice × quantity when market value is zero; the day change uses
    // dayChangePercent, or one derived from dayChangeValue over value minus change, as AAPL's 10 /
    // 90 shows.
    QList<Position> list = {
        position("msft", 300, 5), position("AAPL", 100, 10),    position("ZED", 300, 1),
        position("brk", 0, 4),    position("912828XG0", 50, 2),
    };
    list[3].lastPrice = 50;  // no market value: 4 x 50 = 200
    list[4].name = QStringLiteral("UST 4.5% 2031");
    list[0].dayChangePercent = 1.5;
    list[1].dayChangeValue = 10;  // derived: 10 / 90 x 100
    list[2].dayChangePercent = -2;
    return list;
}

TEST(PositionSortTest, AscendingIsStableAndDescendingItsExactReverse) {
    using C = PositionSortColumn;
    const struct {
        C column;
        QStringList ascending;
    } cases[] = {
        // Labels compared without case; the bond sorts by its short label "UST 4.5%".
        {C::Symbol, {"AAPL", "brk", "msft", "912828XG0", "ZED"}},
        // Equal quantities do not occur; smaller first.
        {C::Quantity, {"ZED", "912828XG0", "brk", "msft", "AAPL"}},
        // msft and ZED share a value and keep their snapshot order.
        {C::Value, {"912828XG0", "AAPL", "brk", "msft", "ZED"}},
        // Zeros keep snapshot order: brk, bond.
        {C::Change, {"ZED", "brk", "912828XG0", "msft", "AAPL"}},
    };
    // Change ascending traced: ZED −2, brk 0, bond 0, msft 1.5, AAPL 10 / 90 × 100 ≈ 11.1.
    for (const auto& c : cases) {
        const QList<Position> ascending = PositionSort{c.column, true}.sorted(sample());
        EXPECT_EQ(symbols(ascending), c.ascending) << int(c.column);
        QList<Position> reversed = ascending;
        std::reverse(reversed.begin(), reversed.end());
        // Comparing whole positions with the reversed list checks that ties flip too, not just the
        // order of distinct keys.
        EXPECT_EQ((PositionSort{c.column, false}.sorted(sample())), reversed) << int(c.column);
    }
}

TEST(PositionSortTest, EqualKeysDescendInReverseSnapshotOrder) {
    const QList<Position> list = {position("A", 5), position("B", 5), position("C", 5)};
    EXPECT_EQ(symbols((PositionSort{PositionSortColumn::Value, false}.sorted(list))),
              (QStringList{"C", "B", "A"}));
    EXPECT_EQ(symbols((PositionSort{PositionSortColumn::Value, true}.sorted(list))),
              (QStringList{"A", "B", "C"}));
}

}  // namespace
}  // namespace holdara::views
