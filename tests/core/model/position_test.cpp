/*
 * Tests Position's static helpers and per-row accessors on hand-built values. Covered are CUSIP
 * detection, bond name shortening, display labels and account names, and the difference between
 * id() and equality. The value fallback, day-percent derivation and the stable largest-first sort
 * are covered too. Each test sets only the fields the helper under test reads.
 */
#include "model/position.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/qt_printers.h"

namespace holdara {
namespace {

// Only nine upper-case letters or digits pass. Nine letters alone (ABCDEFGHI) still fail, so
// length and character set are not the whole test. Lower case, 8 or 10 characters, and a hyphen
// are rejected.
TEST(PositionTest, IsCusip) {
    const struct {
        const char* symbol;
        bool expected;
    } cases[] = {
        {"91282CAB1", true},  {"912828XG0", true},   {"91282cab1", false},
        {"ABCDEFGHI", false}, {"91282CAB12", false}, {"AAPL", false},
        {"91282CAB", false},  {"", false},           {"91282-AB1", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Position::isCusip(QString::fromUtf8(c.symbol)), c.expected) << c.symbol;
    }
}

// Only the empty name takes the fallback; a blank name comes back unchanged. Runs of spaces
// collapse to one. Both long cases end at 18 characters: MUNICIPALITYBONDSE and LONGISSUER BOND
// 20.
TEST(PositionTest, ShortBondLabel) {
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"ACME 5.25% 2031", "ACME 5.25%"},
        {"UST BOND", "UST"},
        {"MUNICIPALITYBONDSERIESA", "MUNICIPALITYBONDSE"},
        {"", "FALLBACK"},
        {"   ", "   "},
        {"  TREAS  4.5%  NOTE", "TREAS 4.5%"},
        {"LONGISSUER BOND 2030", "LONGISSUER BOND 20"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Position::shortBondLabel(QString::fromUtf8(c.name), QStringLiteral("FALLBACK")),
                  QString::fromUtf8(c.expected))
            << c.name;
    }
}

// A CUSIP symbol shows its shortened bond name. Any other symbol shows the symbol itself.
TEST(PositionTest, DisplayLabelShortensOnlyCusips) {
    const Position bond{.symbol = QStringLiteral("91282CAB1"),
                        .name = QStringLiteral("UST 4.25% 2030")};
    const Position stock{.symbol = QStringLiteral("AAPL"), .name = QStringLiteral("Apple Inc.")};
    EXPECT_EQ(bond.displayLabel(), QStringLiteral("UST 4.25%"));
    EXPECT_EQ(stock.displayLabel(), QStringLiteral("AAPL"));
}

// The fallback order is accountName, then accountId, then "Account". A name of only whitespace
// counts as missing, but a non-blank name is returned untrimmed. An empty accountId falls through
// like an absent one.
TEST(PositionTest, DisplayAccountName) {
    Position p;
    EXPECT_EQ(p.displayAccountName(), QStringLiteral("Account"));

    p.accountName = QStringLiteral("   ");
    p.accountId = QStringLiteral("X123");
    EXPECT_EQ(p.displayAccountName(), QStringLiteral("X123"));

    p.accountName = QStringLiteral(" Brokerage ");
    EXPECT_EQ(p.displayAccountName(), QStringLiteral(" Brokerage "));

    p.accountName = QStringLiteral("\n\t");
    p.accountId = QString();
    EXPECT_EQ(p.displayAccountName(), QStringLiteral("Account"));
}

TEST(PositionTest, IdIgnoresAccountNameButEqualityDoesNot) {
    Position a{QStringLiteral("VOO"), QStringLiteral("Vanguard"), 1, 2, 2, 0, 0,
               QStringLiteral("Z1"),  QStringLiteral("IRA")};
    Position b = a;
    b.accountName = QStringLiteral("Roth IRA");
    // id() is accountId, a bar, then symbol, with accountName left out. Two rows that differ only
    // in account name share an id yet compare unequal.
    EXPECT_EQ(a.id(), QStringLiteral("Z1|VOO"));
    EXPECT_EQ(a.id(), b.id());
    EXPECT_NE(a, b);

    Position noAccount = a;
    noAccount.accountId.reset();
    // An absent accountId leaves nothing before the bar.
    EXPECT_EQ(noAccount.id(), QStringLiteral("|VOO"));
    Position emptyAccount = a;
    emptyAccount.accountId = QString();
    EXPECT_NE(noAccount, emptyAccount);  // absent differs from empty text
}

// effectiveValue is quantity×lastPrice only when marketValue is exactly zero: 10×2.5 = 25. A
// negative market value such as -5 is kept, not replaced.
TEST(PositionTest, EffectiveValueFallsBackToQuantityTimesPriceOnlyAtZero) {
    Position p;
    p.quantity = 10;
    p.lastPrice = 2.5;
    EXPECT_DOUBLE_EQ(p.effectiveValue(), 25);
    p.marketValue = 30;
    EXPECT_DOUBLE_EQ(p.effectiveValue(), 30);
    p.marketValue = -5;
    EXPECT_DOUBLE_EQ(p.effectiveValue(), -5);
}

// A nonzero stored percent wins. Otherwise the change is taken over the value before it, for
// example 10/(110−10) = 10%. With marketValue 0 the value is 4×20 = 80, so −20/(80+20) = −20%. A
// zero base (50−50) gives 0. A NaN percent is not equal to zero, so it is returned as stored; a
// NaN change makes the derived result NaN.
TEST(PositionTest, RowDayPercentIsStoredDerivedOrZero) {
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
        // NaN never compares equal, so those cases are checked with isnan.
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(p.rowDayPercent())) << c.name;
        } else {
            EXPECT_DOUBLE_EQ(p.rowDayPercent(), c.expected) << c.name;
        }
    }
}

// dayPercent is change/(value−change)×100. For {5, 0} that is 5/(−5)×100 = −100. For {50, 50} the
// base is zero and the result is 0.
TEST(PositionTest, DayPercentIsTheChangeOverTheValueBefore) {
    const struct {
        double change, value, expected;
    } cases[] = {
        {10, 110, 10}, {-20, 80, -20}, {0, 100, 0}, {50, 50, 0}, {5, 0, -100},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Position::dayPercent(c.change, c.value), c.expected)
            << c.change << " of " << c.value;
    }
}

// sortByValue orders by effectiveValue, largest first, and keeps input order on ties. The input
// order is AAPL, VTI, MSFT, QQQ, BND. VTI counts as 300 and stays ahead of MSFT's equal 300, AAPL
// stays ahead of QQQ at 100, and BND at −5 comes last.
TEST(PositionTest, SortByValueIsLargestFirstKeepingTies) {
    Position priced;
    priced.symbol = QStringLiteral("VTI");
    priced.quantity = 10;
    priced.lastPrice = 30;  // no market value: counts as 300
    QList<Position> rows;
    for (const auto& [symbol, value] :
         {std::pair{"AAPL", 100.0}, {"MSFT", 300.0}, {"QQQ", 100.0}, {"BND", -5.0}}) {
        Position p;
        p.symbol = QString::fromUtf8(symbol);
        p.marketValue = value;
        rows.append(p);
    }
    rows.insert(1, priced);
    Position::sortByValue(rows);
    QStringList order;
    for (const Position& p : rows) order << p.symbol;
    EXPECT_EQ(order, QStringList({"VTI", "MSFT", "AAPL", "QQQ", "BND"}));
}

}  // namespace
}  // namespace holdara
