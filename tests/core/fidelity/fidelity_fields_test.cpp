/*
 * Checks FidelityFieldTable name lookup and FidelityFields, which answers table ids against a JSON
 * object and any added layers. Names resolve without regard to case, including Unicode lowering
 * such as the Kelvin sign, and anything else resolves to none. FidelityFields can be built
 * directly with addLayer or from a layered KeyedObject through of. Either way it must give the
 * same answer as KeyedObject::get for every table name.
 */
#include "fidelity/fidelity_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "core/fidelity/json_fixture.h"

namespace holdara {
namespace {

using Table = FidelityFieldTable;

// Renders a found value as minified JSON and a missing one as a marker, so found and missing
// values compare as plain strings.
std::string text(json::MaybeElement value) {
    return value ? simdjson::minify(*value) : std::string("<missing>");
}

TEST(FidelityFieldTable, everyNameFindsItselfInAnyCase) {
    // Each name must come back as its own index whether given as is or fully upper-cased;
    // findLowered is handed the table name unchanged.
    for (size_t i = 0; i < Table::count; ++i) {
        const std::string name(Table::names[i]);
        std::string upper = name;
        for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(Table::find(name), i) << name;
        EXPECT_EQ(Table::find(upper), i) << upper;
        EXPECT_EQ(Table::findLowered(name), i) << name;
    }
}

TEST(FidelityFieldTable, otherNames) {
    // Near misses such as a prefix, a longer word, another word or a 200-character key give none,
    // and a trailing É does not fold away.
    const struct {
        std::string key;
        Table::Id expected;
    } cases[] = {
        {"", Table::none},
        {"symbo", Table::none},
        {"symbols", Table::none},
        {"value", Table::none},
        {std::string(200, 'a'), Table::none},
        {"TodaysGainLossPct", Table::idOf("todaysgainlosspct")},
        // The Kelvin sign lowers to an ASCII "k".
        {"tic\u212Aer", Table::idOf("ticker")},
        {"SYMBOL\u00C9", Table::none},
        // A long name that lowers to a known one.
        {"\u212A" + std::string(40, 'x'), Table::none},
    };
    for (const auto& c : cases) EXPECT_EQ(Table::find(c.key), c.expected) << c.key;
}

// The fields answer as the keyed view does, layers and colliding names included.
TEST(FidelityFields, answersAsTheKeyedView) {
    test::JsonFixture json;
    // The rows mix case variants of one name, names split across layers, a Kelvin-sign key, a null
    // value and an empty object.
    const char* rows[] = {
        R"({"Symbol":"A","symbol":"B","QTY":1,"qty":2,"name":{"value":"x"}})",
        R"({"instrument":{"symbol":"C","Quantity":3},"ticker":"D","quote":{"quantity":4,"last":5}})",
        R"({"tic\u212Aer":"E","TICKER":"F","nickname":null,"acctNum":"Z1"})",
        R"({})",
    };
    // Per row, the layers are the object, then its instrument sub-object, then its quote
    // sub-object; both sides get them in the same order so their answers can be compared.
    for (const char* row : rows) {
        const json::Object object = json.object(row);
        const json::MaybeElement detail = json::KeyedObject(object).get("instrument");
        const json::MaybeElement quote = json::KeyedObject(object).get("quote");
        std::vector<json::Object> more;
        if (detail) more.push_back(detail->get_object().value());
        if (quote) more.push_back(quote->get_object().value());

        const json::KeyedObject keyed = json::KeyedObject::layered(object, more);
        FidelityFields fields(object);
        for (const json::Object& layer : more) fields.addLayer(layer);
        const FidelityFields fromKeyed = FidelityFields::of(keyed);
        // Every table id is checked, so a missing field must be missing on both sides, not just a
        // present one equal.
        for (size_t i = 0; i < Table::count; ++i) {
            const std::string expected = text(keyed.get(Table::names[i]));
            EXPECT_EQ(text(fields.get(Table::Id(i))), expected) << row << " " << Table::names[i];
            EXPECT_EQ(text(fromKeyed.get(Table::Id(i))), expected) << row << " " << Table::names[i];
        }
    }
}

}  // namespace
}  // namespace holdara
