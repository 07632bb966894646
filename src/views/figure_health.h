#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace holdara::views {

// In a scope of its own: QML puts the values of every enumeration of a type
// into the type's scope, where these would clash with the card's states.
namespace FigureHealths {
Q_NAMESPACE
QML_NAMED_ELEMENT(FigureHealth)

// The figures' health, in the order of HealthState.
enum class Health {
    Current,
    Refreshing,
    Stale,
    Offline,
    Throttled,
    NeedsSignIn,
    SessionExpired,
    NeedsSecret,
    SecretRejected,
    SourceChanged,
    Error
};
Q_ENUM_NS(Health)
}  // namespace FigureHealths

}  // namespace holdara::views
