/*
 * Checks the text fallbacks of FidelityPositionWalk and its workplace account rows.
 * parseVisibleText splits page text into trimmed lines with visibleLines and reads a ticker
 * followed by figures, either on later lines within a window or on the same line.
 * workplaceHoldings turns account balances from a getContext response into one-unit positions.
 */
#include <gtest/gtest.h>

#include "core/fidelity/json_fixture.h"
#include "fidelity/fidelity_position_walk.h"

namespace holdara {
namespace {

using Walk = FidelityPositionWalk;

TEST(FidelityVisibleText, tickerLineFollowedByFigures) {
    // Blank lines and the Positions and More lines are skipped. The figures after VTI are read in
    // order as quantity, price, market value and day change, and the name falls back to the
    // symbol.
    const auto rows =
        Walk::parseVisibleText("Positions\n  VTI \t\n150\r\n$245.10\n\n$36,765.00\n+$120.00\nMore");
    ASSERT_EQ(rows.size(), 1);
    const Position& p = rows[0];
    EXPECT_EQ(p.symbol, u"VTI");
    EXPECT_EQ(p.name, u"VTI");
    EXPECT_EQ(p.quantity, 150);
    EXPECT_DOUBLE_EQ(p.lastPrice, 245.10);
    EXPECT_EQ(p.marketValue, 36765);
    EXPECT_EQ(p.dayChangeValue, 120);
    EXPECT_EQ(p.dayChangePercent, 0);
    EXPECT_FALSE(p.accountId);
}

TEST(FidelityVisibleText, lines) {
    // Every kind of line break cuts; blanks of every kind are trimmed.
    const auto lines = Walk::visibleLines("a\u2028b\u2029c\u0085d\ve\ff\r\n\u00a0 g\u3000\t");
    const std::vector<std::string_view> expected = {"a", "b", "c", "d", "e", "f", "g"};
    EXPECT_EQ(lines, expected);
}

TEST(FidelityVisibleText, singleLines) {
    const struct {
        const char* text;
        const char* symbol;  // null: no position
        double quantity, lastPrice, marketValue;
    } cases[] = {
        {"AAPL 10 $190.00 $1,900.00", "AAPL", 10, 190, 1900},
        {"AAPL 10 $190.00", "AAPL", 10, 190, 1900},
        {"AAPL 10", nullptr, 0, 0, 0},
        {"Total 12 34", nullptr, 0, 0, 0},
        {"TOTAL 12 34", nullptr, 0, 0, 0},
        // The ticker ends on a word boundary: "BRK." backs off to "BRK".
        {"BRK. 2 $400.00", "BRK", 2, 400, 800},
        {"BRK.B\u00a02\u2003$400.00", "BRK.B", 2, 400, 800},
        {"ABCDEFGHIJKL 2 3", nullptr, 0, 0, 0},
        {"AAPLé 10 $190.00", nullptr, 0, 0, 0},
    };
    // With only a quantity and a price, the value is 10 x 190 = 1900, but a quantity alone is not
    // enough. Total in mixed case is still refused, and neither a twelve-letter word nor a word
    // ending in é is a ticker.
    for (const auto& c : cases) {
        const auto rows = Walk::parseVisibleText(c.text);
        if (!c.symbol) {
            EXPECT_TRUE(rows.isEmpty()) << c.text;
            continue;
        }
        ASSERT_EQ(rows.size(), 1) << c.text;
        EXPECT_EQ(rows[0].symbol, QString::fromUtf8(c.symbol)) << c.text;
        EXPECT_DOUBLE_EQ(rows[0].quantity, c.quantity) << c.text;
        EXPECT_DOUBLE_EQ(rows[0].lastPrice, c.lastPrice) << c.text;
        EXPECT_DOUBLE_EQ(rows[0].marketValue, c.marketValue) << c.text;
    }
}

TEST(FidelityVisibleText, windowIsSixLines) {
    // Only one figure within the ticker's window of six lines.
    EXPECT_TRUE(Walk::parseVisibleText("VTI\n150\nx\ny\nz\nw\n$245.10").isEmpty());
    EXPECT_EQ(Walk::parseVisibleText("VTI\n150\nx\ny\nz\n$245.10").size(), 1);
    // A lone ticker with too few figures is not read in the leading form either.
    EXPECT_TRUE(Walk::position("VTI", std::vector<std::string_view>{"VTI", "5"}) == std::nullopt);
}

TEST(FidelityVisibleText, malformedTextIsHarmless) {
    const std::string bad = "VTI\n\xff\xfe 150\n\xc3\n$245.10\n$36,765.00";
    EXPECT_NO_THROW(Walk::parseVisibleText(bad));
    EXPECT_TRUE(Walk::parseVisibleText("").isEmpty());
}

// Builds a getContext.person.assets document around the given assets. The text lives in one static
// string, so each call overwrites the last, and the pointer must be used before the next call.
const char* contextWith(const char* assets) {
    static std::string text;
    text = std::string(R"({"getContext":{"person":{"assets":)") + assets + "}}}";
    return text.c_str();
}

TEST(FidelityWorkplace, holdings) {
    test::JsonFixture json;
    const auto responses = json.responses({contextWith(R"([
        {"acctNum":"P1","acctType":"Brokerage","preferenceDetail":{"name":"College fund"},
         "gainLossBalanceDetail":{"totalMarketVal":12345.67,"todaysGainLoss":5,"todaysGainLossPct":0.1}},
        {"acctNum":"P2","acctSubType":"Workplace Savings","gainLossBalanceDetail":{"totalMarketVal":"$500.25"}},
        {"acctNum":"P3","acctType":"External","acctName":"529 elsewhere","gainLossBalanceDetail":{"totalMarketVal":100.5}},
        {"acctNum":"P4","acctName":"Brokerage","gainLossBalanceDetail":{"totalMarketVal":100.5}},
        {"acctNum":"P5","acctName":"529","gainLossBalanceDetail":{"totalMarketVal":40000}},
        {"acctNum":"P6","acctName":"529","gainLossBalanceDetail":{"totalMarketVal":0.50}},
        {"acctNum":"P7","acctName":"529","gainLossBalanceDetail":{"totalMarketVal":2000}},
        {"acctNum":"P8","acctName":"529 plan","gainLossBalanceDetail":{"totalMarketVal":300.5}},
        "not an object"])")});
    Position existing;
    existing.symbol = QStringLiteral("AAA");
    existing.accountId = QStringLiteral("P8");
    // The existing position carries account id P8.
    const auto rows = Walk::workplaceHoldings(responses, {existing});
    // Of eight accounts and a non-object entry, only P1 and P2 come out, in input order.
    ASSERT_EQ(rows.size(), 2);
    // P1 becomes one unit priced at its total market value of 12345.67, named from
    // preferenceDetail for both name and account name, with its own day change and percentage.
    EXPECT_EQ(rows[0].symbol, u"CT529");
    EXPECT_EQ(rows[0].name, u"College fund");
    EXPECT_EQ(rows[0].accountName, u"College fund");
    EXPECT_EQ(rows[0].accountId, u"P1");
    EXPECT_EQ(rows[0].quantity, 1);
    EXPECT_DOUBLE_EQ(rows[0].lastPrice, 12345.67);
    EXPECT_DOUBLE_EQ(rows[0].marketValue, 12345.67);
    EXPECT_EQ(rows[0].dayChangeValue, 5);
    EXPECT_DOUBLE_EQ(rows[0].dayChangePercent, 0.1);
    EXPECT_EQ(rows[1].accountId, u"P2");
    // P2 has no name field, so Account is used, and its value is parsed from the text $500.25.
    EXPECT_EQ(rows[1].name, u"Account");
    EXPECT_DOUBLE_EQ(rows[1].marketValue, 500.25);
}

TEST(FidelityWorkplace, sameAccountTwiceGivesTwoAndNoContextGivesNone) {
    test::JsonFixture json;
    const char* plan =
        R"({"acctNum":"P1","acctName":"529","gainLossBalanceDetail":{"totalMarketVal":300.5}})";
    const std::string both = std::string("[") + plan + "," + plan + "]";
    // The same account listed twice yields two rows, so these rows are not deduplicated.
    EXPECT_EQ(Walk::workplaceHoldings(json.responses({contextWith(both.c_str())}), {}).size(), 2);
    // Assets outside getContext give nothing.
    EXPECT_TRUE(
        Walk::workplaceHoldings(json.responses({R"({"assets":[)" + std::string(plan) + "]}"}), {})
            .isEmpty());
    // Assets given as an object rather than an array give nothing either.
    EXPECT_TRUE(Walk::workplaceHoldings(json.responses({contextWith("{}")}), {}).isEmpty());
}

}  // namespace
}  // namespace holdara
