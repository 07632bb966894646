#include "json/unicode_text.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace holdara::json {
namespace {

TEST(UnicodeTextTest, TrimSpace) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"  a b  ", "a b"},
        {"\t\n\r x \u00a0", "x"},
        {"\u2028\u3000y\u2029", "y"},
        {"   ", ""},
        {"", ""},
        {"z", "z"},
        {"\xff a", "\xff a"},  // malformed bytes are not space
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(trimSpace(in), out) << in;
}

TEST(UnicodeTextTest, UnicodeLower) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"AcctNum", "acctnum"}, {"ÄÖÜ", "äöü"}, {"\u212a", "k"},        {"İ", "i\u0307"},
        {"ΣΑΣ", "σας"},         {"", ""},       {"a\xffZ", "a\ufffdz"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(unicodeLower(in), out) << in;
}

TEST(UnicodeTextTest, EqualsLowered) {
    EXPECT_TRUE(equalsLowered("SYMBOL", "symbol"));
    EXPECT_TRUE(equalsLowered("\u212aey", "key"));
    EXPECT_FALSE(equalsLowered("SYMBOLS", "symbol"));
    // Only the first argument is lowered, so an uppercase second argument never matches.
    EXPECT_FALSE(equalsLowered("symbol", "SYMBOL"));
}

}  // namespace
}  // namespace holdara::json
