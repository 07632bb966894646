#include "store/refresh_settings.h"

#include <QCoreApplication>

#include "store/shared_folder.h"
#include "store/store_log.h"

namespace holdara {

namespace {

double readPositive(const char* key, double fallback) {
    const auto settings = openSharedOrAppSettings();
    const double value = settings->value(QLatin1String(key), 0.0).toDouble();
    if (value > 0) return value;
    if (settings->contains(QLatin1String(key))) {
        qCDebug(lcStore) << "The stored" << key << "is no positive number; the default stands";
    }
    return fallback;
}

void write(const char* key, double value) {
    const auto settings = openSharedOrAppSettings();
    settings->setValue(QLatin1String(key), value);
    syncPrivately(*settings);
}

}  // namespace

double RefreshSettings::seconds() {
    return readPositive("refreshIntervalSeconds", defaultSeconds);
}

void RefreshSettings::setSeconds(double seconds) {
    write("refreshIntervalSeconds", seconds);
}

QString RefreshSettings::label() {
    return label(seconds());
}

QString RefreshSettings::label(double current) {
    for (const Option& option : options) {
        if (option.seconds == current) {
            return QCoreApplication::translate("RefreshSettings", option.label);
        }
    }
    return label(defaultSeconds);
}

double DisplaySettings::fontScale() {
    return readPositive("panelFontScale", 1.0);
}

void DisplaySettings::setFontScale(double scale) {
    write("panelFontScale", scale);
}

}  // namespace holdara
