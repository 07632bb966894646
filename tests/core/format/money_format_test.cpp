/*
 * Tests MoneyFormatter, which formats dollar amounts, signed amounts, signed and unsigned
 * percents, moves and share counts in a given locale. It also tests the shared MoneyFormat
 * functions, which must match a formatter for the environment's locale. The tables pin en_US
 * output exactly. They then check that other locales place the currency sign, percent sign,
 * separators, digits and added plus where the locale itself would, with one currency or percent
 * sign per text.
 */
#include "format/money_format.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <cmath>

#include "support/temp_env.h"

namespace holdara {
namespace {

TEST(MoneyFormatTest, UsEnglishTable) {
    // A fixed locale, so the expected texts do not depend on the test machine.
    const MoneyFormatter f("en_US");
    const struct {
        QString actual;
        const char* expected;
    } cases[] = {
        {f.usd(1234.5), "$1,234.50"},
        {f.usd(-42), "-$42.00"},
        {f.usd(0), "$0.00"},
        {f.signedUsd(842.5), "+$842.50"},
        {f.signedUsd(-22), "-$22.00"},
        {f.signedUsd(0), "$0.00"},
        {f.signedUsd(-0.0), "$0.00"},
        {f.signedUsd(0.004), "+$0.00"},
        {f.signedUsd(-0.004), "-$0.00"},
        {f.percent(0.68), "+0.68%"},
        {f.percent(-0.25), "-0.25%"},
        {f.percent(0), "+0.00%"},
        {f.percent(0.004), "+0.00%"},
        {f.percent(-0.004), "-0.00%"},
        {f.percent(100), "+100.00%"},
        {f.movePercent(-3.14), "3.1%"},
        {f.movePercent(6.42), "6.4%"},
        {f.movePercent(2), "2.0%"},
        {f.movePercent(-0.04), "0.0%"},
        {f.shareCount(40), "40"},
        {f.shareCount(0.123456), "0.1235"},
        {f.shareCount(1234.5), "1,234.5"},
        {f.shareCount(2.50000), "2.5"},
    };
    // In en_US, a zero or negative-zero signed amount has no sign, while 0.004 keeps its plus
    // though it rounds to $0.00. Percents show a plus on zero. movePercent drops the sign and
    // keeps one decimal, so -3.14 gives 3.1%. Share counts keep up to four decimals without
    // trailing zeros, so 0.123456 gives 0.1235 and 2.50000 gives 2.5.
    for (const auto& c : cases) EXPECT_EQ(c.actual, QString::fromUtf8(c.expected));
}

TEST(MoneyFormatTest, ALocaleWithAnotherDollarSymbolChangesBothAmounts) {
    // en_CA writes the US dollar as US$, and the signed amount puts its plus right before it.
    const MoneyFormatter f("en_CA");
    EXPECT_EQ(f.usd(1234.5), QStringLiteral("US$1,234.50"));
    EXPECT_EQ(f.signedUsd(842.5), QStringLiteral("+US$842.50"));
    EXPECT_EQ(f.signedUsd(-22), QStringLiteral("-US$22.00"));
}

// Each locale's own texts for 1234.5, -1234.5 and 0 dollars: one currency
// symbol where the locale writes it, the plus of a signed amount where the
// locale writes its minus, and the locale's digits and separators.
TEST(MoneyFormatTest, AmountsAndSignedAmountsInOtherLocales) {
    const struct {
        const char* locale;
        const char16_t* amount;
        const char16_t* negative;
        const char16_t* zero;
        const char16_t* signedPositive;
    } cases[] = {
        {"en_US", u"$1,234.50", u"-$1,234.50", u"$0.00", u"+$1,234.50"},
        {"de_DE", u"1.234,50\u00a0$", u"-1.234,50\u00a0$", u"0,00\u00a0$", u"+1.234,50\u00a0$"},
        {"fr_FR", u"1\u202f234,50\u00a0$US", u"-1\u202f234,50\u00a0$US", u"0,00\u00a0$US",
         u"+1\u202f234,50\u00a0$US"},
        {"ja_JP", u"$1,234.50", u"-$1,234.50", u"$0.00", u"+$1,234.50"},
        // Arabic-Indic digits after a right-to-left mark; the sign is an
        // Arabic letter mark and the ASCII sign, in front of the number.
        {"ar_EG", u"\u200f\u0661\u066c\u0662\u0663\u0664\u066b\u0665\u0660\u00a0US$",
         u"\u061c-\u200f\u0661\u066c\u0662\u0663\u0664\u066b\u0665\u0660\u00a0US$",
         u"\u200f\u0660\u066b\u0660\u0660\u00a0US$",
         u"\u061c+\u200f\u0661\u066c\u0662\u0663\u0664\u066b\u0665\u0660\u00a0US$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const MoneyFormatter f(c.locale);
        const QString amount = QString::fromUtf16(c.amount);
        const QString negative = QString::fromUtf16(c.negative);
        const QString zero = QString::fromUtf16(c.zero);
        // A negative signed amount must match the plain negative amount, and zero, positive or
        // negative, has no sign.
        const struct {
            QString actual;
            QString expected;
        } calls[] = {
            {f.usd(1234.5), amount},
            {f.usd(-1234.5), negative},
            {f.usd(0), zero},
            {f.signedUsd(1234.5), QString::fromUtf16(c.signedPositive)},
            {f.signedUsd(-1234.5), negative},
            {f.signedUsd(0), zero},
            {f.signedUsd(-0.0), zero},
        };
        for (const auto& call : calls) {
            EXPECT_EQ(call.actual, call.expected);
            // Exactly one dollar sign, so a locale symbol such as US$ or $US is never doubled.
            EXPECT_EQ(call.actual.count(u'$'), 1) << call.actual.toStdString();
        }
    }
}

// Each locale's own texts for +0.68, -0.25, 0 and -0.0 percent and for the
// size of -0.66 percent: one percent sign where the locale writes it, and the
// plus where the locale's negative pattern writes its minus.
TEST(MoneyFormatTest, SignedPercentsInOtherLocales) {
    const struct {
        const char* locale;
        const char16_t* positive;
        const char16_t* negative;
        const char16_t* zero;
        const char16_t* negativeZero;
        const char16_t* size;
    } cases[] = {
        {"en_US", u"+0.68%", u"-0.25%", u"+0.00%", u"-0.00%", u"0.66%"},
        {"de_DE", u"+0,68\u00a0%", u"-0,25\u00a0%", u"+0,00\u00a0%", u"-0,00\u00a0%",
         u"0,66\u00a0%"},
        {"fr_FR", u"+0,68\u00a0%", u"-0,25\u00a0%", u"+0,00\u00a0%", u"-0,00\u00a0%",
         u"0,66\u00a0%"},
        {"ja_JP", u"+0.68%", u"-0.25%", u"+0.00%", u"-0.00%", u"0.66%"},
        // Arabic-Indic digits and percent sign; the sign is an Arabic letter
        // mark and the ASCII sign, in front of the number.
        {"ar_EG", u"\u061c+\u0660\u066b\u0666\u0668\u066a\u061c",
         u"\u061c-\u0660\u066b\u0662\u0665\u066a\u061c",
         u"\u061c+\u0660\u066b\u0660\u0660\u066a\u061c",
         u"\u061c-\u0660\u066b\u0660\u0660\u066a\u061c", u"\u0660\u066b\u0666\u0666\u066a\u061c"},
        // The percent sign comes before the number, after the sign.
        {"tr_TR", u"+%0,68", u"-%0,25", u"+%0,00", u"-%0,00", u"%0,66"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const MoneyFormatter f(c.locale);
        // Unlike signed amounts, a zero percent keeps a plus and a negative zero keeps a minus.
        // unsignedPercent gives the same text for -0.66 and 0.66.
        const struct {
            QString actual;
            const char16_t* expected;
        } calls[] = {
            {f.percent(0.68), c.positive},
            {f.percent(-0.25), c.negative},
            {f.percent(0), c.zero},
            {f.percent(-0.0), c.negativeZero},
            {f.unsignedPercent(-0.66), c.size},
            {f.unsignedPercent(0.66), c.size},
        };
        for (const auto& call : calls) {
            EXPECT_EQ(call.actual, QString::fromUtf16(call.expected));
            // Counts both the ASCII percent sign and the Arabic percent sign U+066A, so the ar_EG
            // texts also need exactly one.
            EXPECT_EQ(call.actual.count(u'%') + call.actual.count(u'\u066a'), 1)
                << call.actual.toStdString();
        }
    }
}

TEST(MoneyFormatTest, FollowsTheLocalesSeparators) {
    // de_DE uses a dot for grouping, a comma for decimals and a no-break space before the percent
    // sign.
    const MoneyFormatter f("de_DE");
    EXPECT_EQ(f.shareCount(1234.5), QStringLiteral("1.234,5"));
    EXPECT_EQ(f.percent(0.68), QStringLiteral("+0,68\u00a0%"));
    EXPECT_EQ(f.movePercent(-3.14), QStringLiteral("3,1\u00a0%"));
}

TEST(MoneyFormatTest, NotANumberIsHandedToTheFormatter) {
    // NaN is passed through rather than replaced: the amount holds the text NaN, and the signed
    // amount is neither empty nor the zero text.
    const MoneyFormatter f("en_US");
    EXPECT_TRUE(f.usd(NAN).contains(QStringLiteral("NaN"))) << f.usd(NAN).toStdString();
    EXPECT_FALSE(f.signedUsd(NAN).isEmpty());
    EXPECT_NE(f.signedUsd(NAN), f.signedUsd(0));
}

TEST(MoneyFormatTest, LocaleFromEnvironment) {
    const struct {
        const char* all;
        const char* numeric;
        const char* lang;
        const char* expected;
    } cases[] = {
        {"en_CA.UTF-8", "de_DE.UTF-8", "fr_FR", "en_CA"},
        {"", "de_DE.UTF-8@euro", "fr_FR", "de_DE"},
        {"", "", "fr_FR.UTF-8", "fr_FR"},
        {"", "", "C.UTF-8", "en_US"},
        {"POSIX", "", "", "en_US"},
        {"", "", "", "en_US"},
    };
    for (const auto& c : cases) {
        // The three variables are held by ScopedEnv for one iteration. LC_ALL wins over
        // LC_NUMERIC, which wins over LANG, and an empty value is passed over. The encoding and @
        // modifier are dropped, and C, POSIX or no value at all fall back to en_US.
        test::ScopedEnv all("LC_ALL", c.all), numeric("LC_NUMERIC", c.numeric),
            lang("LANG", c.lang);
        EXPECT_EQ(MoneyFormat::localeFromEnvironment(), c.expected) << c.all << c.numeric << c.lang;
    }
}

TEST(MoneyFormatTest, SharedFormatterUsesTheProcessLocale) {
    // scripts/test-session.sh runs the tests in en_US.UTF-8.
    const MoneyFormatter expected(MoneyFormat::localeFromEnvironment());
    // The shared functions must give the same texts as a formatter built directly for the
    // environment's locale.
    EXPECT_EQ(MoneyFormat::usd(-1234.5), expected.usd(-1234.5));
    EXPECT_EQ(MoneyFormat::signedUsd(3), expected.signedUsd(3));
    EXPECT_EQ(MoneyFormat::percent(-1), expected.percent(-1));
    EXPECT_EQ(MoneyFormat::shareCount(0.5), expected.shareCount(0.5));
}

}  // namespace
}  // namespace holdara
