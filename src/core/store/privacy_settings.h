#pragma once

#include "format/privacy_mode.h"

namespace holdara {

// The privacy level every program of the suite follows, in the shared
// defaults (privacyMode), and the last hiding level used (privacyLastLevel),
// which a toggle goes back to.
struct PrivacySettings {
    // The stored level; anything but "amounts" or "all" reads as off.
    static PrivacyMode mode();
    // The stored last hiding level; "amounts" when none is stored.
    static PrivacyMode lastLevel();
    // Stores the level and, when it hides anything, as the last level too.
    static void setMode(PrivacyMode mode);
};

}  // namespace holdara
