#pragma once

#include <QString>
#include <array>

namespace holdara {

// The refresh interval, shared by the application's timer and the widgets.
struct RefreshSettings {
    struct Option {
        const char* label;
        double seconds;
    };
    static constexpr std::array<Option, 5> options{{{"15 minutes", 900},
                                                    {"30 minutes", 1800},
                                                    {"1 hour", 3600},
                                                    {"2 hours", 7200},
                                                    {"4 hours", 14400}}};

    // One hour: what a user who never chose gets, and "Reset to default" restores.
    static constexpr double defaultSeconds = 3600;

    // The stored interval when above 0, else the default.
    static double seconds();
    static void setSeconds(double seconds);
    // The label of the option that matches `seconds()` exactly, else "1 hour".
    static QString label();
    // The same for a given interval.
    static QString label(double seconds);
};

// The font scale of the portfolio panels, shared with the widgets.
struct DisplaySettings {
    struct Option {
        const char* label;
        double scale;
    };
    static constexpr std::array<Option, 4> options{
        {{"Small", 0.85}, {"Default", 1.0}, {"Large", 1.2}, {"Extra large", 1.4}}};

    // The stored scale when above 0, else 1.0.
    static double fontScale();
    static void setFontScale(double scale);
};

}  // namespace holdara
