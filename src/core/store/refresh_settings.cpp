#include "store/refresh_settings.h"

#include <QCoreApplication>

#include "store/shared_folder.h"
#include "store/store_log.h"

namespace holdara {

namespace {

// The stored number when `accepted` takes it, else the fallback.
template <typename Accepted>
double readNumber(const char* key, double fallback, Accepted accepted) {
    const auto settings = openSharedOrAppSettings();
    if (!settings->contains(QLatin1String(key))) return fallback;
    bool isNumber = false;
    const double value = settings->value(QLatin1String(key)).toDouble(&isNumber);
    if (isNumber && accepted(value)) return value;
    qCDebug(lcStore) << "The stored" << key << "is out of range; the default stands";
    return fallback;
}

void write(const char* key, double value) {
    const auto settings = openSharedOrAppSettings();
    settings->setValue(QLatin1String(key), value);
    syncPrivately(*settings);
}

}  // namespace

double RefreshSettings::seconds() {
    return readNumber("refreshIntervalSeconds", defaultSeconds,
                      [](double value) { return value > 0; });
}

void RefreshSettings::setSeconds(double seconds) {
    write("refreshIntervalSeconds", seconds);
}

QString RefreshSettings::cadence() {
    return cadence(seconds());
}

QString RefreshSettings::cadence(double current) {
    for (const Option& option : options) {
        if (option.seconds == current) {
            return QCoreApplication::translate("RefreshSettings", option.cadence);
        }
    }
    return cadence(defaultSeconds);
}

bool DisplaySettings::offers(double scale) {
    // NaN and the infinities fail both comparisons.
    return scale >= options.front().scale && scale <= options.back().scale;
}

double DisplaySettings::fontScale() {
    return readNumber("panelFontScale", defaultScale, offers);
}

void DisplaySettings::setFontScale(double scale) {
    write("panelFontScale", offers(scale) ? scale : defaultScale);
}

}  // namespace holdara
