/*
 * Tests ThemeColors, the colour arithmetic behind the views' text. contrast() gives the ratio
 * between a text colour and a background colour. The derived colours (secondary text, green, red,
 * and the card tint composited with over()) must clear minimumTextContrast on both light and dark
 * window palettes. The first test pins contrast() to known ratios, and the second walks every
 * combination of palette, text and background.
 */
#include "views/theme_colors.h"

#include <gtest/gtest.h>

namespace holdara::views {
namespace {

TEST(ThemeColorsTest, ContrastRatioOfKnownPairs) {
    const struct {
        QColor text;
        QColor background;
        double ratio;
    } cases[] = {
        {Qt::black, Qt::white, 21},
        {Qt::white, Qt::black, 21},
        {QColor(0x777777), Qt::white, 4.48},
        {QColor(0x767676), Qt::white, 4.54},
        {QColor(0, 0, 0, 0), Qt::white, 1},  // a transparent text is no text
        {QColor(0x2e3436), QColor(0x2e3436), 1},
    };
    // Ratios run from 1 for identical colours to 21 for black and white, in either order. Two
    // greys one step apart land at 4.48 and 4.54, either side of 4.5. A fully transparent text
    // counts as the background itself.
    for (const auto& c : cases) {
        EXPECT_NEAR(ThemeColors::contrast(c.text, c.background), c.ratio, 0.01)
            << c.text.name(QColor::HexArgb).toStdString();
    }
}

// Every text the views draw, over the window colour and over a card's tint,
// in the palettes desktops here give Qt: the GTK platform theme's Adwaita
// (light and dark), Qt's own Fusion palette and KDE's Breeze.
TEST(ThemeColorsTest, EveryTextReachesTheMinimumContrastInLightAndDark) {
    const struct {
        const char* name;
        QColor window;
        QColor windowText;
        bool dark;
    } palettes[] = {
        {"Adwaita", QColor(0xf6f5f4), QColor(0x2e3436), false},
        {"Adwaita dark", QColor(0x353535), QColor(0xeeeeec), true},
        {"Fusion", QColor(0xefefef), QColor(Qt::black), false},
        {"Breeze", QColor(0xeff0f1), QColor(0x232629), false},
        {"Breeze dark", QColor(0x31363b), QColor(0xfcfcfc), true},
        {"white", QColor(0xffffff), QColor(Qt::black), false},
    };
    const ThemeColors colors;
    for (const auto& p : palettes) {
        // ASSERT rather than EXPECT: green and red are chosen by the palette's darkness flag, so a
        // palette misjudged here would make its colour checks meaningless.
        ASSERT_EQ(colors.isDark(p.window), p.dark) << p.name;
        const struct {
            const char* name;
            QColor color;
        } texts[] = {
            {"text", p.windowText},
            {"secondary", colors.secondaryText(p.windowText)},
            {"green", colors.green(p.dark)},
            {"red", colors.red(p.dark)},
        };
        // The card background is the tint laid over the window colour, so each text is tried on
        // both surfaces it is drawn on.
        const struct {
            const char* name;
            QColor color;
        } backgrounds[] = {
            {"window", p.window},
            {"card", ThemeColors::over(colors.cardTint(p.windowText), p.window)},
        };
        // Four texts over two backgrounds give eight contrast checks per palette, and 48 across
        // the six palettes.
        for (const auto& text : texts) {
            for (const auto& background : backgrounds) {
                EXPECT_GE(ThemeColors::contrast(text.color, background.color),
                          ThemeColors::minimumTextContrast)
                    << p.name << ": " << text.name << " on " << background.name;
            }
        }
    }
}

}  // namespace
}  // namespace holdara::views
