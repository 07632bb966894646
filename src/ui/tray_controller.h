#pragma once

#include <QMenu>
#include <QObject>
#include <QRect>
#include <QSystemTrayIcon>
#include <QTimer>
#include <memory>
#include <optional>

#include "ui/app_state_model.h"

namespace holdara::ui {

// The tray entry: the application's icon, with a warning badge while the
// state asks for attention, and a tooltip with each broker's total; a left
// click asks for the drop-down and the context menu offers Show Holdara (the
// drop-down, for trays that open the menu on a click), Refresh, Settings…,
// Export holdings…, the privacy switch and Quit. Without a tray
// host it keeps looking for one and shows itself when one appears. The icon
// is made only once a host is there: Qt picks the tray protocol when the icon
// is made and never again.
class TrayController : public QObject {
    Q_OBJECT

public:
    enum class Label { appIcon, warning };

    explicit TrayController(AppStateModel& model, QObject* parent = nullptr);

    static Label labelFor(bool trayShowsWarning);
    Label label() const { return label_; }
    // "Holdara", why the warning shows while it does, then, once the state has
    // started, a line per broker as its presentation words it.
    const QString& toolTip() const { return toolTip_; }

    // Shows the entry when a tray host is there; else starts looking for one
    // and answers false.
    bool install();
    bool isInstalled() const { return tray_ && tray_->isVisible(); }
    // The context menu.
    const QMenu& menu() const { return menu_; }
    // Where the panel shows the icon: as it tells, else where the icon was
    // last clicked, else the likely corner of the tray.
    std::optional<QRect> iconGeometry() const;
    // The tooltip would cover the drop-down's header while the pointer rests
    // on the icon.
    void setToolTipHidden(bool hidden);

Q_SIGNALS:
    void activated();
    void showRequested();
    void refreshRequested();
    void settingsRequested();
    void quitRequested();
    // A tray host appeared after start and the entry is now shown.
    void installedLate();

private:
    void showIcon();
    void updateIcon();
    void updateToolTip();

    AppStateModel& model_;
    QMenu menu_;
    QAction* privacyAction_ = nullptr;
    std::unique_ptr<QSystemTrayIcon> tray_;
    QTimer hostWatch_;
    Label label_ = Label::appIcon;
    QString toolTip_;
    bool toolTipHidden_ = false;
    std::optional<QPoint> lastClick_;
};

}  // namespace holdara::ui
