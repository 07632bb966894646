/*
 * Maps window identifiers to their stored names, and maps between desktop panels and brokers.
 */
#include "ui/window_id.h"

namespace holdara::ui {

QString identifier(WindowId id) {
    switch (id) {
        case WindowId::Main:
            return QStringLiteral("main");
        case WindowId::FidelityLogin:
            return QStringLiteral("fidelity-login");
        case WindowId::FidelityDesktop:
            return QStringLiteral("fidelity-desktop");
        case WindowId::PublicDesktop:
            // PublicDesktop falls through to the return after the switch, which also catches any
            // value outside the enum.
            break;
    }
    return QStringLiteral("public-desktop");
}

std::optional<BrokerKind> panelBroker(WindowId id) {
    if (id == WindowId::FidelityDesktop) return BrokerKind::fidelity;
    if (id == WindowId::PublicDesktop) return BrokerKind::publicBroker;
    return std::nullopt;
}

WindowId panelWindow(BrokerKind broker) {
    // Any broker but Fidelity maps to the Public panel.
    return broker == BrokerKind::fidelity ? WindowId::FidelityDesktop : WindowId::PublicDesktop;
}

}  // namespace holdara::ui
