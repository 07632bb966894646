/*
 * Turns two system notices into Qt signals: logind's PrepareForSleep on the system bus becomes
 * woke() when the machine resumes, and QNetworkInformation's reachability becoming Online becomes
 * networkCameBack(). Each source is set up independently, so a missing one only costs its own
 * signal.
 */
#include "app/system_events.h"

#include <QDBusConnection>
#include <QNetworkInformation>

#include "app/app_log.h"

namespace holdara {

SystemEvents::SystemEvents(QObject* parent) : QObject(parent) {
    QDBusConnection system = QDBusConnection::systemBus();
    // The && skips connect() when there is no system bus. The string-based SLOT() means
    // onPrepareForSleep(bool) must stay a declared slot with this exact signature.
    const bool watching =
        system.isConnected() &&
        system.connect(QStringLiteral("org.freedesktop.login1"),
                       QStringLiteral("/org/freedesktop/login1"),
                       QStringLiteral("org.freedesktop.login1.Manager"),
                       QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
    if (!watching) qCDebug(lcApp) << "No system bus to hear of wakes from";

    // Returns before instance(), which has no object to give while no backend is loaded.
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        qCDebug(lcApp) << "No network information backend: the network's return is not heard";
        return;
    }
    QNetworkInformation* network = QNetworkInformation::instance();
    connect(network, &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                // Every other reachability value, such as Local or Site, passes silently.
                if (reachability == QNetworkInformation::Reachability::Online) {
                    Q_EMIT networkCameBack();
                }
            });
}

void SystemEvents::onPrepareForSleep(bool sleeping) {
    // logind sends true just before suspending and false after resuming, so only false means a
    // wake.
    if (!sleeping) Q_EMIT woke();
}

}  // namespace holdara
