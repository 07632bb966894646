/*
 * Reads and stores the refresh interval and the panel font scale through the settings catalogue,
 * and maps an interval to its translated cadence text.
 */
#include "store/refresh_settings.h"

#include <QCoreApplication>

namespace holdara {

double RefreshSettings::seconds() {
    return readSetting(Settings::refreshInterval);
}

void RefreshSettings::setSeconds(double seconds) {
    writeSetting(Settings::refreshInterval, seconds);
}

QString RefreshSettings::cadence() {
    return cadence(seconds());
}

// Matching is exact. 900 gives "Every 15 minutes", while 1000 falls back to the default's cadence,
// and the default is itself one of the options.
QString RefreshSettings::cadence(double current) {
    for (const Option& option : options) {
        if (option.seconds == current) {
            return QCoreApplication::translate("RefreshSettings", option.cadence);
        }
    }
    return cadence(defaultSeconds);
}

// The range is inclusive and spans the options, so 1.1 passes even though no option has that
// scale.
bool DisplaySettings::offers(double scale) {
    // NaN and the infinities fail both comparisons.
    return scale >= options.front().scale && scale <= options.back().scale;
}

double DisplaySettings::fontScale() {
    return readSetting(Settings::panelFontScale);
}

void DisplaySettings::setFontScale(double scale) {
    writeSetting(Settings::panelFontScale, scale);
}

}  // namespace holdara
