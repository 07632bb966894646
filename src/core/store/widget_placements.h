#pragma once

#include <QList>
#include <QPoint>
#include <QString>

namespace holdara {

// One widget the user placed on the desktop.
struct PlacedWidget {
    QString kind;
    QString family;  // "medium" or "large"
    QPoint position;
    QString screen;  // the screen's name; empty for the primary one

    bool operator==(const PlacedWidget&) const = default;
};

// The widget host's own settings file, which lists the placed widgets. The
// application reads it too, to start the host at launch when it has work.
struct WidgetPlacements {
    // More are never read back: a hand-edited file cannot flood the desktop.
    static constexpr qsizetype maxWidgets = 16;

    // $XDG_CONFIG_HOME/zelmor/HoldaraWidgets.conf
    static QString settingsPath();
    // Entries without a kind or family are skipped; texts are bounded.
    static QList<PlacedWidget> load();
    static void save(const QList<PlacedWidget>& widgets);
    static bool hasPlacedWidgets() { return !load().isEmpty(); }
};

}  // namespace holdara
