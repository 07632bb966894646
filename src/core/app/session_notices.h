#pragma once

#include <array>

#include "model/broker_kind.h"
#include "model/snapshot_health.h"

namespace holdara {

// When a broker's lost access is announced on the desktop, and when that
// notice goes: Fidelity's session expiring, Public rejecting its API secret.
// Once per loss, however often it is seen again (a later refresh may see
// only that no one is signed in), and taken back once the broker answers again.
class SessionNotices {
public:
    enum class Step { none, show, close };

    // The trouble announced for the broker: sessionExpired or secretRejected.
    static HealthState troubleOf(BrokerKind broker);

    // The state the broker starts in: a trouble kept from the last run was
    // announced when it began.
    void assume(BrokerKind broker, HealthState state);
    // What to do now that the broker's shown health is `state`.
    Step update(BrokerKind broker, HealthState state);

private:
    std::array<bool, allBrokerKinds.size()> announced_{};
};

}  // namespace holdara
