#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <optional>
#include <utility>

#include "format/privacy_mode.h"

namespace holdara {

// The application's own settings (Holdara.conf), or the shared defaults the
// widgets and the search provider read too (shared-defaults.ini, else the
// application's file where no shared folder is set up).
enum class SettingsFileId { app, shared };

// One stored setting: its key, its file, what it reads as when nothing it
// accepts is stored, and what it accepts.
template <typename T>
struct Setting {
    const char* key;
    SettingsFileId file;
    T fallback;
    std::optional<T> (*accept)(const QVariant& stored);
};

namespace SettingRules {
std::optional<bool> truthValue(const QVariant& stored);
std::optional<double> positiveNumber(const QVariant& stored);
std::optional<double> panelFontScale(const QVariant& stored);
std::optional<double> alertThreshold(const QVariant& stored);
std::optional<PrivacyMode> privacyLevel(const QVariant& stored);
std::optional<PrivacyMode> hidingLevel(const QVariant& stored);
}  // namespace SettingRules

// Every setting a program of the suite keeps, in one place. Keys never change:
// files written by older versions are read as they are.
namespace Settings {
using namespace SettingRules;
using enum SettingsFileId;
inline constexpr Setting<double> refreshInterval{"refreshIntervalSeconds", shared, 3600,
                                                 positiveNumber};
inline constexpr Setting<bool> refreshOnlyWhileMarketOpen{"refreshOnlyWhileMarketOpen", app, true,
                                                          truthValue};
inline constexpr Setting<double> panelFontScale{"panelFontScale", shared, 1.0,
                                                SettingRules::panelFontScale};
inline constexpr Setting<PrivacyMode> privacyMode{"privacyMode", shared, PrivacyMode::off,
                                                  privacyLevel};
// The hiding level a toggle goes back to.
inline constexpr Setting<PrivacyMode> privacyLastLevel{"privacyLastLevel", shared,
                                                       PrivacyMode::amounts, hidingLevel};
// Both panels at once, as versions before one switch per panel kept it.
inline constexpr Setting<bool> showDesktopPanels{"showDesktopPanels", app, true, truthValue};
inline constexpr Setting<bool> showFidelityPanel{"showFidelityPanel", app, true, truthValue};
inline constexpr Setting<bool> showPublicPanel{"showPublicPanel", app, true, truthValue};
// What the user last asked of the login item.
inline constexpr Setting<bool> launchAtLogin{"launchAtLogin", app, true, truthValue};
inline constexpr Setting<bool> alertsEnabled{"alertsEnabled", app, false, truthValue};
inline constexpr Setting<double> alertBrokerPercent{"alertBrokerPercent", app, 2, alertThreshold};
inline constexpr Setting<double> alertPositionPercent{"alertPositionPercent", app, 2,
                                                      alertThreshold};
}  // namespace Settings

namespace SettingsFiles {
// The stored text or number as the file holds it; invalid when absent.
QVariant read(SettingsFileId file, const char* key);
// Writes the values to the file at once. Throws a holdara::Error when the
// file cannot be written (the old one stays).
void write(SettingsFileId file, std::initializer_list<std::pair<const char*, QVariant>> values);
void logRejected(const char* key);
}  // namespace SettingsFiles

QVariant storedForm(bool value);
QVariant storedForm(double value);
QVariant storedForm(PrivacyMode value);

// What is stored and accepted; none when nothing is, or what is stored is refused.
template <typename T>
std::optional<T> storedSetting(const Setting<T>& setting) {
    const QVariant stored = SettingsFiles::read(setting.file, setting.key);
    if (!stored.isValid()) return std::nullopt;
    auto accepted = setting.accept(stored);
    if (!accepted) SettingsFiles::logRejected(setting.key);
    return accepted;
}

// The setting as every program reads it.
template <typename T>
T readSetting(const Setting<T>& setting) {
    return storedSetting(setting).value_or(setting.fallback);
}

// Stores `value`, or the fallback when the setting does not accept it.
template <typename T>
void writeSetting(const Setting<T>& setting, const T& value) {
    const bool accepted = setting.accept(storedForm(value)).has_value();
    SettingsFiles::write(setting.file,
                         {{setting.key, storedForm(accepted ? value : setting.fallback)}});
}

// The catalogue as the application holds it: reads and writes go to the
// files above, and every write a program makes through it is announced.
class SettingsCatalogue : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    template <typename T>
    T value(const Setting<T>& setting) const {
        return readSetting(setting);
    }
    template <typename T>
    std::optional<T> stored(const Setting<T>& setting) const {
        return storedSetting(setting);
    }
    // Throws a holdara::Error when the file cannot be written; announces the
    // change either way, since the caller shows the value it asked for.
    template <typename T>
    void set(const Setting<T>& setting, const T& value) {
        try {
            writeSetting(setting, value);
        } catch (...) {
            Q_EMIT changed(QLatin1String(setting.key));
            throw;
        }
        Q_EMIT changed(QLatin1String(setting.key));
    }

Q_SIGNALS:
    void changed(const QString& key);
};

}  // namespace holdara
