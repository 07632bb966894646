#pragma once

#include "format/privacy_mode.h"

namespace holdara::views {

// What the user chose about how figures are shown, applied on every surface.
struct DisplayOptions {
    // Multiplies every text size, column width and list spacing of a panel or widget.
    double fontScale = 1.0;
    // Which figures are masked.
    PrivacyMode privacy = PrivacyMode::off;

    bool operator==(const DisplayOptions&) const = default;
};

}  // namespace holdara::views
