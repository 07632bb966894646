#include "store/alert_settings.h"

#include "store/shared_folder.h"
#include "store/store_log.h"

namespace holdara {

namespace {

constexpr auto enabledKey = "alertsEnabled";
constexpr auto brokerKey = "alertBrokerPercent";
constexpr auto positionKey = "alertPositionPercent";

void write(const char* key, const QVariant& value) {
    const auto settings = openAppSettings();
    settings->setValue(QLatin1String(key), value);
    syncPrivately(*settings);
}

}  // namespace

double AlertSettings::thresholdFrom(const QVariant& stored) {
    if (!stored.isValid()) return defaultPercent;
    bool isNumber = false;
    const double value = stored.toDouble(&isNumber);
    // NaN fails both comparisons.
    if (isNumber && value >= minimumPercent && value <= maximumPercent) return value;
    qCDebug(lcStore) << "A stored alert threshold is out of range; the default stands";
    return defaultPercent;
}

AlertSettings AlertSettings::load() {
    const auto settings = openAppSettings();
    AlertSettings loaded;
    const QVariant enabled = settings->value(QLatin1String(enabledKey));
    loaded.enabled = enabled.typeId() == QMetaType::Bool
                         ? enabled.toBool()
                         : enabled.toString() == QLatin1String("true");
    loaded.brokerPercent = thresholdFrom(settings->value(QLatin1String(brokerKey)));
    loaded.positionPercent = thresholdFrom(settings->value(QLatin1String(positionKey)));
    return loaded;
}

void AlertSettings::setEnabled(bool enabled) {
    write(enabledKey, enabled);
}

void AlertSettings::setBrokerPercent(double percent) {
    write(brokerKey, thresholdFrom(percent));
}

void AlertSettings::setPositionPercent(double percent) {
    write(positionKey, thresholdFrom(percent));
}

}  // namespace holdara
