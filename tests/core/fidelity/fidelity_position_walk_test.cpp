/*
 * Checks FidelityPositionWalk, which turns Fidelity JSON responses into positions. collectKnown
 * walks only under recognised list keys, while collectLikely takes any object that looks like a
 * row. Both append to a caller's list and hand account id and name down from enclosing objects.
 * parsePositionRow reads one object: it merges detail sub-objects, parses currency text, and
 * repairs missing or implausible figures. looksLikePositionRow and firstSaneMarket are checked on
 * their own as well.
 */
#include "fidelity/fidelity_position_walk.h"

#include <gtest/gtest.h>

#include "core/fidelity/json_fixture.h"

namespace holdara {
namespace {

using Walk = FidelityPositionWalk;

// Helpers start with no inherited account id or name, so any account on a row comes from the JSON
// itself.
QList<Position> known(test::JsonFixture& json, const char* text) {
    QList<Position> rows;
    Walk::collectKnown(json.parse(text), std::nullopt, std::nullopt, rows);
    return rows;
}

QList<Position> likely(test::JsonFixture& json, const char* text) {
    QList<Position> rows;
    Walk::collectLikely(json.parse(text), std::nullopt, std::nullopt, rows);
    return rows;
}

std::optional<Position> row(test::JsonFixture& json, const char* text) {
    return Walk::parsePositionRow(json.parse(text), std::nullopt, std::nullopt);
}

TEST(FidelityPositionWalk, readsTheExtractionScriptsRows) {
    test::JsonFixture json;
    // Figures arrive as text with dollar signs, thousands separators, a plus sign and a percent
    // sign; the TOTAL row is dropped.
    const auto rows = known(json, R"({"positionDetail":[
        {"symbol":"VTI","quantity":"150","lastPrice":"$245.10","marketVal":"$36,765.00",
         "securityDescription":"Vanguard Total","todaysGainLoss":"+$120.00","todaysGainLossPct":"0.33%"},
        {"symbol":"TOTAL","quantity":"1","lastPrice":"1","marketVal":"36,765.00"}]})");
    ASSERT_EQ(rows.size(), 1);
    const Position& p = rows[0];
    EXPECT_EQ(p.symbol, u"VTI");
    EXPECT_EQ(p.name, u"Vanguard Total");
    EXPECT_EQ(p.quantity, 150);
    EXPECT_DOUBLE_EQ(p.lastPrice, 245.10);
    EXPECT_EQ(p.marketValue, 36765);
    EXPECT_EQ(p.dayChangeValue, 120);
    EXPECT_DOUBLE_EQ(p.dayChangePercent, 0.33);
    // Without any account field in the JSON, both account fields stay empty optionals.
    EXPECT_FALSE(p.accountId);
    EXPECT_FALSE(p.accountName);
}

TEST(FidelityPositionWalk, repairsFigures) {
    test::JsonFixture json;
    const struct {
        const char* row;
        double quantity, lastPrice, marketValue, dayPercent;
    } cases[] = {
        {R"({"symbol":"AAA","quantity":10,"lastPrice":25})", 10, 25, 250, 0},
        {R"({"symbol":"AAA","quantity":10,"marketValue":250})", 10, 25, 250, 0},
        // A year read as a price gives way to the fallback price.
        {R"({"symbol":"AAA","quantity":10,"lastPrice":2024,"price":"51.30"})", 10, 51.30, 513, 0},
        // An oversized market value gives way to the current value, else quantity x price.
        {R"({"symbol":"AAA","qty":10,"last":25,"mktVal":30000000,"currentValue":251})", 10, 25, 251,
         0},
        {R"({"symbol":"AAA","qty":10,"last":25,"mktVal":30000000})", 10, 25, 250, 0},
        {R"({"symbol":"AAA","shares":10,"mark":25,"marketValDetail":{"marketVal":260}})", 10, 25,
         260, 0},
        {R"({"symbol":"AAA","quantity":10,"lastPrice":105,"marketVal":1050,"dayChange":50})", 10,
         105, 1050, 5},
        // The fallback price must stay under 100,000.
        {R"({"symbol":"AAA","quantity":1,"lastPrice":30000,"price":100000,"marketVal":500})", 1,
         500, 500, 0},
    };
    // In the last case both the last price and the fallback are refused, so the price becomes 500
    // / 1 from the market value.
    for (const auto& c : cases) {
        const auto p = row(json, c.row);
        ASSERT_TRUE(p) << c.row;
        EXPECT_DOUBLE_EQ(p->quantity, c.quantity) << c.row;
        EXPECT_DOUBLE_EQ(p->lastPrice, c.lastPrice) << c.row;
        EXPECT_DOUBLE_EQ(p->marketValue, c.marketValue) << c.row;
        EXPECT_DOUBLE_EQ(p->dayChangePercent, c.dayPercent) << c.row;
    }
}

TEST(FidelityPositionWalk, detailSubObjectsAreMergedTheRowWins) {
    test::JsonFixture json;
    // The symbol is upper-cased, and the row's own description beats the instrument's and the
    // quote's; 2 x 400, with the price from the quote, gives 800.
    auto p = row(json, R"({"instrument":{"symbol":"msft","description":"Microsoft"},
        "quote":{"lastPrice":400,"description":"ignored"},"quantity":2,"description":"Top"})");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->symbol, u"MSFT");
    EXPECT_EQ(p->name, u"Top");
    EXPECT_EQ(p->marketValue, 800);

    // With no description on the row, the security's description wins over the quote's.
    p = row(json, R"({"security":{"symbol":"msft","description":"Microsoft"},
        "quote":{"lastPrice":400,"description":"ignored"},"quantity":2})");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, u"Microsoft");

    // Without a description the name is the upper-cased symbol.
    p = row(json, R"({"Ticker":"brk.b","Quantity":3,"ClosePrice":400})");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, u"BRK.B");
}

