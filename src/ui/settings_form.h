#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QQuickItem>
#include <QStringList>
#include <QUrl>

namespace holdara::ui {

// What the settings form shows besides the application state: the fixed
// option lists, the version, the download site and the shared folder.
class SettingsForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString publicBrand READ publicBrand CONSTANT)
    Q_PROPERTY(QStringList refreshLabels READ refreshLabels CONSTANT)
    Q_PROPERTY(QList<double> refreshValues READ refreshValues CONSTANT)
    Q_PROPERTY(QStringList fontScaleLabels READ fontScaleLabels CONSTANT)
    Q_PROPERTY(QList<double> fontScaleValues READ fontScaleValues CONSTANT)
    Q_PROPERTY(double defaultRefreshInterval READ defaultRefreshInterval CONSTANT)
    Q_PROPERTY(QString currentVersionLabel READ currentVersionLabel CONSTANT)
    Q_PROPERTY(QUrl productPageURL READ productPageURL CONSTANT)
    Q_PROPERTY(QString downloadHost READ downloadHost CONSTANT)
    Q_PROPERTY(bool storeAvailable READ storeAvailable CONSTANT)
    Q_PROPERTY(QString sharedFolder READ sharedFolder CONSTANT)

public:
    explicit SettingsForm(QObject* parent = nullptr);

    static QString publicBrand();
    static QStringList refreshLabels();
    static QList<double> refreshValues();
    static QStringList fontScaleLabels();
    static QList<double> fontScaleValues();
    static double defaultRefreshInterval();
    static QString currentVersionLabel();
    static QUrl productPageURL();
    static QString downloadHost();
    bool storeAvailable() const { return storeAvailable_; }
    static QString sharedFolder();

    // Keeps the field's typed text out of the accessibility tree.
    Q_INVOKABLE static void protectSecretField(QQuickItem* field);

private:
    bool storeAvailable_;
};

}  // namespace holdara::ui
