/*
 * Tests FigureText, which formats amounts, signed amounts, share counts and percents through
 * MoneyFormat unless the privacy mode hides them. It also tests the privacy request and raw-name
 * helpers. Under amounts, every figure but a percent becomes the one mask; under all, every figure
 * does.
 */
#include "format/figure_text.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <cmath>
#include <functional>

#include "format/money_format.h"

namespace holdara {
namespace {

using Format = std::function<QString(const FigureText&, double)>;

// One formatter method under test, with a name for failure traces.
struct FigureKind {
    const char* name;
    Format format;
    // Shown under "Hide amounts".
    bool percent;
};

const FigureKind kinds[] = {
    {"amount", &FigureText::usd, false},
    {"signed amount", &FigureText::signedUsd, false},
    {"quantity", &FigureText::shareCount, false},
    {"percent", &FigureText::percent, true},
};

// Zero, tiny, huge, negative and non-finite values, to show that the mask ignores both size and
// sign.
const double magnitudes[] = {0, -1234.56, 1e-7, -1e-7, 1e12, -1e12, NAN, INFINITY};

TEST(FigureTextTest, AHiddenFigureIsTheOneMaskWhateverItsSizeOrSign) {
    for (const PrivacyMode mode : {PrivacyMode::amounts, PrivacyMode::all}) {
        const FigureText figures(mode);
        for (const FigureKind& kind : kinds) {
            // all hides every kind; amounts hides every kind but percent.
            const bool hidden = mode == PrivacyMode::all || !kind.percent;
            for (const double value : magnitudes) {
                const QString text = kind.format(figures, value);
                SCOPED_TRACE(testing::Message()
                             << rawValue(mode) << ' ' << kind.name << ' ' << value);
                if (hidden) {
                    EXPECT_EQ(text, FigureText::mask());
                } else {
                    EXPECT_NE(text, FigureText::mask());
                }
            }
        }
    }
}

TEST(FigureTextTest, ShownFiguresAreTheLocalesTexts) {
    // With privacy off, each method returns the MoneyFormat text unchanged; under amounts, a
    // percent is still formatted.
    const FigureText off;
    EXPECT_EQ(off.usd(4737.5), MoneyFormat::usd(4737.5));
    EXPECT_EQ(off.signedUsd(-12.5), MoneyFormat::signedUsd(-12.5));
    EXPECT_EQ(off.shareCount(25), MoneyFormat::shareCount(25));
    EXPECT_EQ(off.percent(0.66), MoneyFormat::percent(0.66));
    EXPECT_EQ(FigureText(PrivacyMode::amounts).percent(0.66), MoneyFormat::percent(0.66));
}

TEST(FigureTextTest, TheMaskHoldsNoDigitSignOrCurrency) {
    // Checks each character, so the mask can never be read as a number, a sign, or a dollar or
    // percent figure.
    for (const QChar c : FigureText::mask()) {
        EXPECT_FALSE(c.isDigit() || c == u'-' || c == u'+' || c == u'$' || c == u'%')
            << int(c.unicode());
    }
}

TEST(PrivacyModeTest, RequestsTable) {
    const struct {
        const char* request;
        PrivacyMode current;
        PrivacyMode last;
        std::optional<PrivacyMode> expected;
    } cases[] = {
        {"off", PrivacyMode::all, PrivacyMode::all, PrivacyMode::off},
        {"amounts", PrivacyMode::off, PrivacyMode::all, PrivacyMode::amounts},
        {"all", PrivacyMode::off, PrivacyMode::amounts, PrivacyMode::all},
        {"toggle", PrivacyMode::off, PrivacyMode::amounts, PrivacyMode::amounts},
        {"toggle", PrivacyMode::off, PrivacyMode::all, PrivacyMode::all},
        // A last level of "off" is no hiding level: the default one stands.
        {"toggle", PrivacyMode::off, PrivacyMode::off, PrivacyMode::amounts},
        {"toggle", PrivacyMode::amounts, PrivacyMode::amounts, PrivacyMode::off},
        {"toggle", PrivacyMode::all, PrivacyMode::all, PrivacyMode::off},
        {"", PrivacyMode::off, PrivacyMode::amounts, std::nullopt},
        {"Amounts", PrivacyMode::off, PrivacyMode::amounts, std::nullopt},
        {"on", PrivacyMode::off, PrivacyMode::amounts, std::nullopt},
        {"amounts ", PrivacyMode::off, PrivacyMode::amounts, std::nullopt},
    };
    for (const auto& c : cases) {
        // requestedPrivacy maps a request and the current and last modes to a new mode. A named
        // level is taken as is. toggle from off goes to the last hiding level, and toggle from any
        // hiding level goes to off. Any other text, including wrong case or a trailing space,
        // gives nothing.
        EXPECT_EQ(requestedPrivacy(QString::fromLatin1(c.request), c.current, c.last), c.expected)
            << '"' << c.request << '"';
    }
}

TEST(PrivacyModeTest, RawNamesGoBothWays) {
    // Each mode's raw name must read back as that mode.
    for (const PrivacyMode mode : {PrivacyMode::off, PrivacyMode::amounts, PrivacyMode::all}) {
        const std::string_view raw = rawValue(mode);
        EXPECT_EQ(privacyModeFromRaw(QString::fromLatin1(raw.data(), qsizetype(raw.size()))), mode);
    }
}

}  // namespace
}  // namespace holdara
