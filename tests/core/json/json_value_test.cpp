/*
 * Tests two static helpers of JSONValue: money, which reads an amount out of display text such as
 * a price or a percent, and number, which turns any JSON value into a double. Each money row pairs
 * a text with the optional the cases expect, so a refused text shows up as an empty optional
 * rather than as zero.
 */
#include "json/json_value.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <cmath>

#include "support/parsed_json.h"

namespace holdara {
namespace {

// The rows show that trailing words or a suffix are accepted only after a currency sign: "12
// shares" and "1.2M" give nothing, while "$12 shares" gives 12 and "$1.2M" gives 1.2.
TEST(JSONValueTest, Money) {
    const struct {
        const char* text;
        std::optional<double> expected;
    } cases[] = {
        {"$1,234.56", 1234.56},
        {"(1,234.56)", -1234.56},
        {"-12.5%", -12.5},
        {"+3.10", 3.1},
        {"\u22123.10", 3.1},
        {"$-5.00", 5},
        {"1.2.3", {}},
        {"--", {}},
        {"0", {}},
        {"$0", {}},
        {"0.00", 0},
        {"$0.00", 0},
        {"12 shares", {}},
        {"$12 shares", 12},
        {"USD 12", {}},
        {"1.2M", {}},
        {"$1.2M", 1.2},
        {"N/A", {}},
        {"", {}},
        {".", {}},
        {"  \n $7.5 \t", 7.5},
        {"5.", 5},
        {".5", 0.5},
        {"\u00a0$3\u00a0", 3},
        // Long digit runs round as the decimal text does.
        {"9007199254740993", 9007199254740993.0},
        {"$1,234,567,890.123456789", 1234567890.123456789},
        {"0.30000000000000004441", 0.30000000000000004441},
        {"12345678901234567890.5", 12345678901234567890.5},
    };
    for (const auto& c : cases) {
        // Comparing optionals checks presence and value together, so the long digit rows need
        // exactly the double that the compiler makes from the same decimal literal.
        EXPECT_EQ(JSONValue::money(c.text), c.expected) << c.text;
    }
}

// EXPECT_EQ treats -0.0 and 0.0 as equal, so only the signbit check shows that "(0.00)" keeps its
// minus sign.
TEST(JSONValueTest, MoneyKeepsTheSignOfANegativeZero) {
    const auto value = JSONValue::money("(0.00)");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, 0);
    EXPECT_TRUE(std::signbit(*value));
}

TEST(JSONValueTest, MoneyRefusesAmountsBeyondADouble) {
    // Four hundred nines lie beyond the largest double, and money gives no value for them rather
    // than an infinity.
    EXPECT_FALSE(JSONValue::money(std::string(400, '9')).has_value());
}

TEST(JSONValueTest, Number) {
    const test::ParsedJson json(
        R"({"text":"abc","money":"$2.50","yes":true,"no":false,"null":null,"obj":{"a":1},
            "arr":[1],"int":-7,"big":18446744073709551615,"dbl":1.25})");
    const json::Object o = json.object();
    const struct {
        const char* key;
        double expected;
    } cases[] = {
        {"text", 0},   {"money", 2.5}, {"yes", 1},
        {"no", 0},     {"null", 0},    {"obj", 0},
        {"arr", 0},    {"int", -7},    {"big", 18446744073709551615.0},
        {"dbl", 1.25},
    };
    // Strings are read as money ("$2.50" gives 2.5, "abc" gives 0), true gives 1, and false, null,
    // objects and arrays give 0.
    for (const auto& c : cases) {
        EXPECT_EQ(JSONValue::number(o[c.key].value()), c.expected) << c.key;
    }
    EXPECT_EQ(JSONValue::number(std::nullopt), 0);
}

}  // namespace
}  // namespace holdara
