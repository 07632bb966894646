#include "store/privacy_settings.h"

#include "store/shared_folder.h"
#include "store/store_log.h"

namespace holdara {

namespace {

const QString modeKey = QStringLiteral("privacyMode");
const QString lastLevelKey = QStringLiteral("privacyLastLevel");

std::optional<PrivacyMode> stored(const QString& key) {
    const auto settings = openSharedOrAppSettings();
    const QVariant value = settings->value(key);
    if (!value.isValid()) return std::nullopt;
    const auto mode = privacyModeFromRaw(value.toString());
    if (!mode) qCDebug(lcStore) << "The stored" << key << "is no privacy level; it reads as off";
    return mode;
}

}  // namespace

PrivacyMode PrivacySettings::mode() {
    return stored(modeKey).value_or(PrivacyMode::off);
}

PrivacyMode PrivacySettings::lastLevel() {
    const PrivacyMode last = stored(lastLevelKey).value_or(PrivacyMode::amounts);
    return last == PrivacyMode::off ? PrivacyMode::amounts : last;
}

void PrivacySettings::setMode(PrivacyMode mode) {
    const auto settings = openSharedOrAppSettings();
    const auto raw = [](PrivacyMode m) { return QString::fromLatin1(rawValue(m)); };
    settings->setValue(modeKey, raw(mode));
    if (mode != PrivacyMode::off) settings->setValue(lastLevelKey, raw(mode));
    syncPrivately(*settings);
}

}  // namespace holdara
