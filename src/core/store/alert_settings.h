#pragma once

#include "store/settings_catalogue.h"

namespace holdara {

// Whether large day moves are announced, and from what size on; kept in the
// application's own settings.
struct AlertSettings {
    static constexpr double defaultPercent = Settings::alertBrokerPercent.fallback;
    static constexpr double minimumPercent = 0.5;
    static constexpr double maximumPercent = 20;

    bool enabled = false;
    // A broker's day change, in percent, that counts as a large move.
    double brokerPercent = defaultPercent;
    // The same for any one position.
    double positionPercent = defaultPercent;

    static AlertSettings load();
    static void setEnabled(bool enabled);
    static void setBrokerPercent(double percent);
    static void setPositionPercent(double percent);

    bool operator==(const AlertSettings&) const = default;
};

}  // namespace holdara
