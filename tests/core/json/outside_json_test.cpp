/*
 * Tests parseOutside, which reads JSON text that simdjson's DOM parser refuses for large integers,
 * numbers beyond a double's range or unpaired surrogates, and still yields an Element. Each result
 * is printed back through minified and compared as compact text. Text with any other fault stays
 * refused, and the call returns simdjson's own error code.
 */
#include "json/outside_json.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace holdara::json {
namespace {

// simdjson's stream operator writes an element as compact JSON, so the expected texts carry no
// spaces.
std::string minified(Element e) {
    std::ostringstream out;
    out << e;
    return out.str();
}

// An out-of-range member is dropped and an out-of-range element becomes null, while an unpaired
// surrogate becomes U+FFFD, written here as its UTF-8 bytes EF BF BD.
TEST(OutsideJsonTest, ValidJsonTheFastParserRefusesIsRead) {
    const struct {
        const char* text;
        const char* read;
    } cases[] = {
        {R"({"a":1,"id":18446744073709551616})", R"({"a":1,"id":1.8446744073709552e+19})"},
        {R"({"a":1e400,"b":[1e400,2]})", R"({"b":[null,2]})"},
        {R"({"name":"A\ud800B"})",
         "{\"name\":\"A\xEF\xBF\xBD"
         "B\"}"},
        // Ordinary texts read as they are.
        {R"({"a":[1,2.5,"x"]})", R"({"a":[1,2.5,"x"]})"},
    };
    simdjson::dom::parser parser;
    for (const auto& c : cases) {
        Element root;
        ASSERT_EQ(parseOutside(parser, c.text).get(root), simdjson::SUCCESS) << c.text;
        EXPECT_EQ(minified(root), c.read) << c.text;
    }
}

// Overwriting the text with spaces once it has been read shows that the root reads from the given
// document and not from the text's buffer.
TEST(OutsideJsonTest, ReadsIntoAGivenDocumentThatOutlivesTheText) {
    simdjson::dom::parser parser;
    simdjson::dom::document document;
    Element root;
    {
        std::string text = R"({"q":[1e999,"\udc00",99999999999999999999]})";
        // Reserving SIMDJSON_PADDING bytes past the text's size gives simdjson the padding it
        // reads into.
        text.reserve(text.size() + simdjson::SIMDJSON_PADDING);
        ASSERT_EQ(parseOutside(parser, document, text, true).get(root), simdjson::SUCCESS);
        text.assign(text.size(), ' ');
    }
    // 99999999999999999999 comes back as 1e+20, its nearest double.
    EXPECT_EQ(minified(root), "{\"q\":[null,\"\xEF\xBF\xBD\",1e+20]}");
}

TEST(OutsideJsonTest, OtherFaultsStayRefusedWithTheFastParsersError) {
    // The big integer comes first, so the fast parser refuses it before it
    // reaches the nesting; the nesting still keeps the text refused.
    const std::string deep =
        "[18446744073709551616," + std::string(1100, '[') + std::string(1101, ']');
    const struct {
        std::string text;
        simdjson::error_code error;
    } cases[] = {
        {R"([01])", simdjson::NUMBER_ERROR},
        {R"(["\x"])", simdjson::STRING_ERROR},
        {R"({"a":1e400,})", simdjson::NUMBER_ERROR},
        {"[\"\xff\", 1e400]", simdjson::UTF8_ERROR},
        {R"({"a":1e400)", simdjson::TAPE_ERROR},
        {deep, simdjson::NUMBER_ERROR},
        {std::string(1100, '[') + std::string(1100, ']'), simdjson::DEPTH_ERROR},
    };
    simdjson::dom::parser parser;
    for (const auto& c : cases) {
        Element root;
        // Only the first 40 characters are printed, which keeps the deep rows' failure messages
        // short.
        EXPECT_EQ(parseOutside(parser, c.text).get(root), c.error) << c.text.substr(0, 40);
    }
}

}  // namespace
}  // namespace holdara::json
