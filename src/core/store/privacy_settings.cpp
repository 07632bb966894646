/*
 * Reads the privacy level and the last hiding level through the settings catalogue, and stores
 * them.
 */
#include "store/privacy_settings.h"

#include "store/settings_catalogue.h"

namespace holdara {

PrivacyMode PrivacySettings::mode() {
    return readSetting(Settings::privacyMode);
}

PrivacyMode PrivacySettings::lastLevel() {
    return readSetting(Settings::privacyLastLevel);
}

void PrivacySettings::setMode(PrivacyMode mode) {
    // Turning privacy off leaves the last hiding level alone, so a toggle can go back to it.
    if (mode == PrivacyMode::off) {
        SettingsFiles::write(Settings::privacyMode.file,
                             {{Settings::privacyMode.key, storedForm(mode)}});
    } else {
        // Both keys go to privacyMode's file in one write, so they are saved in the same sync.
        SettingsFiles::write(Settings::privacyMode.file,
                             {{Settings::privacyMode.key, storedForm(mode)},
                              {Settings::privacyLastLevel.key, storedForm(mode)}});
    }
}

}  // namespace holdara
