/*
 * Checks PositionSort: how successive taps choose the sort column and direction, and that each
 * column's raw name round-trips. It also checks that sorted orders positions stably when
 * ascending, with descending as the exact reverse, so ties descend in reverse snapshot order.
 */
#include "ui/position_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "panel_positions.h"
#include "support/qt_printers.h"

namespace holdara::ui {
namespace {

using test::position;
using test::symbols;

TEST(PositionSortTest, TapSequence) {
    using C = PositionSortColumn;
    const struct {
        std::vector<C> taps;
        C column;
        bool ascending;
    } cases[] = {
        {{}, C::value, false},
        {{C::quantity}, C::quantity, false},
        {{C::quantity, C::quantity}, C::quantity, true},
        {{C::quantity, C::quantity, C::symbol}, C::symbol, true},
        {{C::value}, C::value, true},
        {{C::symbol, C::symbol}, C::symbol, false},
        {{C::change}, C::change, false},
    };
    // Starting from the default of value descending, a tap on another column selects it
    // descending, except symbol, which starts ascending. A tap on the current column flips the
    // direction.
    for (const auto& c : cases) {
        PositionSort sort;
        for (C tap : c.taps) sort.tap(tap);
        EXPECT_EQ(sort.column, c.column) << c.taps.size();
        EXPECT_EQ(sort.ascending, c.ascending) << c.taps.size();
    }
}

TEST(PositionSortTest, RawValuesRoundTrip) {
    for (PositionSortColumn column : allSortColumns) {
        EXPECT_EQ(sortColumnFromRaw(rawValue(column)), column);
    }
    // An unknown raw name yields no column rather than a default one.
    EXPECT_EQ(sortColumnFromRaw(QStringLiteral("Qty")), std::nullopt);
}

// Values are 300, 100, 300, 200 and 50, and changes are 1.5, about 11.1, -2, 0 and 0 percent. So
// value has one tie and change has two.
QList<Position> sample() {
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
        {C::symbol, {"AAPL", "brk", "msft", "912828XG0", "ZED"}},
        // Equal quantities do not occur; smaller first.
        {C::quantity, {"ZED", "912828XG0", "brk", "msft", "AAPL"}},
        // msft and ZED share a value and keep their snapshot order.
        {C::value, {"912828XG0", "AAPL", "brk", "msft", "ZED"}},
        // Zeros keep snapshot order: brk, bond.
        {C::change, {"ZED", "brk", "912828XG0", "msft", "AAPL"}},
    };
    for (const auto& c : cases) {
        const QList<Position> ascending = PositionSort{c.column, true}.sorted(sample());
        EXPECT_EQ(symbols(ascending), c.ascending) << rawValue(c.column).toStdString();
        QList<Position> reversed = ascending;
        std::reverse(reversed.begin(), reversed.end());
        // Positions are compared whole, so the descending result must match the reversed ascending
        // one field for field.
        EXPECT_EQ((PositionSort{c.column, false}.sorted(sample())), reversed)
            << rawValue(c.column).toStdString();
    }
}

// Three equal values show the tie rule directly: ascending keeps A, B, C and descending gives C,
// B, A.
TEST(PositionSortTest, EqualKeysDescendInReverseSnapshotOrder) {
    const QList<Position> list = {position("A", 5), position("B", 5), position("C", 5)};
    EXPECT_EQ(symbols((PositionSort{PositionSortColumn::value, false}.sorted(list))),
              (QStringList{"C", "B", "A"}));
    EXPECT_EQ(symbols((PositionSort{PositionSortColumn::value, true}.sorted(list))),
              (QStringList{"A", "B", "C"}));
}

}  // namespace
}  // namespace holdara::ui
