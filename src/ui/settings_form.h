#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QQuickItem>
#include <QUrl>
#include <QVariantList>

#include "app/app_state.h"

class QQmlEngine;
class QJSEngine;

namespace holdara::ui {

// What the settings form shows beyond the application state's own fields:
// derived texts and their tones ("secondary", "green", "red"), the fixed
// option lists, the version, the download site and the shared folder.
class SettingsForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString lastUpdatedText READ lastUpdatedText NOTIFY lastUpdatedTextChanged)
    Q_PROPERTY(QString updateStatusTone READ updateStatusTone NOTIFY updateStatusToneChanged)
    Q_PROPERTY(QString publicBrand READ publicBrand CONSTANT)
    Q_PROPERTY(QVariantList refreshOptions READ refreshOptions CONSTANT)
    Q_PROPERTY(QVariantList fontScaleOptions READ fontScaleOptions CONSTANT)
    Q_PROPERTY(double defaultRefreshInterval READ defaultRefreshInterval CONSTANT)
    Q_PROPERTY(QString currentVersionLabel READ currentVersionLabel CONSTANT)
    Q_PROPERTY(QUrl productPageURL READ productPageURL CONSTANT)
    Q_PROPERTY(QString downloadHost READ downloadHost CONSTANT)
    Q_PROPERTY(bool storeAvailable READ storeAvailable CONSTANT)
    Q_PROPERTY(QString sharedFolder READ sharedFolder CONSTANT)

public:
    explicit SettingsForm(AppState* appState, QObject* parent = nullptr);

    static SettingsForm* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    QString lastUpdatedText() const;
    QString updateStatusTone() const;
    static QString publicBrand();
    static QVariantList refreshOptions();
    static QVariantList fontScaleOptions();
    static double defaultRefreshInterval() { return 3600; }
    static QString currentVersionLabel();
    static QUrl productPageURL();
    static QString downloadHost();
    bool storeAvailable() const { return storeAvailable_; }
    static QString sharedFolder();

    // Keeps the field's typed text out of the accessibility tree.
    Q_INVOKABLE static void protectSecretField(QQuickItem* field);

Q_SIGNALS:
    void lastUpdatedTextChanged();
    void updateStatusToneChanged();

private:
    AppState* appState_;
    bool storeAvailable_;
};

}  // namespace holdara::ui
