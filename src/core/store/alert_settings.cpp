/*
 * Reads the three alert settings together and writes each one alone, through the settings
 * catalogue's entries.
 */
#include "store/alert_settings.h"

#include "store/settings_catalogue.h"

namespace holdara {

AlertSettings AlertSettings::load() {
    AlertSettings loaded;
    loaded.enabled = readSetting(Settings::alertsEnabled);
    loaded.brokerPercent = readSetting(Settings::alertBrokerPercent);
    loaded.positionPercent = readSetting(Settings::alertPositionPercent);
    return loaded;
}

// Static: only the stored entry changes, so an AlertSettings already loaded keeps its values until
// the next load.
void AlertSettings::setEnabled(bool enabled) {
    writeSetting(Settings::alertsEnabled, enabled);
}

void AlertSettings::setBrokerPercent(double percent) {
    writeSetting(Settings::alertBrokerPercent, percent);
}

void AlertSettings::setPositionPercent(double percent) {
    writeSetting(Settings::alertPositionPercent, percent);
}

}  // namespace holdara
