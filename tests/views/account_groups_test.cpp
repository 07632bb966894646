/*
 * Tests how positions are put into accounts. groupingKey picks each position's key. accountGroups
 * collects the groups, largest total value first, and trims them to a row limit under an optional
 * sort. shownAccountDayMove finds the day move for a group, and toneOf maps a number to gain, loss
 * or secondary. The fixtures are built with test::position, whose second and third arguments are
 * market value and quantity, as the B4 row's 3 x 50 shows.
 */
#include "views/account_groups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "panel_positions.h"
#include "support/qt_printers.h"
#include "views/tone.h"

namespace holdara::views {
namespace {

using test::position;
using test::symbols;
// NaN is needed for the cases where it must count as a move yet take no gain or loss tone.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(AccountGroupsTest, GroupingKey) {
    const struct {
        std::optional<QString> accountId;
        std::optional<QString> accountName;
        QString key;
    } cases[] = {
        {"X1", "Brokerage", "X1"},
        {"", "Brokerage", ""},  // present though empty: still the key
        {std::nullopt, "Roth IRA", "Roth IRA"},
        {std::nullopt, "   ", "Account"},
        {std::nullopt, std::nullopt, "Account"},
    };
    // An accountId is the key whenever it is present, even when empty. Otherwise a non-blank
    // accountName is the key. A blank or missing name falls back to "Account".
    for (const auto& c : cases) {
        EXPECT_EQ(groupingKey(position("S", 1, 1, c.accountId, c.accountName)), c.key)
            << c.key.toStdString();
    }
}

// Account B is the largest (six positions, 600), then A (250), then the
// positions without any account (40) under "Account".
QList<Position> accounts() {
    // The totals come out as B = 50+150+100+150+75+75 = 600 (B4 counted as 3 x 50 once priced), A
    // = 100+150 = 250, and N1 = 40.
    return {
        position("A1", 100, 1, "A", "Individual"),
        position("B1", 50, 6, "B"),
        position("N1", 40, 1, std::nullopt),
        position("B2", 150, 5, "B"),
        position("A2", 150, 2, "A"),
        position("B3", 100, 4, "B"),
        position("B4", 0, 3, "B"),  // no market value: 3 x 50
        position("B5", 75, 2, "B"),
        position("B6", 75, 1, "B"),
    };
}

// Index 6 is B4. Its zero market value is priced at quantity x lastPrice, 3 x 50 = 150, which the
// 600 total of B depends on.
QList<Position> withPrices() {
    QList<Position> list = accounts();
    list[6].lastPrice = 50;
    return list;
}

// A group's name is an accountName from its positions when there is one (A gets "Individual"), and
// otherwise the id. Positions stay in input order within a group.
TEST(AccountGroupsTest, GroupsByAccountLargestTotalFirst) {
    const QList<AccountPositionGroup> groups = accountGroups(withPrices(), std::nullopt, {});
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].id, "B");
    EXPECT_EQ(groups[0].name, "B");
    EXPECT_EQ(symbols(groups[0].positions), (QStringList{"B1", "B2", "B3", "B4", "B5", "B6"}));
    EXPECT_EQ(groups[1].id, "A");
    EXPECT_EQ(groups[1].name, "Individual");
    EXPECT_EQ(symbols(groups[1].positions), (QStringList{"A1", "A2"}));
    EXPECT_EQ(groups[2].id, "Account");
    EXPECT_EQ(groups[2].name, "Account");
}

// The limit counts rows across the groups, walked largest group first. A limit of zero or below
// gives no groups. Rows sort by value, highest first: B4 150, B2 150, B3 100, B6 75, B5 75, B1 50.
// With 7, B takes six rows and A gets only A2, its 150 ahead of A1's 100. With {Quantity, true},
// quantities ascend: B6 1, B5 2, B4 3, B3 4.
TEST(AccountGroupsTest, LimitWalk) {
    using C = PositionSortColumn;
    const struct {
        std::optional<int> limit;
        PositionSort sort;
        std::vector<QStringList> rows;
    } cases[] = {
        {0, {}, {}},
        {-3, {}, {}},
        // Only the largest account, its first four rows by value, largest first.
        {4, {}, {{"B4", "B2", "B3", "B6"}}},
        {4, {C::Quantity, true}, {{"B6", "B5", "B4", "B3"}}},
        {7, {}, {{"B4", "B2", "B3", "B6", "B5", "B1"}, {"A2"}}},
        {8, {}, {{"B4", "B2", "B3", "B6", "B5", "B1"}, {"A2", "A1"}}},
        {20, {}, {{"B4", "B2", "B3", "B6", "B5", "B1"}, {"A2", "A1"}, {"N1"}}},
    };
    for (const auto& c : cases) {
        const QList<AccountPositionGroup> groups = accountGroups(withPrices(), c.limit, c.sort);
        std::vector<QStringList> rows;
        for (const AccountPositionGroup& group : groups) rows.push_back(symbols(group.positions));
        EXPECT_EQ(rows, c.rows) << *c.limit;
    }
}

// Only the first entry for a group is read. An entry whose dollar value is 0 gives no move, while
// NaN is not equal to 0 and does give one. The group id is matched against the entry's account
// text, whether the group is keyed by an id or by a name.
TEST(AccountGroupsTest, ShownAccountDayMove) {
    const QList<AccountDayMove> moves = {
        {"A", 10, 1.5}, {"A", 99, 9.9},         {"Z", 0, 0},
        {"Z", 5, 5},    {"Roth IRA", -3, -0.5}, {"N", nan, 0},
    };
    const struct {
        std::optional<QList<AccountDayMove>> moves;
        QString groupId;
        std::optional<double> percent;
    } cases[] = {
        {moves, "A", 1.5},           // the first entry only
        {moves, "Z", std::nullopt},  // first entry did not move; the later one is never read
        {moves, "Roth IRA", -0.5},   // a group keyed by name finds a move carrying that text
        {moves, "Individual", std::nullopt},
        {moves, "N", 0},  // NaN counts as a move
        {std::nullopt, "A", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto move = shownAccountDayMove(c.moves, c.groupId);
        ASSERT_EQ(move.has_value(), c.percent.has_value()) << c.groupId.toStdString();
        if (move) {
            EXPECT_EQ(move->dayChangePercent, *c.percent) << c.groupId.toStdString();
        }
    }
}

TEST(ToneTest, GainAboveZeroLossBelowSecondaryOtherwise) {
    const struct {
        double value;
        Tone tone;
    } cases[] = {{0.01, Tone::Gain},
                 {-0.01, Tone::Loss},
                 {0, Tone::Secondary},
                 {-0.0, Tone::Secondary},
                 {nan, Tone::Secondary}};
    // Zero, negative zero and NaN all give Secondary, since none compares above or below zero.
    for (const auto& c : cases) EXPECT_EQ(toneOf(c.value), c.tone) << c.value;
}

}  // namespace
}  // namespace holdara::views
