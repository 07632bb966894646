#include "json/fitted_text.h"

#include <gtest/gtest.h>

#include <string>

namespace holdara::json {
namespace {

constexpr size_t depth = 1024;

TEST(FittedTextTest, ValuesThatDoNotFitAreMadeToFit) {
    const struct {
        std::string text;
        std::string fitted;
    } cases[] = {
        // Integers beyond 64 bits: their nearest double, written so that it reads as one.
        {R"({"id":18446744073709551616})", R"({"id":1.8446744073709552e+19})"},
        {R"([-9223372036854775809])", R"([-9.223372036854776e+18])"},
        {R"([123456789012345678901234567890, 1])", R"([1.2345678901234568e+29, 1])"},
        // Beyond a double's range: the member is left out; an element becomes null.
        {R"({"a":1e400,"b":2})", R"({"b":2})"},
        {R"({"b":2,"a":-1E+400})", R"({"b":2})"},
        {R"({ "a" : 1e400 , "b" : 1e400 })", R"({  })"},
        {R"({"a":{"x":0.5e400},"b":[2e308, 1.5e308]})", R"({"a":{},"b":[null, 1.5e308]})"},
        {"[1" + std::string(400, '0') + "]", "[null]"},
        {"1e400", "null"},
        // Too small for a double is no fault: it stays and reads as 0.
        {R"([1e400, 1e-400])", R"([null, 1e-400])"},
        // Unpaired surrogates, in values and in keys; a pair stays.
        {R"(["\ud800"])", R"(["\ufffd"])"},
        {R"(["x\uDC00y"])", R"(["x\ufffdy"])"},
        {R"(["\ud800\u0041", "\ud83d\ude00"])", R"(["\ufffd\u0041", "\ud83d\ude00"])"},
        {R"(["\ud800\ud800\udc00"])", R"(["\ufffd\ud800\udc00"])"},
        {R"({"\udbff":1})", R"({"\ufffd":1})"},
        // An escaped backslash before "u" is no escape.
        {R"(["\\ud800", "\ud800"])", R"(["\\ud800", "\ufffd"])"},
    };
    for (const auto& c : cases) {
        const auto fitted = fittedText(c.text, depth);
        ASSERT_TRUE(fitted) << c.text;
        EXPECT_EQ(*fitted, c.fitted) << c.text;
    }
}

TEST(FittedTextTest, NothingWhenNothingNeedsToChangeOrTheTextIsNotJson) {
    const std::string deep = std::string(1025, '[') + "1e400" + std::string(1025, ']');
    const std::string deepEnough = std::string(1024, '[') + "1e400" + std::string(1024, ']');
    const char* cases[] = {
        // Nothing to fit.
        R"({"a":[1,-2.5e10,"\u00e9\ud83d\ude00",true,false,null,18446744073709551615]})",
        R"([-9223372036854775808, 1e-400])",
        // Not JSON, even where a value would have needed fitting.
        R"({"a":1e400,})",
        R"({"a":1e400 "b":1})",
        R"([1e400,])",
        R"([01, 1e400])",
        R"([1., 1e400])",
        R"([-, 1e400])",
        R"([1e, 1e400])",
        R"(["\x", "\ud800"])",
        R"(["\u12", "\ud800"])",
        "[\"\x01\", \"\\ud800\"]",
        R"(["\ud800)",
        R"([1e400)",
        R"([1e400] 1)",
        R"({"a" 1e400})",
        R"({1e400:1})",
        R"([1e400}])",
        R"([tru, 1e400])",
        "",
        deep.c_str(),
    };
    for (const char* text : cases) {
        EXPECT_FALSE(fittedText(text, depth)) << text;
    }
    EXPECT_TRUE(fittedText(deepEnough, depth));
}

}  // namespace
}  // namespace holdara::json
