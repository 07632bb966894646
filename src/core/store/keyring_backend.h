#pragma once

#include <QStringView>
#include <chrono>
#include <optional>

namespace holdara {

// How this process gets the keyring library to talk to the keyring that
// answers. The library picks KWallet on a Plasma desktop even where the Secret
// Service (org.freedesktop.secrets: gnome-keyring, or kwalletd serving it) is
// on the bus, and a wallet never set up holds every call behind KWallet's
// first-run wizard.
struct KeyringBackendChoice {
    // Hide the desktop's name from the library while it picks its backend
    // (at its first job), so that it takes the Secret Service.
    bool hideDesktop = false;
    // How long a call may take before the user is told to open their wallet.
    std::optional<std::chrono::milliseconds> answerWithin;

    bool operator==(const KeyringBackendChoice&) const = default;
};

inline constexpr std::chrono::milliseconds walletAnswerTime{10000};

// `currentDesktop` as XDG_CURRENT_DESKTOP names it ("KDE", "ubuntu:GNOME").
KeyringBackendChoice keyringBackendChoice(QStringView currentDesktop, bool secretServiceOnBus);

// The choice for this session, made once: reads the environment and asks the
// session bus whether the Secret Service's name has an owner.
const KeyringBackendChoice& sessionKeyringBackend();

}  // namespace holdara
