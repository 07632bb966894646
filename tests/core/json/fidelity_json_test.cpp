/*
 * Tests FidelityJSON's helpers over parsed JSON. keyed gives an object whose keys are fully
 * lower-cased. nested, string, firstString and firstNumber read values by lists of such keys. walk
 * visits every object in a tree, and getContextPerson finds the person record in a list of
 * responses.
 */
#include "json/fidelity_json.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QStringList>

#include "json/json_value.h"
#include "support/parsed_json.h"

namespace holdara {
namespace {

using json::keys;

// Turns an optional view into an optional owned string for comparing with literals.
std::optional<std::string> owned(std::optional<std::string_view> v) {
    return v ? std::optional<std::string>(*v) : std::nullopt;
}

TEST(FidelityJSONTest, KeyedLooksUpInAnyCase) {
    const test::ParsedJson json(
        R"({"AcctNum":"Z1","DESCRIPTION":"x","Straße":1,"ΣΊΣΥΦΟΣ":2,"\u212aey":3})");
    const json::KeyedObject keyed = FidelityJSON::keyed(json.object());
    EXPECT_TRUE(keyed.contains("acctnum"));
    EXPECT_TRUE(keyed.contains("description"));
    EXPECT_TRUE(keyed.contains("straße"));
    // Full Unicode lower-casing: final sigma and the Kelvin sign.
    EXPECT_TRUE(keyed.contains("σίσυφος"));
    EXPECT_TRUE(keyed.contains("key"));
    // Lookups use the lower-cased key only and must match it whole.
    EXPECT_FALSE(keyed.contains("AcctNum"));
    EXPECT_FALSE(keyed.contains("acct"));
}

TEST(FidelityJSONTest, CollidingKeysYieldOneOfTheValues) {
    const test::ParsedJson json(R"({"Symbol":"A","symbol":"B"})");
    const auto value =
        owned(FidelityJSON::firstString(FidelityJSON::keyed(json.object()), keys({"symbol"})));
    ASSERT_TRUE(value.has_value());
    // Keys that lower-case alike collide, and the test allows either value to win.
    EXPECT_TRUE(*value == "A" || *value == "B");
}

TEST(FidelityJSONTest, NestedTakesTheFirstObjectValuedKey) {
    const test::ParsedJson json(R"({"A":"text","b":[1],"C":{"Inner":1},"d":{"other":2}})");
    const json::KeyedObject keyed = FidelityJSON::keyed(json.object());
    // Keys are tried in the given order. The string under a and the array under b are passed over,
    // so c's object is returned; when no key names an object, the result is empty.
    EXPECT_TRUE(FidelityJSON::nested(keyed, keys({"a", "b", "c", "d"})).contains("inner"));
    EXPECT_TRUE(FidelityJSON::nested(keyed, keys({"a", "b"})).empty());
    EXPECT_TRUE(FidelityJSON::nested(keyed, keys({"missing"})).empty());
}

TEST(FidelityJSONTest, StringTrimsAndRefusesNonText) {
    const test::ParsedJson json(R"({"a":" ABC ","b":"   ","c":123,"d":null,"e":"\n x\u2003"})");
    const json::Object o = json.object();
    // string trims whitespace, including the Unicode em space in e. It gives nothing for blank
    // text, numbers, null or no value.
    EXPECT_EQ(owned(FidelityJSON::string(o["a"].value())), "ABC");
    EXPECT_FALSE(FidelityJSON::string(o["b"].value()));
    EXPECT_FALSE(FidelityJSON::string(o["c"].value()));
    EXPECT_FALSE(FidelityJSON::string(o["d"].value()));
    EXPECT_EQ(owned(FidelityJSON::string(o["e"].value())), "x");
    EXPECT_FALSE(FidelityJSON::string(std::nullopt));
}

TEST(FidelityJSONTest, FirstStringUnwrapsValueAndAmount) {
    const test::ParsedJson json(
        R"({"num":123,"wrapped":{"Value":" ABC "},"amt":{"amount":"X"},"plain":"P",
            "nullvalue":{"value":null,"amount":"ignored"},"obj":{"other":"Z"}})");
    const json::KeyedObject keyed = FidelityJSON::keyed(json.object());
    // A number under num is skipped, while an object is read through its value or amount key,
    // matched in any case and trimmed.
    EXPECT_EQ(owned(FidelityJSON::firstString(keyed, keys({"num", "wrapped"}))), "ABC");
    EXPECT_EQ(owned(FidelityJSON::firstString(keyed, keys({"amt"}))), "X");
    // "value" wins even when null, so the object yields nothing and the next key is tried.
    EXPECT_EQ(owned(FidelityJSON::firstString(keyed, keys({"nullvalue", "obj", "plain"}))), "P");
    EXPECT_FALSE(FidelityJSON::firstString(keyed, keys({"num", "obj", "none"})));
}

TEST(FidelityJSONTest, FirstNumberPassesOverZeros) {
    const test::ParsedJson json(
        R"({"zero":0,"zerotext":"0.00","five":5,"wrapped":{"amount":"$1,000.50"},"t":true})");
    const json::KeyedObject keyed = FidelityJSON::keyed(json.object());
    // Zero, as a number or as text, is passed over while a later key has a non-zero number; with
    // none, the result is 0. The wrapped amount loses its dollar sign and grouping comma to give
    // 1000.5, and true reads as 1.
    EXPECT_EQ(FidelityJSON::firstNumber(keyed, keys({"zero", "zerotext", "five"})), 5);
    EXPECT_EQ(FidelityJSON::firstNumber(keyed, keys({"zero", "missing", "zerotext"})), 0);
    EXPECT_EQ(FidelityJSON::firstNumber(keyed, keys({"wrapped"})), 1000.5);
    EXPECT_EQ(FidelityJSON::firstNumber(keyed, keys({"t"})), 1);
}

TEST(FidelityJSONTest, WalkVisitsEachObjectOnceParentsFirst) {
    const test::ParsedJson json(
        R"([[{"id":"a","kids":[{"id":"b"},{"id":"c","more":{"id":"d"}}]}],[{"id":"e"}],5,"x"])");
    QStringList order;
    // walk goes depth first through arrays and objects, calling back on each object before its
    // children; the number and string at the top level are skipped.
    FidelityJSON::walk(json.root(), [&](json::Object o) {
        std::string_view id;
        if (!o["id"].get_string().get(id)) order << QString::fromUtf8(id.data(), id.size());
    });
    EXPECT_EQ(order, (QStringList{"a", "b", "c", "d", "e"}));
}

TEST(FidelityJSONTest, WalkSurvivesTheDeepestParsableNesting) {
    std::string deep;
    // 500 objects, each holding an array, make 1000 nested containers, within simdjson's default
    // depth limit of 1024; walk must reach all 500 objects.
    for (int i = 0; i < 500; ++i) deep += R"({"a":[)";
    deep += "1";
    for (int i = 0; i < 500; ++i) deep += "]}";
    const test::ParsedJson json(deep);
    int visited = 0;
    FidelityJSON::walk(json.root(), [&](json::Object) { ++visited; });
    EXPECT_EQ(visited, 500);
}

TEST(FidelityJSONTest, GetContextPersonFindsTheFirstPersonRecord) {
    const test::ParsedJson a(R"({"getContext":{"other":1}})");
    const test::ParsedJson b(R"([{"getContext":{"person":{"Name":"nested, ignored"}}}])");
    const test::ParsedJson c(R"({"GETCONTEXT":{"Person":{"Assets":[1]}}})");
    const test::ParsedJson d(R"({"getContext":{"person":{"assets":[2]}}})");
    // Responses are searched in order. a has getContext but no person, and b holds it only inside
    // an array. c matches GETCONTEXT in another case and wins over d. With only a and b, nothing
    // is found.
    const std::vector<json::Element> responses{a.root(), b.root(), c.root(), d.root()};
    const auto person = FidelityJSON::getContextPerson(responses);
    ASSERT_TRUE(person.has_value());
    EXPECT_TRUE(person->contains("assets"));
    EXPECT_EQ(JSONValue::number(person->get("assets")->at(0).value()), 1);

    const std::vector<json::Element> none{a.root(), b.root()};
    EXPECT_FALSE(FidelityJSON::getContextPerson(none).has_value());
}

TEST(FidelityJSONTest, ExactGetContextWinsOverOtherSpellings) {
    const test::ParsedJson json(
        R"({"getcontext":{"person":{"pick":"lower"}},"getContext":{"person":{"pick":"exact"}}})");
    const std::vector<json::Element> responses{json.root()};
    // When several spellings appear in one response, the exact getContext key is used over a
    // lower-cased one.
    const auto person = FidelityJSON::getContextPerson(responses);
    ASSERT_TRUE(person.has_value());
    EXPECT_EQ(owned(FidelityJSON::firstString(*person, keys({"pick"}))), "exact");
}

}  // namespace
}  // namespace holdara
