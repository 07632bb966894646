#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <optional>

#include "model/broker_kind.h"

namespace holdara::ui {

namespace WindowIds {
Q_NAMESPACE
QML_NAMED_ELEMENT(WindowId)

// The application's windows, each opened at most once.
enum class WindowId { Main, FidelityLogin, FidelityDesktop, PublicDesktop };
Q_ENUM_NS(WindowId)
}  // namespace WindowIds

using WindowId = WindowIds::WindowId;

// The window's identifier, as stored settings and window properties name it:
// "main", "fidelity-login", "fidelity-desktop" or "public-desktop".
QString identifier(WindowId id);

// The broker a desktop panel shows; none for the other windows.
std::optional<BrokerKind> panelBroker(WindowId id);
WindowId panelWindow(BrokerKind broker);

}  // namespace holdara::ui
