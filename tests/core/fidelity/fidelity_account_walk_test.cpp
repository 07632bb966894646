/*
 * Tests the account-level readers of FidelityPositionWalk on JSON built with test::JsonFixture.
 * These readers find the name an account is shown under, the map from account numbers to names,
 * each account's move for the day, and the balance in a page's context answer.
 */
#include <gtest/gtest.h>

#include "core/fidelity/json_fixture.h"
#include "fidelity/fidelity_position_walk.h"

namespace holdara {
namespace {

using Walk = FidelityPositionWalk;

// A blank preference name ("  ") falls back to another name key, matched regardless of case
// ("ACCTNAME"). A usable preference name wins over accountName and is trimmed, so " Mine " gives
// "Mine". A non-string value gives no name.
TEST(FidelityAccountWalk, preferenceNameFallsBackToAccountNameKeys) {
    test::JsonFixture json;
    const auto object =
        json.object(R"({"acctNum":"X1","preferenceDetail":{"name":"  "},"ACCTNAME":"Brokerage"})");
    EXPECT_EQ(Walk::preferenceAccountName(json::KeyedObject(object)), "Brokerage");
    const auto preferred =
        json.object(R"({"preferenceDetail":{"Name":" Mine "},"accountName":"Other"})");
    EXPECT_EQ(Walk::preferenceAccountName(json::KeyedObject(preferred)), "Mine");
    EXPECT_FALSE(Walk::preferenceAccountName(json::KeyedObject(json.object(R"({"nickname":5})"))));
}

// Names are found at any depth and under several account-number keys. When a number is named
// twice, the later name wins, so X3 ends up "Second".
TEST(FidelityAccountWalk, accountNames) {
    test::JsonFixture json;
    const auto responses = json.responses({
        // No name here: adds nothing, but its children are still visited.
        R"({"acctNum":"X1","inner":{"accountId":"X2","nickname":"Joint"}})",
        R"([{"accountNumber":"X3","acctName":"First"}, {"acctNumber":"X3","acctName":"Second"}])",
        // An account number that is a number is not one.
        R"({"acctNum":12345678,"acctName":"Numeric"})",
    });
    const AccountNames names = Walk::accountNames(responses);
    EXPECT_EQ(names.size(), 2);
    EXPECT_FALSE(names.contains(QStringLiteral("X1")));
    EXPECT_EQ(names.value(QStringLiteral("X2")), u"Joint");
    EXPECT_EQ(names.value(QStringLiteral("X3")), u"Second");
}

// X1 (both values zero), X2 (no detail) and the numeric account 7 give no move. "1.5%" reads as
// 1.5 with the day value left at 0. X4's second sighting replaces its first, so it appears once,
// with 20 and 1.
TEST(FidelityAccountWalk, accountMoves) {
    test::JsonFixture json;
    const auto responses = json.responses({
        R"({"accounts":[
            {"acctNum":"X1","gainLossBalanceDetail":{"todaysGainLoss":0,"todaysGainLossPct":0}},
            {"acctNum":"X2"},
            {"acctNum":"X3","gainLossBalanceDetail":{"todaysGainLossPct":"1.5%"}},
            {"acctNum":"X4","gainLossBalanceDetail":{"todaysGainLoss":"-$12.50","todaysGainLossPct":-0.5}},
            {"acctNum":7,"gainLossBalanceDetail":{"todaysGainLoss":3}}]})",
        R"({"acctNum":"X4","gainLossBalanceDetail":{"todaysGainLoss":20,"todaysGainLossPct":1}})",
    });
    const QList<AccountDayMove> moves = Walk::accountMoves(responses);
    ASSERT_EQ(moves.size(), 2);
    EXPECT_EQ(moves[0], (AccountDayMove{QStringLiteral("X3"), 0, 1.5}));
    EXPECT_EQ(moves[1], (AccountDayMove{QStringLiteral("X4"), 20, 1}));
}

// The path to the balance matches keys regardless of case. fidelityTotalMktVal is preferred over
// totalMarketVal (1600, not 1). "$2,000.00" reads as 2000, with missing day fields at 0. A
// negative total, or no balance detail at all, gives no balance.
TEST(FidelityAccountWalk, contextBalance) {
    test::JsonFixture json;
    const struct {
        const char* response;
        std::optional<ContextBalance> expected;
    } cases[] = {
        {R"({"getContext":{"person":{"balances":{"balanceDetail":{"gainLossBalanceDetail":
            {"fidelityTotalMktVal":1600,"totalMarketVal":1,"todaysGainLoss":25,"todaysGainLossPct":1.6}}}}}})",
         ContextBalance{1600, 25, 1.6}},
        {R"({"getcontext":{"person":{"Balances":{"BalanceDetail":{"GainLossBalanceDetail":
            {"totalMarketVal":"$2,000.00"}}}}}})",
         ContextBalance{2000, 0, 0}},
        {R"({"getContext":{"person":{"balances":{"balanceDetail":{"gainLossBalanceDetail":
            {"totalMarketVal":-5,"todaysGainLoss":25}}}}}})",
         std::nullopt},
        {R"({"getContext":{"person":{"balances":{}}}})", std::nullopt},
        {R"({"positions":[]})", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto responses = json.responses({c.response});
        EXPECT_EQ(Walk::contextBalance(responses), c.expected) << c.response;
    }
}

}  // namespace
}  // namespace holdara
