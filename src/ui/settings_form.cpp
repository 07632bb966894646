/*
 * A QML singleton giving the settings form its fixed data. Each labels list and its values list
 * are read from the same option table in the same order, so index i of one pairs with index i of
 * the other. Most getters are static and read their source again on each call. storeAvailable
 * alone is read once, at construction.
 */
#include "ui/settings_form.h"

#include <QCoreApplication>

#include "base/utf8_text.h"
#include "net/remote_hosts.h"
#include "store/refresh_settings.h"
#include "store/shared_folder_location.h"
#include "store/snapshot_store.h"
#include "ui/masked_secret_accessible.h"
#include "update/app_constants.h"
#include "update/app_update.h"

namespace holdara::ui {

namespace {

// The option labels in the user's language, in order.
template <typename Options>
QStringList labelsOf(const Options& options, const char* context) {
    QStringList labels;
    for (const auto& option : options) {
        // Each label is translated in the given context, so the translations of these label
        // strings must live in that context.
        labels.append(QCoreApplication::translate(context, option.label));
    }
    return labels;
}

// The options' values (`member` of each), in the same order.
template <typename Options, typename Member>
QList<double> valuesOf(const Options& options, Member member) {
    QList<double> values;
    // option.*member reads the field through a pointer to member, such as
    // &RefreshSettings::Option::seconds, and the value is converted to double for QML.
    for (const auto& option : options) values.append(option.*member);
    return values;
}

}  // namespace

SettingsForm::SettingsForm(QObject* parent)
    : QObject(parent), storeAvailable_(SnapshotStore::isAvailable()) {}

QString SettingsForm::publicBrand() {
    return toQString(publicBrandText);
}

QStringList SettingsForm::refreshLabels() {
    return labelsOf(RefreshSettings::options, "RefreshSettings");
}

QList<double> SettingsForm::refreshValues() {
    return valuesOf(RefreshSettings::options, &RefreshSettings::Option::seconds);
}

QStringList SettingsForm::fontScaleLabels() {
    return labelsOf(DisplaySettings::options, "DisplaySettings");
}

QList<double> SettingsForm::fontScaleValues() {
    return valuesOf(DisplaySettings::options, &DisplaySettings::Option::scale);
}

double SettingsForm::defaultRefreshInterval() {
    return RefreshSettings::defaultSeconds;
}

QString SettingsForm::currentVersionLabel() {
    return AppUpdate::currentVersionLabel();
}

QUrl SettingsForm::productPageURL() {
    return AppConstants::productPageURL();
}

QString SettingsForm::downloadHost() {
    // Only the host part of the download base URL, without scheme or path.
    return RemoteHosts::shared().downloadBase.host();
}

QString SettingsForm::sharedFolder() {
    return sharedFolderLocation();
}

void SettingsForm::protectSecretField(QQuickItem* field) {
    MaskedSecretAccessible::protect(field);
}

}  // namespace holdara::ui
