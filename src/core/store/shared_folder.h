#pragma once

#include <QSettings>
#include <QString>
#include <memory>
#include <optional>

namespace holdara {

// The place shared by the application and the widgets: a private folder and,
// inside it, the settings file that both read (shared-defaults.ini).
struct SharedFolder {
    static constexpr const char* identifier = "group.com.zelmor.Holdara";

    std::optional<QString> folderPath;          // absent when the group is unusable
    std::optional<QString> sharedSettingsPath;  // the shared defaults file

    // $HOLDARA_GROUP_DIR, else $XDG_DATA_HOME/group.com.zelmor.Holdara; the
    // folder is created (0700) when missing. Both places are absent when it
    // cannot be.
    static SharedFolder current();

    // The shared defaults hold the settings and a copy of each broker's
    // snapshot, which the INI escapes can make up to twice its file's size.
    static const qint64 maxSettingsBytes;

    // The shared defaults, opened anew; null when they cannot be opened.
    std::unique_ptr<QSettings> openSharedSettings() const;
};

// $XDG_CONFIG_HOME/zelmor/Holdara.conf
QString appSettingsPath();
// The application's own settings (panel flags, login item, update cache, ...).
std::unique_ptr<QSettings> openAppSettings();

// The shared defaults, or the process's own settings when they cannot be opened.
std::unique_ptr<QSettings> openSharedOrAppSettings();

// Writes the settings to disk, readable by the user alone. The file is
// replaced whole or not at all; throws Error with the reason when it is not.
void syncPrivately(QSettings& settings);

}  // namespace holdara
