/*
 * Tests displaySymbol and displayName, and Position's displayLabel and displayAccountName, which
 * the cases expect to show text the same way. Symbols lose format characters (direction controls,
 * zero-width characters, the byte order mark, tag characters), line breaks and control characters,
 * but keep emoji, markup and accented letters. Names have each line break replaced by a space and
 * are wrapped in U+2068 and U+2069 when they contain right-to-left letters or direction controls.
 */
#include "model/display_text.h"

#include <gtest/gtest.h>

#include "model/position.h"
#include "support/qt_printers.h"

namespace holdara {
namespace {

TEST(DisplayTextTest, SymbolsKeepNoFormatCharactersNorLineBreaks) {
    const struct {
        const char16_t* symbol;
        const char16_t* shown;
    } cases[] = {
        {u"AAPL", u"AAPL"},
        {u"\u202eLPAA", u"LPAA"},
        {u"A\u200bB\u200dC\u2060D", u"ABCD"},
        {u"\u2066BRK.B\u2069", u"BRK.B"},
        {u"\ufeffVTI", u"VTI"},
        {u"VT\U000E0041I", u"VTI"},
        {u"\U0001F600X", u"\U0001F600X"},
        {u"AB\nCD\r\nEF\u2028GH", u"ABCDEFGH"},
        {u"X\tY\u0001Z", u"XYZ"},
        {u"<b>BIG</b>", u"<b>BIG</b>"},
        {u"\u00c9T\u00c9", u"\u00c9T\u00c9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(displaySymbol(QString::fromUtf16(c.symbol)), QString::fromUtf16(c.shown));
    }
}

TEST(DisplayTextTest, NamesAreOnOneLineAndIsolatedWhenTheyCanMoveText) {
    const struct {
        const char16_t* name;
        const char16_t* shown;
    } cases[] = {
        {u"Individual Brokerage", u"Individual Brokerage"},
        {u"Line one\nline two\r\nthree", u"Line one line two  three"},
        {u"Para\u2029graph", u"Para graph"},
        {u"\u202eTNUOCCA", u"\u2068\u202eTNUOCCA\u2069"},
        {u"\u05d7\u05e9\u05d1\u05d5\u05df", u"\u2068\u05d7\u05e9\u05d1\u05d5\u05df\u2069"},
        {u"Roth \u2067IRA", u"\u2068Roth \u2067IRA\u2069"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(displayName(QString::fromUtf16(c.name)), QString::fromUtf16(c.shown));
    }
}

TEST(DisplayTextTest, PositionsShowTheirTextsThatWay) {
    Position p;
    p.symbol = QStringLiteral("\u202eLPAA");
    // Makes 150 "x\n" pairs, so the name holds 150 line breaks, and none may remain once it is
    // shown.
    p.accountName = QString(150, u'x').replace(u'x', QStringLiteral("x\n"));
    EXPECT_EQ(p.displayLabel(), QStringLiteral("LPAA"));
    EXPECT_FALSE(p.displayAccountName().contains(u'\n'));
    // With no account name, the account id is shown, and it is isolated because it starts with a
    // direction control.
    p.accountName.reset();
    p.accountId = QStringLiteral("\u202e123");
    EXPECT_EQ(p.displayAccountName(), QStringLiteral("\u2068\u202e123\u2069"));
}

}  // namespace
}  // namespace holdara
