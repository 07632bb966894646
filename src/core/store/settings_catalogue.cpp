/*
 * Opens the settings file for a file id and validates stored values with the SettingRules checks.
 * Each check returns nullopt to refuse a value. It reads single keys, writes several keys with one
 * sync, and converts typed values into the form they are stored in.
 */
#include "store/settings_catalogue.h"

#include "store/alert_settings.h"
#include "store/refresh_settings.h"
#include "store/shared_folder.h"
#include "store/store_log.h"

namespace holdara {

namespace {

// Each read or write opens a fresh QSettings for that file.
std::unique_ptr<QSettings> open(SettingsFileId file) {
    return file == SettingsFileId::shared ? openSharedOrAppSettings() : openAppSettings();
}

std::optional<double> number(const QVariant& stored) {
    bool isNumber = false;
    const double value = stored.toDouble(&isNumber);
    if (!isNumber) return std::nullopt;
    return value;
}

}  // namespace

namespace SettingRules {

// Only a real bool or the exact strings "true" and "false" are accepted, so "1" and "True" are
// refused.
std::optional<bool> truthValue(const QVariant& stored) {
    if (stored.typeId() == QMetaType::Bool) return stored.toBool();
    if (stored.typeId() == QMetaType::QString) {
        const QString text = stored.toString();
        if (text == QLatin1String("true")) return true;
        if (text == QLatin1String("false")) return false;
    }
    return std::nullopt;
}

std::optional<double> positiveNumber(const QVariant& stored) {
    const auto value = number(stored);
    // NaN fails the comparison.
    if (value && *value > 0) return value;
    return std::nullopt;
}

std::optional<double> panelFontScale(const QVariant& stored) {
    const auto value = number(stored);
    if (value && DisplaySettings::offers(*value)) return value;
    return std::nullopt;
}

// Both bounds are inclusive, and NaN fails both comparisons.
std::optional<double> alertThreshold(const QVariant& stored) {
    const auto value = number(stored);
    if (value && *value >= AlertSettings::minimumPercent && *value <= AlertSettings::maximumPercent)
        return value;
    return std::nullopt;
}

std::optional<PrivacyMode> privacyLevel(const QVariant& stored) {
    return privacyModeFromRaw(stored.toString());
}

std::optional<PrivacyMode> hidingLevel(const QVariant& stored) {
    const auto level = privacyLevel(stored);
    // Off is refused here, so a stored "off" last level falls back to the default.
    if (level == PrivacyMode::off) return std::nullopt;
    return level;
}

}  // namespace SettingRules

namespace SettingsFiles {

QVariant read(SettingsFileId file, const char* key) {
    return open(file)->value(QLatin1String(key));
}

// All pairs are set before a single syncPrivately, so they are saved together.
void write(SettingsFileId file, std::initializer_list<std::pair<const char*, QVariant>> values) {
    const auto settings = open(file);
    for (const auto& [key, value] : values) settings->setValue(QLatin1String(key), value);
    syncPrivately(*settings);
}

void logRejected(const char* key) {
    qCDebug(lcStore) << "The stored" << key << "is refused; the default stands";
}

}  // namespace SettingsFiles

QVariant storedForm(bool value) {
    return value;
}

QVariant storedForm(double value) {
    return value;
}

// The mode is stored as its raw text, which privacyModeFromRaw reads back.
QVariant storedForm(PrivacyMode value) {
    return QString::fromLatin1(rawValue(value));
}

}  // namespace holdara
