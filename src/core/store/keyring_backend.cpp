/*
 * Decides, from the desktop's name and whether the Secret Service is on the session bus, how to
 * drive the keyring library. The choice is made once per process and kept.
 */
#include "store/keyring_backend.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace holdara {

KeyringBackendChoice keyringBackendChoice(QStringView currentDesktop, bool secretServiceOnBus) {
    // The desktop value is split on ':'. "KDE" or "ubuntu:KDE" count as Plasma, while
    // "ubuntu:GNOME" gets the default {false, nullopt}.
    const bool plasma = currentDesktop.split(u':').contains(u"KDE");
    if (!plasma) return {};
    if (secretServiceOnBus) return {true, std::nullopt};
    // Plasma without the Secret Service keeps KWallet and bounds each call to walletAnswerTime.
    return {false, walletAnswerTime};
}

const KeyringBackendChoice& sessionKeyringBackend() {
    static const KeyringBackendChoice choice = [] {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        // A disconnected bus counts as no Secret Service.
        const bool secretService =
            bus.isConnected() &&
            bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
        return keyringBackendChoice(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), secretService);
    }();
    return choice;
}

}  // namespace holdara
