/*
 * Turns broker health changes into desktop notices. On each change, the session tracker first says
 * whether to show or close that broker's access-lost notice. Then the announced-moves record is
 * asked for a day-move alert; when it gives one, the record is saved and total and holdings
 * notices are shown. Subjects such as "access/" plus the broker's raw value key each notice, so a
 * newer notice replaces an older one in place. Clicking an access notice opens the window that
 * restores access.
 */
#include "ui/state_notifier.h"

#include "base/clock.h"
#include "base/error.h"
#include "store/alert_settings.h"
#include "ui/notice_texts.h"
#include "ui/ui_log.h"

namespace holdara::ui {

namespace {

// One subject per notice, so that a newer one replaces it in place.
QString subject(const char* kind, BrokerKind broker) {
    return QLatin1String(kind) + u'/' + QLatin1String(rawValue(broker));
}

const QString testSubject = QStringLiteral("test");

}  // namespace

StateNotifier::StateNotifier(AppState& state, DesktopNotifications& desktop,
                             std::function<void(WindowId)> openWindow, QObject* parent)
    : QObject(parent),
      state_(state),
      desktop_(desktop),
      openWindow_(std::move(openWindow)),
      moves_(AnnouncedMoves::load()) {
    // Each broker's state is recorded here, before the signal is connected, so the first
    // healthChanged is compared against it.
    for (BrokerKind broker : allBrokerKinds) sessions_.assume(broker, state_.health(broker).state);
    connect(&state_, &AppState::healthChanged, this, &StateNotifier::healthChanged);
    connect(&desktop_, &DesktopNotifications::activated, this, &StateNotifier::activated);
}

void StateNotifier::sendTest() {
    desktop_.show(testSubject, testNotice());
}

void StateNotifier::healthChanged(BrokerKind broker) {
    const SnapshotHealth health = state_.health(broker);
    switch (sessions_.update(broker, health.state)) {
        case SessionNotices::Step::show:
            desktop_.show(subject("access", broker), accessLostNotice(broker));
            break;
        case SessionNotices::Step::close:
            desktop_.close(subject("access", broker));
            break;
        case SessionNotices::Step::none:
            break;
    }

    const MoveAlert alert =
        moves_.take(state_.snapshot(broker), health, AlertSettings::load(), Clock::now());
    if (alert.isEmpty()) return;
    try {
        // The save comes before the notices are shown, so any alert that is shown has already been
        // recorded unless this throws.
        moves_.announced().save();
    } catch (const Error& e) {
        // The notices go out all the same; after a restart they may come again.
        qCWarning(lcUi).noquote() << "The announced moves were not saved:" << e.logText();
    }
    const AlertNotices notices = alertNotices(broker, alert, FigureText(state_.privacyMode()));
    if (notices.total) desktop_.show(subject("total", broker), *notices.total);
    if (notices.holdings) desktop_.show(subject("holdings", broker), *notices.holdings);
}

void StateNotifier::activated(const QString& activatedSubject) {
    // Only access notices act on a click: Fidelity's opens its sign-in window and Public's the
    // main window. Total and holdings notices do nothing when clicked.
    if (activatedSubject == subject("access", BrokerKind::fidelity)) {
        openWindow_(WindowId::FidelityLogin);
    } else if (activatedSubject == subject("access", BrokerKind::publicBroker)) {
        openWindow_(WindowId::Main);
    }
}

}  // namespace holdara::ui
