/*
 * Derives the text and tint colours from palette colours, and measures how well a text reads on a
 * background. Translucent colours are first composited over their background. Luminance is taken
 * from linearised sRGB channels. The contrast ratio compares the two luminances.
 */
#include "views/theme_colors.h"

#include <algorithm>
#include <cmath>

namespace holdara::views {

namespace {

QColor withAlpha(QColor color, double alpha) {
    // Replaces the colour's alpha rather than scaling it.
    color.setAlphaF(float(alpha));
    return color;
}

double channel(float value) {
    // Undoes the sRGB transfer curve for one channel in 0–1.
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    // Green weighs most, so a green text differs most in luminance from a blue one of equal
    // channels.
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

}  // namespace

bool ThemeColors::isDark(const QColor& window) const {
    // A window with HSL lightness below one half counts as dark.
    return window.toHsl().lightnessF() < 0.5;
}

// Darker and lighter than the usual green and red: on a light window the
// usual ones fall short of 4.5:1 on a card's tint.
QColor ThemeColors::green(bool dark) const {
    return QColor(dark ? 0x4ade80 : 0x116b35);
}

QColor ThemeColors::red(bool dark) const {
    return QColor(dark ? 0xfca5a5 : 0xb91c1c);
}

QColor ThemeColors::secondaryText(const QColor& windowText) const {
    return withAlpha(windowText, secondaryStrength);
}

QColor ThemeColors::cardTint(const QColor& windowText) const {
    return withAlpha(windowText, cardTintStrength);
}

QColor ThemeColors::over(const QColor& top, const QColor& bottom) {
    const QColor a = top.toRgb();
    const QColor b = bottom.toRgb();
    const float alpha = a.alphaF();
    // With alpha 0.75, a white channel over black gives 0.75. The result is opaque.
    auto mix = [alpha](float x, float y) { return x * alpha + y * (1 - alpha); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()),
                            mix(a.blueF(), b.blueF()));
}

double ThemeColors::contrast(const QColor& text, const QColor& background) {
    const double a = luminance(over(text, background));
    const double b = luminance(background);
    // Black on white gives (1 + 0.05) / (0 + 0.05) = 21; equal colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace holdara::views
