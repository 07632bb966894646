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
    // The option the entry starts the program with ("--autostart"), so that a
    // launch at login can tell itself from one by hand.
    static constexpr const char* launchOption = "autostart";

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
    // Writes the entry, unless it already reads as this version writes it.
    void registerItem() override;
    void unregisterItem() override;

private:
    QString entryPath_;
    QString program_;
};

// Keeps the login item in line with the user's wish (Settings::launchAtLogin).
struct LaunchAtLogin {
    // A refusal (an entry that could not be written, too) stores whether the
    // item is enabled after all, then is thrown for the caller to show.
    static void setEnabled(bool enabled, LoginItemService& service);
    // Registers on the first launch, and on every later one while the user
    // wants it: an entry that is gone comes back, one an earlier version wrote
    // is brought up to date.
    static void enableOnFirstLaunchIfNeeded(LoginItemService& service);
    static bool isEnabled(LoginItemService& service);
};

}  // namespace holdara
