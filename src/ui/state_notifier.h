#pragma once

#include <QObject>
#include <functional>

#include "app/app_state.h"
#include "app/move_alerts.h"
#include "app/session_notices.h"
#include "ui/desktop_notifications.h"
#include "ui/window_id.h"

namespace holdara::ui {

// Tells the desktop what the user should hear of without looking: a broker's
// lost access, with the way back in one click, and large day moves when the
// user asked for alerts. Watches the state's health; the notices go through
// `desktop`, and their actions open windows through `openWindow`.
class StateNotifier : public QObject {
    Q_OBJECT

public:
    StateNotifier(AppState& state, DesktopNotifications& desktop,
                  std::function<void(WindowId)> openWindow, QObject* parent = nullptr);

    // Shows a sample notice, so the user sees whether and how notices appear.
    void sendTest();

private:
    void healthChanged(BrokerKind broker);
    void activated(const QString& subject);

    AppState& state_;
    DesktopNotifications& desktop_;
    std::function<void(WindowId)> openWindow_;
    SessionNotices sessions_;
    MoveAlerts moves_;
};

}  // namespace holdara::ui
