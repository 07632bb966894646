#include "ui/settings_form.h"

#include <QCoreApplication>
#include <QJSEngine>

#include "base/utf8_text.h"
#include "net/remote_hosts.h"
#include "store/app_group_location.h"
#include "store/refresh_settings.h"
#include "store/snapshot_store.h"
#include "ui/app_context.h"
#include "ui/masked_secret_accessible.h"
#include "ui/settings_texts.h"
#include "update/app_constants.h"
#include "update/app_update.h"

namespace holdara::ui {

SettingsForm::SettingsForm(AppState* appState, QObject* parent)
    : QObject(parent), appState_(appState), storeAvailable_(SnapshotStore::isAvailable()) {
    connect(appState_, &AppState::lastHoldingsUpdateChanged, this,
            &SettingsForm::lastUpdatedTextChanged);
    connect(appState_, &AppState::updateStatusChanged, this,
            &SettingsForm::updateStatusToneChanged);
}

SettingsForm* SettingsForm::create(QQmlEngine*, QJSEngine*) {
    AppContext* context = AppContext::installed();
    Q_ASSERT_X(context, "SettingsForm", "install a context before loading QML");
    return new SettingsForm(context->appState());
}

QString SettingsForm::lastUpdatedText() const {
    return ui::lastUpdatedText(appState_->lastHoldingsUpdate(), DateText::shared());
}

QString SettingsForm::updateStatusTone() const {
    switch (ui::updateStatusTone(appState_->updateStatus().kind())) {
        case TextTone::green:
            return QStringLiteral("green");
        case TextTone::red:
            return QStringLiteral("red");
        case TextTone::secondary:
            break;
    }
    return QStringLiteral("secondary");
}

QString SettingsForm::publicBrand() {
    return toQString(publicBrandText);
}

QVariantList SettingsForm::refreshOptions() {
    QVariantList list;
    for (const auto& option : RefreshSettings::options) {
        list.append(QVariantMap{
            {QStringLiteral("label"), QCoreApplication::translate("RefreshSettings", option.label)},
            {QStringLiteral("seconds"), option.seconds}});
    }
    return list;
}

QVariantList SettingsForm::fontScaleOptions() {
    QVariantList list;
    for (const auto& option : DisplaySettings::options) {
        list.append(QVariantMap{
            {QStringLiteral("label"), QCoreApplication::translate("DisplaySettings", option.label)},
            {QStringLiteral("scale"), option.scale}});
    }
    return list;
}

QString SettingsForm::currentVersionLabel() {
    return AppUpdate::currentVersionLabel();
}

QUrl SettingsForm::productPageURL() {
    return AppConstants::productPageURL();
}

QString SettingsForm::downloadHost() {
    return RemoteHosts::shared().downloadBase.host();
}

QString SettingsForm::sharedFolder() {
    return appGroupLocation();
}

void SettingsForm::protectSecretField(QQuickItem* field) {
    MaskedSecretAccessible::protect(field);
}

}  // namespace holdara::ui
