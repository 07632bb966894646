#include "model/position.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace holdara {
namespace {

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

TEST(PositionTest, DisplayLabelShortensOnlyCusips) {
    const Position bond{.symbol = QStringLiteral("91282CAB1"),
                        .name = QStringLiteral("UST 4.25% 2030")};
    const Position stock{.symbol = QStringLiteral("AAPL"), .name = QStringLiteral("Apple Inc.")};
    EXPECT_EQ(bond.displayLabel(), QStringLiteral("UST 4.25%"));
    EXPECT_EQ(stock.displayLabel(), QStringLiteral("AAPL"));
}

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
    EXPECT_EQ(a.id(), QStringLiteral("Z1|VOO"));
    EXPECT_EQ(a.id(), b.id());
    EXPECT_NE(a, b);

    Position noAccount = a;
    noAccount.accountId.reset();
    EXPECT_EQ(noAccount.id(), QStringLiteral("|VOO"));
    Position emptyAccount = a;
    emptyAccount.accountId = QString();
    EXPECT_NE(noAccount, emptyAccount);  // absent differs from empty text
}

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

}  // namespace
}  // namespace holdara
