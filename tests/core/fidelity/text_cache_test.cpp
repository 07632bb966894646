/*
 * Tests TextCache, which turns UTF-8 text into QStrings. It hands back one shared copy for
 * repeats, keeps plain and upper-cased forms apart, and must stay correct when entries clash.
 */
#include "fidelity/text_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace holdara {
namespace {

TEST(TextCache, repeatsShareOneCopy) {
    TextCache cache;
    const QString first = cache.text("X100001");
    const QString again = cache.text(std::string("X100001"));
    EXPECT_EQ(first, u"X100001");
    // Equal data pointers show that the second lookup shares the first copy.
    EXPECT_EQ(again.constData(), first.constData());
}

TEST(TextCache, upperAndPlainAreKeptApart) {
    TextCache cache;
    const struct {
        const char* text;
        const char16_t* plain;
        const char16_t* upper;
    } cases[] = {
        {"brk.b", u"brk.b", u"BRK.B"},
        {"stra\xc3\x9f"
         "e",
         u"straße", u"STRASSE"},
        {"", u"", u""},
    };
    // The ß case's literal is split so the e is not read as a further hex digit; upper-casing ß
    // gives SS, so the upper form is longer. upper is asked both before and after text, to show
    // the two forms never overwrite each other.
    for (const auto& c : cases) {
        EXPECT_EQ(cache.upper(c.text), QString::fromUtf16(c.upper)) << c.text;
        EXPECT_EQ(cache.text(c.text), QString::fromUtf16(c.plain)) << c.text;
        EXPECT_EQ(cache.upper(c.text), QString::fromUtf16(c.upper)) << c.text;
    }
}

TEST(TextCache, clashesStillGiveTheRightText) {
    TextCache cache;
    // More texts than the cache has places, twice over.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 5000; ++i) {
            const std::string text = "name " + std::to_string(i);
            ASSERT_EQ(cache.text(text), QString::fromStdString(text));
        }
    }
}

}  // namespace
}  // namespace holdara
