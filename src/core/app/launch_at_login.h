#pragma once

#include <QByteArray>
#include <QString>

#include "app/app_services.h"

namespace holdara {

// The login item as an XDG autostart entry. It counts as enabled only when
// the entry is the one Holdara wrote, the user has not hidden it and the
// program it starts is there.
class XdgAutostartItem : public LoginItemService {
public:
    XdgAutostartItem(QString entryPath, QString program);

    // $XDG_CONFIG_HOME/autostart/com.zelmor.Holdara.desktop
    static QString defaultEntryPath();
    // The holdara program: this one when it is running, else the one installed
    // beside the running program.
    static QString installedProgram();
    // The desktop entry that starts `program`.
    static QByteArray entryText(const QString& program);

    const QString& entryPath() const { return entryPath_; }

    Status status() override;
    void registerItem() override;
    void unregisterItem() override;

private:
    QString entryPath_;
    QString program_;
};

// Keeps the login item in line with the user's wish, stored in the
// application's settings under "launchAtLogin".
struct LaunchAtLogin {
    static constexpr const char* settingsKey = "launchAtLogin";

    // Never fails: a refusal stores whether the item is enabled after all.
    static void setEnabled(bool enabled, LoginItemService& service);
    // Registers on the first launch, and again when the user wanted it but it is gone.
    static void enableOnFirstLaunchIfNeeded(LoginItemService& service);
    static bool isEnabled(LoginItemService& service);
};

}  // namespace holdara
