#pragma once

#include <QString>
#include <array>

#include "store/settings_catalogue.h"

namespace holdara {

// The refresh interval, shared by the application's timer and the widgets.
struct RefreshSettings {
    struct Option {
        const char* label;    // in the settings' picker
        const char* cadence;  // alone, where it must say what it is
        double seconds;
    };
    // Texts are marked for translation here and translated where shown.
    static constexpr std::array<Option, 5> options{{
        {QT_TRANSLATE_NOOP("RefreshSettings", "15 minutes"),
         QT_TRANSLATE_NOOP("RefreshSettings", "Every 15 minutes"), 900},
        {QT_TRANSLATE_NOOP("RefreshSettings", "30 minutes"),
         QT_TRANSLATE_NOOP("RefreshSettings", "Every 30 minutes"), 1800},
        {QT_TRANSLATE_NOOP("RefreshSettings", "1 hour"),
         QT_TRANSLATE_NOOP("RefreshSettings", "Every hour"), 3600},
        {QT_TRANSLATE_NOOP("RefreshSettings", "2 hours"),
         QT_TRANSLATE_NOOP("RefreshSettings", "Every 2 hours"), 7200},
        {QT_TRANSLATE_NOOP("RefreshSettings", "4 hours"),
         QT_TRANSLATE_NOOP("RefreshSettings", "Every 4 hours"), 14400},
    }};
    // One hour: what a user who never chose gets, and "Reset to default" restores.
    static constexpr double defaultSeconds = Settings::refreshInterval.fallback;

    // The stored interval when above 0, else the default.
    static double seconds();
    static void setSeconds(double seconds);
    // The translated cadence ("Every hour") of the option that matches
    // `seconds()` exactly, else that of the default.
    static QString cadence();
    // The same for a given interval.
    static QString cadence(double seconds);
};

// The font scale of the portfolio panels, shared with the widgets.
struct DisplaySettings {
    struct Option {
        const char* label;
        double scale;
    };
    static constexpr std::array<Option, 4> options{
        {{QT_TRANSLATE_NOOP("DisplaySettings", "Small"), 0.85},
         {QT_TRANSLATE_NOOP("DisplaySettings", "Default"), 1.0},
         {QT_TRANSLATE_NOOP("DisplaySettings", "Large"), 1.2},
         {QT_TRANSLATE_NOOP("DisplaySettings", "Extra large"), 1.4}}};

    static constexpr double defaultScale = Settings::panelFontScale.fallback;

    // Whether `scale` lies within the range the options span.
    static bool offers(double scale);
    // The stored scale when the options' range holds it, else the default:
    // the one reader for every program, so that no stored number can make
    // texts thousands of pixels high.
    static double fontScale();
    // Stores `scale`, or the default when the range does not hold it.
    static void setFontScale(double scale);
};

}  // namespace holdara
