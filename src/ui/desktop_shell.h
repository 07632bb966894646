#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QTimer>
#include <chrono>
#include <optional>

#include "app/app_state.h"
#include "ui/alerts_model.h"
#include "ui/app_state_model.h"
#include "ui/desktop_notifications.h"
#include "ui/drop_down.h"
#include "ui/single_instance.h"
#include "ui/state_notifier.h"
#include "ui/tray_controller.h"
#include "ui/window_registry.h"
#include "views/paced_incubator.h"

namespace holdara::ui {

// The desktop application around the one state: its windows, the tray entry
// with its drop-down, its desktop notifications, and what a launch asks for.
class DesktopShell : public QObject {
    Q_OBJECT

public:
    explicit DesktopShell(AppState& state, QObject* parent = nullptr);

    // Before the application object exists: X11 (XWayland) first, where a
    // window may place itself at the tray icon; Wayland otherwise.
    static void preferX11();
    ~DesktopShell() override;

    // How long a launch at login waits for the panel that hosts tray icons,
    // which often starts after the application.
    static constexpr std::chrono::milliseconds loginTrayWait{20000};
    // How long after the tray entry shows the drop-down is made, ahead of the
    // first click, once the start-up work is done.
    static constexpr std::chrono::milliseconds prepareDropDownAfter{1000};

    // Shows the tray entry, then acts on the launch's own request. Without a
    // tray host "main" opens: at once, or after `trayWait` when no host came
    // by then. The entry shows whenever a host comes; the drop-down is made
    // shortly after it shows. Once the entry or the main window is on
    // screen, the state starts and the panels the user keeps open open.
    void launch(SingleInstance::Request request,
                std::optional<std::chrono::milliseconds> trayWait = std::nullopt);
    // A request of this launch or of a later one.
    void handle(SingleInstance::Request request);

    QQmlEngine& engine() { return engine_; }
    AppStateModel& model() { return model_; }
    WindowRegistry& windows() { return windows_; }
    TrayController& tray() { return tray_; }
    DropDown& dropDown() { return dropDown_; }
    DesktopNotifications& notifications() { return notifications_; }

private:
    void prepareDropDown();
    // The entry or the main window is on screen.
    void shownAtLaunch();

    QQmlEngine engine_;
    views::PacedIncubator incubator_{engine_};
    AppStateModel model_;
    WindowRegistry windows_{nullptr};
    TrayController tray_;
    DropDownStartup startup_;
    DropDown dropDown_;
    DesktopNotifications notifications_;
    StateNotifier notifier_;
    AlertsModel alerts_;
    QTimer trayWait_;
};

}  // namespace holdara::ui
