/*
 * Tests PageSkeleton::of, which pulls each JSON string of at least minLength characters out of a
 * page into strings and leaves a NUL-and-index placeholder in the text. It also tests unescaped
 * and unescapeInto, which decode those raw strings. Pages that only a full parse would read
 * exactly get no skeleton. Generated captures must keep every answer and the page text, in order.
 */
#include "fidelity/page_skeleton.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include "capture_parse/capture_generator.h"

namespace holdara {
namespace {

// Appended to a string's contents so that the string reaches minLength and is taken out.
const std::string tail(PageSkeleton::minLength, 'x');

// simdjson's own reading of a JSON string's contents.
std::string parsed(std::string_view contents) {
    simdjson::dom::parser parser;
    std::string_view text;
    // Wraps the raw contents in quotes so simdjson reads them as one JSON string, which is the
    // reference each unescaping result is checked against.
    const simdjson::padded_string json('"' + std::string(contents) + '"');
    if (parser.parse(json).get_string().get(text)) throw std::invalid_argument("not a string");
    return std::string(text);
}

TEST(PageSkeleton, longStringsStandAsPlaceholdersAndUnescapeAsTheParserReadsThem) {
    const char* const contents[] = {
        R"(plain)",
        R"(\"quoted\" \\ back\/slash)",
        R"(\b\f\n\r\t controls)",
        R"(\u00e9\u00C9 \u20ac \ud83d\ude00 \uD834\uDD1E)",
        R"(\u0000 a NUL)",
        "raw UTF-8 caf\xC3\xA9 \xF0\x9F\x98\x80",
    };
    for (const char* c : contents) {
        const std::string escaped = c + tail;
        // The short string stays in the text; only the long one becomes a placeholder.
        const std::string json = R"({"short":"a\"b","long":")" + escaped + R"(","n":[1,2.5]})";
        const std::optional<PageSkeleton> skeleton = PageSkeleton::of(json);
        ASSERT_TRUE(skeleton) << c;
        ASSERT_EQ(skeleton->strings.size(), 1u) << c;
        EXPECT_EQ(skeleton->strings[0], escaped);
        EXPECT_EQ(skeleton->text, R"({"short":"a\"b","long":"\u00000","n":[1,2.5]})");
        EXPECT_GE(skeleton->text.capacity() - skeleton->text.size(), simdjson::SIMDJSON_PADDING);
        // The literals are split so the index digit is not read as part of an octal escape. The
        // decoded placeholder is NUL then the index; index 1 has no string, and a plain 0 is no
        // placeholder.
        EXPECT_EQ(skeleton->longString(std::string_view("\0"
                                                        "0",
                                                        2)),
                  escaped);
        EXPECT_FALSE(
            skeleton->longString(std::string_view("\0"
                                                  "1",
                                                  2)));
        EXPECT_FALSE(skeleton->longString("0"));

        const std::string expected = parsed(escaped);
        EXPECT_EQ(unescaped(escaped), expected) << c;
        // The buffer starts longer than any result and holds leftover text. This shows that
        // unescapeInto writes over it and returns only the new text, with padding room after it.
        std::string buffer = "left over from a longer text, longer than the next one by far";
        buffer.resize(4000, 'y');
        const std::string_view view = unescapeInto(escaped, buffer);
        EXPECT_EQ(view, expected) << c;
        EXPECT_GE(buffer.size() - view.size(), simdjson::SIMDJSON_PADDING);
    }
}

// Pages that only a whole reading gives exactly as before get no skeleton.
TEST(PageSkeleton, noneWhereOnlyTheWholePageReadsExactly) {
    const std::string cases[] = {
        R"({"t":"\ud800)" + tail + R"("})",  // lone high surrogate
        R"({"t":"\udc00)" + tail + R"("})",  // lone low surrogate
        R"({"t":"\q)" + tail + R"("})",      // unknown escape
        R"({"t":"\u12G4)" + tail + R"("})",  // bad hex digit
        "{\"t\":\"\x01" + tail + "\"}",      // raw control character
        "{\"t\":\"\xC3\x28" + tail + "\"}",  // invalid UTF-8
        R"({"t":")" + tail,                  // never closed
        R"({"t":")" + tail + R"(\)",         // ends on a backslash
        R"(\{"t":")" + tail + R"("})",       // backslash outside a text
        R"({"t":"\u0000short"})",            // short text looking like a placeholder
    };
    for (const std::string& json : cases) EXPECT_FALSE(PageSkeleton::of(json)) << json;
    EXPECT_TRUE(PageSkeleton::of(R"({"t":"\u0001short"})"));
}

TEST(PageSkeleton, generatedPagesKeepEveryAnswerInPlace) {
    for (const bench::GeneratedCapture& capture :
         {bench::generateCapture(3, 30'000), bench::generateRealisticCapture(4, 60'000, 40)}) {
        const std::optional<PageSkeleton> skeleton = PageSkeleton::of(capture.pageJson);
        ASSERT_TRUE(skeleton);
        // Each answer, then the page's text.
        ASSERT_EQ(skeleton->strings.size(), capture.answers.size() + 1);
        for (size_t i = 0; i < capture.answers.size(); ++i) {
            EXPECT_EQ(unescaped(skeleton->strings[i]), capture.answers[i]);
        }
        EXPECT_EQ(unescaped(skeleton->strings.back()), capture.pageText);
        // Less than 1000 bytes left shows that every long string went out of the text.
        EXPECT_LT(skeleton->text.size(), 1000u);
    }
}

}  // namespace
}  // namespace holdara