TEST(FidelityPositionWalk, rowsThatAreNotHoldings) {
    test::JsonFixture json;
    // Each of these must yield no position at all.
    for (const char* text : {
             R"({"quantity":10,"lastPrice":25})",                           // no symbol
             R"({"symbol":"TOTAL","quantity":10,"lastPrice":25})",          // a heading
             R"({"symbol":"Z1234567","quantity":10,"lastPrice":25})",       // an account number
             R"({"symbol":"AAA","quantity":1234567,"marketVal":1234567})",  // an account number as
                                                                            // value
             R"({"symbol":"AAA","quantity":10})",                           // no value at all
             R"([{"symbol":"AAA","quantity":10,"lastPrice":25}])",          // not an object
         }) {
        EXPECT_FALSE(row(json, text)) << text;
    }
}

TEST(FidelityPositionWalk, accountInheritance) {
    test::JsonFixture json;
    // Trace: the outer object gives X1 and Outer. The first account overrides the id with X2 but
    // has no name, so its row keeps Outer. The second account gives X3 and Inner. The last row's
    // own X4 and Own win over both.
    const auto rows = known(json, R"({"accountNumber":"X1","accountName":"Outer","accounts":[
        {"acctNum":"X2","positions":[{"symbol":"AAA","quantity":1,"lastPrice":10}]},
        {"acctNum":"X3","nickname":"Inner","holdings":[
            {"symbol":"BBB","quantity":1,"lastPrice":10},
            {"symbol":"CCC","quantity":1,"lastPrice":10,"acctNum":"X4","acctName":"Own"}]}]})");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].accountId, u"X2");
    EXPECT_EQ(rows[0].accountName, u"Outer");
    EXPECT_EQ(rows[1].accountId, u"X3");
    EXPECT_EQ(rows[1].accountName, u"Inner");
    EXPECT_EQ(rows[2].accountId, u"X4");
    EXPECT_EQ(rows[2].accountName, u"Own");
}

TEST(FidelityPositionWalk, knownWalkReadsOnlyListKeys) {
    test::JsonFixture json;
    // Any case of a list key; nested lists inside rows are found too.
    auto rows = known(json, R"({"data":{"POSITIONS":[
        {"symbol":"AAA","quantity":1,"lastPrice":10,"holdingList":[{"symbol":"BBB","quantity":2,"lastPrice":5}]}]}})");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].symbol, u"AAA");
    EXPECT_EQ(rows[1].symbol, u"BBB");

    // An array under another key is only searched deeper; a list key holding an object too.
    rows = known(json, R"({"rows":[{"symbol":"AAA","quantity":1,"lastPrice":10}],
        "positions":{"symbol":"BBB","quantity":1,"lastPrice":10,
                     "holdings":[{"symbol":"CCC","quantity":1,"lastPrice":10}]}})");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].symbol, u"CCC");
}

TEST(FidelityPositionWalk, likelyWalkTakesRowLikeObjects) {
    test::JsonFixture json;
    const char* response = R"({"acctNum":"X1","nickname":"Mine","data":[
        {"symbol":"AAA","quantity":1,"lastPrice":10},
        {"symbol":"BBB","quantity":1,"description":"Bee","marketValue":5},
        {"symbol":"TOTAL","quantity":1,"lastPrice":10},
        {"symbol":"CCC","quantity":0,"lastPrice":10},
        {"symbol":"DDD","quantity":1}]})";
    // data is not a list key, so the known walk finds nothing here.
    EXPECT_TRUE(known(json, response).isEmpty());
    const auto rows = likely(json, response);
    // TOTAL, the zero quantity and DDD with no price or value are dropped; AAA takes the account
    // id and nickname from the enclosing object.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].symbol, u"AAA");
    EXPECT_EQ(rows[0].accountId, u"X1");
    EXPECT_EQ(rows[0].accountName, u"Mine");
    EXPECT_EQ(rows[1].symbol, u"BBB");
}

TEST(FidelityPositionWalk, looksLikePositionRow) {
    test::JsonFixture json;
    const struct {
        const char* object;
        bool expected;
    } cases[] = {
        {R"({"symbol":"AAA","quantity":1,"marketVal":10})", true},
        {R"({"symbol":"AAA","quantity":1,"price":10})", true},
        {R"({"symbol":"aaa","quantity":1,"name":"A"})", true},
        {R"({"symbol":"AAA","quantity":1})", false},
        {R"({"symbol":"AAA","quantity":-1,"price":10})", false},
        {R"({"symbol":"12345678","quantity":1,"price":10})", false},
        {R"({"security":{"symbol":"AAA","quantity":1},"quote":{"last":3}})", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Walk::looksLikePositionRow(json.object(c.object)), c.expected) << c.object;
    }
}

TEST(FidelityPositionWalk, firstSaneMarket) {
    test::JsonFixture json;
    const struct {
        const char* object;
        double expected;
    } cases[] = {
        {R"({"marketVal":5,"marketValDetail":{"marketVal":7}})", 5},
        {R"({"marketVal":-5,"marketValueDetail":{"marketVal":7}})", 7},
        {R"({"marketVal":20000001,"currentValue":9})", 9},
        {R"({"marketVal":20000000})", 20000000},
        {R"({"marketVal":-5,"currentValue":-9})", 0},
        {R"({})", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Walk::firstSaneMarket(json::KeyedObject(json.object(c.object))), c.expected)
            << c.object;
    }
}

}  // namespace
}  // namespace holdara
