/*
 * Checks how display builds an account's shown name from its type and brokerage subtype. Known
 * types map to fixed labels. Unknown ones are split on underscores, and each word is capitalised.
 * A margin subtype is appended to a brokerage label, but a cash subtype is not.
 */
#include "publicapi/public_account_name.h"

#include <gtest/gtest.h>

namespace holdara {
namespace {

// Turns a null pointer into an absent value, so the cases can tell a missing field from an empty
// one.
std::optional<QString> text(const char* value) {
    return value ? std::optional<QString>(QString::fromUtf8(value)) : std::nullopt;
}

TEST(PublicAccountName, Display) {
    const struct {
        const char* type;
        const char* brokerageType;
        const char* expected;
    } cases[] = {
        {nullptr, nullptr, "Account"},
        {"", nullptr, "Account"},
        {"brokerage", "margin", "Brokerage \u00B7 Margin"},
        {"BROKERAGE", "CASH", "Brokerage"},
        {"Brokerage", nullptr, "Brokerage"},
        {"traditional_ira", nullptr, "Traditional IRA"},
        {"ROTH_IRA", "MARGIN", "Roth IRA"},
        {"BOND_ACCOUNT", nullptr, "Bonds"},
        {"high_yield", nullptr, "High yield"},
        {"TREASURY", nullptr, "Treasury"},
        {"ENTITY", nullptr, "Entity"},
        {"RIA_ASSET", nullptr, "Managed"},
        {"custodial_ugma", nullptr, "Custodial Ugma"},
        {"IRA_ROLLOVER", nullptr, "Ira Rollover"},
        {"sep__ira", nullptr, "Sep  Ira"},
    };
    // Unknown types keep only each word's first letter in upper case. A doubled underscore leaves
    // an empty word and therefore two spaces, as in sep__ira. Labels match the whole type only, so
    // IRA_ROLLOVER is not treated as an IRA.
    for (const auto& c : cases) {
        EXPECT_EQ(PublicAccountName::display(text(c.type), text(c.brokerageType)),
                  QString::fromUtf8(c.expected))
            << (c.type ? c.type : "(none)");
    }
}

TEST(PublicAccountName, LabelsAreKeyedByUpperCaseType) {
    // Seven labels, each keyed in upper case, while display still matches lower-case types such as
    // brokerage.
    EXPECT_EQ(PublicAccountName::labels().size(), 7);
    for (auto it = PublicAccountName::labels().begin(); it != PublicAccountName::labels().end();
         ++it) {
        EXPECT_EQ(it.key(), it.key().toUpper());
    }
}

}  // namespace
}  // namespace holdara
